#pragma once
// Page orientation as the printer object publishes it.

#include "platform/core/typeinfo.h"

enum TPrinterOrientation {
    poPortrait,
    poLandscape
};
RL_ENUM_TYPE(TPrinterOrientation, "poPortrait", "poLandscape");
