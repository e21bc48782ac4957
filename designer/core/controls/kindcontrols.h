#pragma once
// The design control classes for the concrete component kinds, and their registration.

#include "designer/core/controls/barcodecontrols.h"
#include "designer/core/controls/graphiccontrols.h"
#include "designer/core/controls/imagecontrols.h"
#include "designer/core/controls/memocontrols.h"
#include "designer/core/controls/richtextcontrols.h"
#include "designer/core/controls/textcontrols.h"

// Registers the kinds' rows after the row of TppComponent, in the registry's order.
void ppRegisterKindControls();
