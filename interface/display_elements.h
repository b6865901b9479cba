// The string elements the page texts and the buttons write into. The element records belong to
// the face the shell hands the host (gauge/face.cpp); the pages reach them by name, as a gauge's
// callbacks reach their elements through their own static records.
//
// Writes go through write_element_text (host/services.h) into the buffers the host gave them.
#pragma once

#include "host/panel.h"

namespace kolvex {

extern ELEMENT_STRING first_line;
extern ELEMENT_STRING second_line;
extern ELEMENT_STRING left_readout;
extern ELEMENT_STRING right_readout;
extern ELEMENT_STRING distance_point;
extern ELEMENT_STRING distance_readout;
extern ELEMENT_STRING distance_tenths;

}  // namespace kolvex
