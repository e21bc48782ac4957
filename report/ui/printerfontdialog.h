#pragma once
// TppPrinterFontDialog: the font dialog over the fonts a printer can print (the designer's
// font buttons call it). It starts from a copy of the caller's font; after OK its font holds
// the chosen name, point size, style, effects and colour, for the caller to take back. The
// controls are named for tests: cbxFontName, cbxFontStyle, cbxFontSize, chkStrikeOut,
// chkUnderline, cbxColor, lblSample, btnOK, btnCancel.

#include "platform/ui/dialogs.h"

class TFont;
class TppCustomPrinter;

class TppPrinterFontDialog : public TCommonDialog {
    RL_CLASS(TppPrinterFontDialog, TCommonDialog)
public:
    // Callers give the application as owner.
    explicit TppPrinterFontDialog(TComponent* owner);

    // Set by the caller; not owned. Without one Execute shows nothing.
    TppCustomPrinter* Printer = nullptr;

    TFont* Font() const { return font_; }
    // Copies font into the dialog's own.
    void SetFont(TFont* font);

    bool Execute() override;

    void BeforeDestruction() override;

private:
    TFont* font_;
};
