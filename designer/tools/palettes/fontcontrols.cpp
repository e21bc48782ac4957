/*
 * Keeps a font choice in two designer controls and in the settings storage. The combo box fills
 * its list late: dropping down, setting a name, reading the font and taking a typed name first
 * refresh it, and it is rebuilt only when it is empty or a usable printer has another name. A
 * typed name that matches goes through the same activation as a picked row. The button lends its
 * own font to a dialog and copies the result back on confirmation. The storage routines share
 * eight keys, and the reader checks the colour, character set and size before the font gets them.
 */
#include "designer/tools/palettes/fontcontrols.h"

#include "platform/graphics/canvas.h"
#include "platform/graphics/graphic.h"
#include "platform/graphics/graphics.h"
#include "platform/ui/application.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/inputtypes.h"
#include "report/foundation/fonts.h"
#include "report/foundation/inistorage.h"
#include "report/foundation/language.h"
#include "report/foundation/pagedef.h"
#include "report/foundation/printer.h"
#include "report/ui/printerfontdialog.h"

#include <QComboBox>
#include <QFontDatabase>
#include <QLineEdit>
#include <QPainter>
#include <QSignalBlocker>

RL_DEFINE_CLASS(TppFontComboBox) {}
RL_DEFINE_CLASS(TppFontButton) {
    b.Property("SizeGlyph", &TppFontButton::SizeGlyph, &TppFontButton::SetSizeGlyph).Default(false);
}

namespace {

// The glyph with the white areas around the given points in the highlight colour.
QImage Highlighted(const QImage& glyph, std::initializer_list<TPoint> seeds) {
    if (glyph.isNull()) return glyph;
    TOwned<TBitmap> bitmap(NewObject<TBitmap>());
    bitmap->SetImage(glyph.convertToFormat(QImage::Format_RGB32));
    TCanvas* canvas = bitmap->Canvas();
    canvas->Brush()->SetStyle(bsSolid);
    canvas->Brush()->SetColor(clHighlight);
    // The fill stops at pixels that are not white, so a white area enclosed by the drawing needs
    // its own seed. A seed outside the bitmap or on a pixel that is not exactly white is skipped,
    // which leaves a smaller or differently drawn glyph intact.
    for (const TPoint& p : seeds)
        if (p.X < bitmap->Width() && p.Y < bitmap->Height() &&
            (bitmap->Image().pixel(p.X, p.Y) & 0xFFFFFF) == 0xFFFFFF)
            canvas->FloodFill(p.X, p.Y, clWhite, fsSurface);
    return bitmap->Image();
}

// Flattens the picture onto opaque white, so that its transparent parts become white pixels that
// Highlighted can flood.
QImage OnWhite(const QImage& image) {
    if (image.isNull()) return image;
    QImage white(image.size(), QImage::Format_RGB32);
    white.fill(Qt::white);
    QPainter p(&white);
    p.drawImage(0, 0, image);
    return white;
}

} // namespace

// --- font combo box ----------------------------------------------------------------------------

TppFontComboBox::TppFontComboBox(TComponent* owner) : TComboBox(owner), font_(NewObject<TFont>()) {
    SetStyle(csOwnerDrawVariable);
    SetSorted(true);
    // The row height follows the screen's resolution: at 96 pixels per inch it is 96 * 0.15625 =
    // 15 pixels.
    SetItemHeight(static_cast<int>(Screen()->PixelsPerInch() * 0.15625));
    trueType_ = OnWhite(ppLoadBitmap(QStringLiteral("PPTRUETYPEFONT")));
    trueTypeHigh_ = Highlighted(trueType_, {{0, 0}, {7, 7}, {6, 2}});
    printer_ = OnWhite(ppLoadBitmap(QStringLiteral("PPPRINTERFONT")));
    printerHigh_ = Highlighted(printer_, {{0, 0}});
}

TppFontComboBox::~TppFontComboBox() = default;

void TppFontComboBox::BeforeDestruction() {
    // The rows go before the font list they were assigned from, so that none is left holding an
    // object of a freed list. Build keeps the same order.
    Items()->Clear();
    FreeAndNil(fontList_);
    FreeAndNil(font_);
    inherited::BeforeDestruction();
}

// Asks the event for a printer and compares its name with that of the last build. A printer
// without a device context counts as none: a filled list then stays as it is, even if it was built
// for an earlier printer, and only an empty one is built.
void TppFontComboBox::RefreshList() {
    TObject* asked = nullptr;
    if (OnGetPrinter) OnGetPrinter(this, asked);
    auto* printer = dynamic_cast<TppCustomPrinter*>(asked);
    if (printer && printer->GetDC()) {
        const QString name = printer->GetPrinterName();
        if (name == printerName_ && Items()->Count() > 0) return;
        printerName_ = name;
    } else if (Items()->Count() > 0) {
        return;
    }
    Build();
}

// Replaces the list and selects the former text again if the new list has it. The text is read
// first because clearing the items may lose it.
void TppFontComboBox::Build() {
    const QString text = Text();
    Items()->Clear();
    FreeAndNil(fontList_);
    fontList_ = NewObject<TppFontList>();
    Items()->Assign(*fontList_);
    ++builds_;
    const int index = Items()->IndexOf(text);
    if (index >= 0) SetItemIndex(index);
}

// The name goes through FontSubstitute first, so the answer is about the family that stands in for
// it. An index outside the list gives false.
bool TppFontComboBox::ItemIsTrueType(int index) const {
    if (index < 0 || index >= Items()->Count()) return false;
    return QFontDatabase::isSmoothlyScalable(FontSubstitute(Items()->Strings(index)));
}

void TppFontComboBox::DropDown() {
    RefreshList();
    inherited::DropDown();
}

void TppFontComboBox::SetFontName(const QString& name) {
    RefreshList();
    // The text is set even when no row matches, so a report's font that is not in the list still
    // shows by name.
    const int index = Items()->IndexOf(name);
    if (index >= 0) SetItemIndex(index);
    SetText(name);
}

// Returns the same owned font on each call, overwritten by the next one, so a caller that wants to
// keep it has to copy it. If the selected row carries no font info, the character set of the
// previous call stays.
TFont* TppFontComboBox::GetSelectedFont() {
    RefreshList();
    if (ItemIndex() >= 0)
        if (auto* info = dynamic_cast<TppFontInfo*>(Items()->Objects(ItemIndex())))
            font_->SetCharset(info->CharSet);
    font_->SetName(Text());
    return font_;
}

void TppFontComboBox::InitWidget(QWidget* widget) {
    inherited::InitWidget(widget);
    // The rows stay drawn as the list's; the box takes a typed name too. A typed name is
    // taken on Enter (or, naming a family, when the box is left), never letter by letter.
    auto* combo = qobject_cast<QComboBox*>(widget);
    if (!combo) return;
    // Making the box editable and setting its text would emit change signals, which must not pass
    // for a choice by the user.
    const QSignalBlocker blocker(combo);
    combo->setEditable(true);
    // Without this, Qt would add a typed name to the rows on Enter.
    combo->setInsertPolicy(QComboBox::NoInsert);
    combo->setEditText(Text());
}

void TppFontComboBox::KeyDown(int& key, TShiftState shift) {
    if (key == VK_RETURN) {
        // The zeroed key marks Enter as handled. The result of TakeTypedName can be ignored here,
        // since it reports a refusal itself.
        key = 0;
        TakeTypedName();
        return;
    }
    inherited::KeyDown(key, shift);
}

// Looks the trimmed text up in a refreshed list and acts on a match as on a clicked row. Empty
// text restores the box silently and returns true; an unknown name restores it, warns and returns
// false. Without an edit line there is nothing to take, which also counts as true.
bool TppFontComboBox::TakeTypedName() {
    auto* combo = qobject_cast<QComboBox*>(ExistingWidget());
    if (!combo || !combo->lineEdit()) return true;
    // Read before the refresh, because a rebuild may select a row and so overwrite what was typed.
    const QString typed = combo->lineEdit()->text().trimmed();
    RefreshList();
    const int index = typed.isEmpty() ? -1 : Items()->IndexOf(typed);
    if (index >= 0) {
        SetItemIndex(index);
        WidgetActivated(index);
        return true;
    }
    // Nothing is chosen: the box shows what it showed.
    SetText(Text());
    if (!typed.isEmpty()) MessageDlg(ppNoSuchFontText(typed), mtWarning, TMsgDlgButtons{mbOK});
    return typed.isEmpty();
}

void TppFontComboBox::DrawItem(int index, const TRect& rect, TOwnerDrawState state) {
    TCanvas* canvas = Canvas();
    canvas->FillRect(rect);
    int textLeft = rect.Left + 1;
    if (DroppedDown() && !state.Contains(odComboBoxEdit)) {
        // Printer and screen offer the same fonts here, so the device-font mark never shows.
        const QImage& glyph = TrueTypeGlyph(state.Contains(odSelected));
        if (ItemIsTrueType(index) && !glyph.isNull()) {
            TOwned<TBitmap> bitmap(NewObject<TBitmap>());
            bitmap->SetImage(glyph);
            canvas->Draw(rect.Left + 1, rect.Top, bitmap.get());
        }
        // Rows in the open list are indented whether marked or not, so the names line up: with a
        // 12 pixel glyph and rect.Left at 0, the text starts at 15. The closed box keeps the 1
        // pixel margin.
        textLeft = rect.Left + trueType_.width() + 3;
    }
    if (index >= 0 && index < Items()->Count())
        canvas->TextOut(textLeft, rect.Top + 1, Items()->Strings(index));
}

// --- font button -------------------------------------------------------------------------------

TppFontButton::TppFontButton(TComponent* owner) : TSpeedButton(owner), font_(NewObject<TFont>()) {
    SetFlat(true);
    SetSizeGlyph(false);
}

TppFontButton::~TppFontButton() = default;

void TppFontButton::BeforeDestruction() {
    FreeAndNil(font_);
    inherited::BeforeDestruction();
}

void TppFontButton::SetFont(TFont* value) {
    font_->Assign(value);
}

void TppFontButton::SetSizeGlyph(bool value) {
    sizeGlyph_ = value;
    const QString name = value ? QStringLiteral("PPFONTSIZE") : QStringLiteral("PPFONTNAME");
    SetGlyph(ppLoadBitmap(name));
    SetHighResGlyph(ppLoadBitmapHighRes(name));
}

void TppFontButton::Click() {
    if (!Enabled()) return;
    // Without a printer the dialog lists the screen's fonts, through a printer of no device.
    TOwned<TppPrinter> screen;
    TppCustomPrinter* printer = ppGetSharedPrinter();
    if (!printer) {
        screen.reset(NewObject<TppPrinter>());
        printer = screen.get();
    }
    TOwned<TppPrinterFontDialog> dialog(NewObject<TppPrinterFontDialog>(Application()));
    dialog->Printer = printer;
    dialog->SetFont(font_);
    // Copied before the inherited click, so an OnClick handler already sees the new font.
    // Cancelling leaves the font unchanged.
    if (dialog->Execute()) font_->Assign(dialog->Font());
    inherited::Click();
}

// --- font settings -----------------------------------------------------------------------------

void ppWriteFontSettings(TppIniStorage* storage, const QString& section, const QString& prefix,
                         TFont* font) {
    if (!storage || !font) return;
    storage->WriteString(section, prefix + QStringLiteral("Name"), font->Name());
    storage->WriteInteger(section, prefix + QStringLiteral("Size"), font->Size());
    // A system colour has its high bit set and is stored as a negative number: 0x80000008 becomes
    // -2147483640. The reader casts it back to the same colour.
    storage->WriteInteger(section, prefix + QStringLiteral("Color"),
                          static_cast<int>(font->Color()));
    storage->WriteInteger(section, prefix + QStringLiteral("Charset"), font->Charset());
    const TFontStyles style = font->Style();
    storage->WriteBool(section, prefix + QStringLiteral("Bold"), style.Contains(fsBold));
    storage->WriteBool(section, prefix + QStringLiteral("Italic"), style.Contains(fsItalic));
    storage->WriteBool(section, prefix + QStringLiteral("Underline"), style.Contains(fsUnderline));
    storage->WriteBool(section, prefix + QStringLiteral("StrikeOut"), style.Contains(fsStrikeOut));
}

bool ppIsChoosableColor(TColor color) {
    // Compared unsigned, since a system colour would be negative as a signed number and pass the
    // first test.
    const auto value = static_cast<quint32>(color);
    if (value <= 0x00FFFFFFu) return true;
    const quint32 high = value & 0xFF000000u;
    // The two middle bytes must be zero and the low byte no higher than clMenuBar's: 0x80000005
    // passes, 0x80010005 fails on its middle bytes, and 0x02FF0000 fails on its high byte.
    return (high == 0x80000000u || high == 0xFF000000u) && (value & 0x00FFFF00u) == 0 &&
           (value & 0xFFu) <= (static_cast<quint32>(clMenuBar) & 0xFFu);
}

TColor ppReadColorSetting(TppIniStorage* storage, const QString& section, const QString& key,
                          TColor def) {
    const auto color = static_cast<TColor>(storage->ReadInteger(section, key, def));
    return ppIsChoosableColor(color) ? color : def;
}

void ppReadFontSettings(TppIniStorage* storage, const QString& section, const QString& prefix,
                        TFont* font) {
    // With no storage or no font nothing is touched; otherwise every setting is replaced, by a
    // default if need be.
    if (!storage || !font) return;
    font->SetColor(
        ppReadColorSetting(storage, section, prefix + QStringLiteral("Color"), clWindowText));
    // A damaged value keeps the default rather than wrapping into another character set.
    font->SetCharset(static_cast<TFontCharset>(ppReadBoundedInteger(
        storage, section, prefix + QStringLiteral("Charset"), 0, 255, DEFAULT_CHARSET)));
    font->SetName(
        storage->ReadString(section, prefix + QStringLiteral("Name"), QStringLiteral("Arial")));
    // Held as the font controls hold a typed size.
    font->SetSize(ppReadBoundedInteger(storage, section, prefix + QStringLiteral("Size"), 1,
                                       TFont::MaxSize, 12));
    // Starts empty and replaces the whole style, so a flag the font had before does not survive a
    // missing key. The names must match those ppWriteFontSettings uses.
    TFontStyles style;
    const std::pair<const char*, TFontStyle> styles[] = {{"Bold", fsBold},
                                                         {"Italic", fsItalic},
                                                         {"Underline", fsUnderline},
                                                         {"StrikeOut", fsStrikeOut}};
    for (const auto& [key, flag] : styles)
        if (storage->ReadBool(section, prefix + QString::fromLatin1(key), false))
            style.Include(flag);
    font->SetStyle(style);
}
