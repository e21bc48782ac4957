#pragma once
// The font controls of the designer: the combo box of the fonts the report's printer
// offers (rebuilt when the printer changes), the font button that opens the printer font
// dialog, and the routines that keep a font under eight keys in the settings storage.
// A name may be typed into the combo box: Enter chooses the family of that name as a click
// on it does, and a name no family has is refused with library text 1290, the box showing
// the name it showed before.

#include "platform/ui/buttons.h"
#include "platform/ui/stdctrls.h"
#include "report/foundation/printersetup.h"

#include <QImage>

class TFont;
class TppCustomPrinter;
class TppFontList;
class TppIniStorage;

class TppFontComboBox : public TComboBox {
    RL_CLASS(TppFontComboBox, TComboBox)
public:
    explicit TppFontComboBox(TComponent* owner);

    // The printer (a TppCustomPrinter) the list is made for; none: the screen's fonts.
    TppGetPrinterEvent OnGetPrinter;

    void SetFontName(const QString& name);
    // The owned font with the chosen name and the item's character set.
    TFont* GetSelectedFont();
    // Builds the list again when the printer changed (or once from the screen).
    void RefreshList();
    // The name of the printer the list was built for.
    QString ListPrinterName() const { return printerName_; }
    int BuildCount() const { return builds_; }
    // The mark of scalable outline fonts, plain and on the selected row.
    const QImage& TrueTypeGlyph(bool highlighted) const {
        return highlighted ? trueTypeHigh_ : trueType_;
    }
    const QImage& PrinterGlyph(bool highlighted) const {
        return highlighted ? printerHigh_ : printer_;
    }
    // Whether the font of that item is marked as scalable.
    bool ItemIsTrueType(int index) const;

    // What is typed into the box, taken as Enter takes it: false when refused (and said).
    bool TakeTypedName();

    void DropDown() override;
    void DrawItem(int index, const TRect& rect, TOwnerDrawState state) override;
    void KeyDown(int& key, TShiftState shift) override;
    void BeforeDestruction() override;

protected:
    ~TppFontComboBox() override;
    void InitWidget(QWidget* widget) override;

private:
    void Build();

    QString printerName_;
    TFont* font_;
    TppFontList* fontList_ = nullptr;
    QImage trueType_;
    QImage trueTypeHigh_;
    QImage printer_;
    QImage printerHigh_;
    int builds_ = 0;
};

class TppFontButton : public TSpeedButton {
    RL_CLASS(TppFontButton, TSpeedButton)
public:
    explicit TppFontButton(TComponent* owner);

    TFont* Font() const { return font_; }
    void SetFont(TFont* value);
    // The size glyph ("PPFONTSIZE") instead of the name glyph ("PPFONTNAME").
    bool SizeGlyph() const { return sizeGlyph_; }
    void SetSizeGlyph(bool value);

    // Opens the printer font dialog on the button's font; then OnClick, confirmed or not.
    void Click() override;
    void BeforeDestruction() override;

protected:
    ~TppFontButton() override;

private:
    TFont* font_;
    bool sizeGlyph_ = false;
};

// A colour the colour choices and the font and colour dialogs give: a plain 0x00BBGGRR colour,
// or a system colour (the high bit set, or the whole high byte, and a known index in the low
// byte).
bool ppIsChoosableColor(TColor color);
// A colour kept in the settings storage as an integer; any other value reads as def.
TColor ppReadColorSetting(TppIniStorage* storage, const QString& section, const QString& key,
                          TColor def);

// prefix + "Name", "Size", "Color", "Charset", "Bold", "Italic", "Underline", "StrikeOut".
void ppWriteFontSettings(TppIniStorage* storage, const QString& section, const QString& prefix,
                         TFont* font);
// Missing keys, and values the font dialog would not give, read as the window-text colour,
// the default character set, "Arial", 12 points and no style.
void ppReadFontSettings(TppIniStorage* storage, const QString& section, const QString& prefix,
                        TFont* font);
