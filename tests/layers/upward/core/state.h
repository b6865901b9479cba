// A bottom-layer header that reaches up to the shell: the check must refuse it.
#pragma once

#include "core/fixed_text.h"
#include "gauge/module.h"
