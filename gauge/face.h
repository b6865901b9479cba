// The instrument face handed to the host: the gauge header (exported as gauge_header, declared
// in host/panel.h), the element tree on the face bitmap, the mouse areas of the six buttons, and
// the seven gauge routines.
//
// The routines' only change to the instrument's state: generate stops and re-arms the
// stopwatch.
#pragma once

#include "host/panel.h"
#include "interface/display_elements.h"

namespace kolvex {

extern ELEMENT_STATIC_IMAGE face_image;
extern ELEMENT_ICON steer_icon;
extern ELEMENT_ICON label_icon;
extern ELEMENT_ICON distance_icon;
extern ELEMENT_ICON track_icon;
extern ELEMENT_ICON satellite_icon;

extern MOUSERECT mouse_rects[];

void KOLVEX_HOSTCALL gauge_query();
void KOLVEX_HOSTCALL gauge_install(std::uint32_t argument);
void KOLVEX_HOSTCALL gauge_initialize();
void KOLVEX_HOSTCALL gauge_update();
void KOLVEX_HOSTCALL gauge_generate(std::uint32_t argument);
void KOLVEX_HOSTCALL gauge_draw();
void KOLVEX_HOSTCALL gauge_kill();

}  // namespace kolvex
