#pragma once
// The printer's own properties dialog, as a printer object asks for it: report/ui
// registers the form for it. The dialog edits a copy of the device mode with the choices
// the printer offers (paper, source, two-sided printing, colour, resolution); the printer
// takes the copy when the user confirms.

#include "platform/printing/spooler.h"
#include "report/foundation/dialogforms.h"

class TppCustomPrinter;

class TppCustomPrinterPropertiesDialog : public virtual TppCustomForm {
    RL_FORM_CLASS(TppCustomPrinterPropertiesDialog)
public:
    TppCustomPrinter* Printer = nullptr;
    // In: the printer's device mode; out, after OK: the one chosen.
    TDeviceMode DeviceMode;

    // Called once the fields are set.
    virtual void InitDialog() = 0;
};
