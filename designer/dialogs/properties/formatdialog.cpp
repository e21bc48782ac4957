/*
 * Edits a format string, typed freely or picked from a list. The edit holds the result:
 * SetDisplayFormat fills it, a click on a list item overwrites it, and GetDisplayFormat reads it
 * back, so the dialog keeps no second copy. DisplayPart and FormatPart split a list item both for
 * drawing and for clicks.
 */
#include "designer/dialogs/properties/formatdialog.h"

#include "platform/core/lists.h"
#include "platform/graphics/canvas.h"
#include "platform/graphics/graphics.h"
#include "platform/ui/buttons.h"
#include "platform/ui/graphiccontrols.h"
#include "report/foundation/language.h"

#include <QWidget>

RL_DEFINE_CLASS(TppFormatDialog) {}

namespace {
constexpr int kFormatCaption = 200;
constexpr int kDisplayFormat = 199;
constexpr QChar kSeparator(1);
// How much the form gives up when there is no list.
constexpr int kListHeight = 123;
constexpr int kBevelShrink = 128;
} // namespace

TppFormatDialog::TppFormatDialog(TComponent* owner) : TppValueDialog(owner) {
    SetCaption(QStringLiteral("Format"));
    SetClientWidth(245);
    SetClientHeight(227);
    border_ = NewObject<TBevel>(this);
    border_->SetName(QStringLiteral("bvlBorder"));
    border_->SetParentForm(this);
    border_->SetBounds(1, 2, 243, 192);
    label_ = AddLabel(QStringLiteral("lblDisplayFormat"), QStringLiteral("Display Format"), 9, 7);
    edit_ = AddEdit(QStringLiteral("edtDisplayFormat"), 9, 23, 225, 0);
    list_ = NewObject<TListBox>(this);
    list_->SetName(QStringLiteral("lbxDisplayFormats"));
    list_->SetParentForm(this);
    // Owner drawn because an item's raw string holds both parts and the separator; DrawFormat
    // places them in columns.
    list_->SetStyle(lbOwnerDrawFixed);
    list_->SetBounds(9, 51, 225, 134);
    list_->SetTabOrder(1);
    list_->OnDrawItem = TDrawItemEvent::FromFunction(
        [this](TWinControl* control, int index, TRect rect, TOwnerDrawState state) {
            DrawFormat(control, index, rect, state);
        },
        this);
    list_->OnClick = TNotifyEvent::FromFunction([this](TObject*) { FormatClicked(); }, this);
    AddOkCancel(82, 199, 165, 199, 2, 3);
}

TppFormatDialog::~TppFormatDialog() = default;

// Splits at the first separator: "Short", the separator and "0.00" give "Short" here and "0.00"
// from FormatPart. A plain "0.00" gives an empty display text and is drawn in the format column
// alone.
QString TppFormatDialog::DisplayPart(const QString& item) {
    const qsizetype at = item.indexOf(kSeparator);
    return at < 0 ? QString() : item.left(at);
}

QString TppFormatDialog::FormatPart(const QString& item) {
    const qsizetype at = item.indexOf(kSeparator);
    return at < 0 ? item : item.mid(at + 1);
}

QString TppFormatDialog::GetDisplayFormat() {
    return edit_->Text();
}

TStrings* TppFormatDialog::GetDisplayFormats() {
    return list_->Items();
}

void TppFormatDialog::SetDisplayFormat(const QString& format) {
    edit_->SetText(format);
}

void TppFormatDialog::SetDisplayFormats(TStrings* formats) {
    list_->Items()->Assign(formats);
    // listHidden_ lets the form shrink once; a second empty list would otherwise take the same
    // height off again.
    if (list_->Items()->Count() > 0 || listHidden_) return;
    listHidden_ = true;
    // The client height goes from 227 to 104, the buttons from 199 to 76 and the bevel from 192 to
    // 64, which still encloses the edit.
    SetClientHeight(ClientHeight() - kListHeight);
    OkButton()->SetTop(OkButton()->Top() - kListHeight);
    CancelButton()->SetTop(CancelButton()->Top() - kListHeight);
    border_->SetHeight(border_->Height() - kBevelShrink);
    list_->SetVisible(false);
}

void TppFormatDialog::DrawFormat(TWinControl*, int index, TRect rect, TOwnerDrawState) {
    TCanvas* canvas = list_->Canvas();
    if (index < 0 || index >= list_->Items()->Count()) return;
    const QString item = list_->Items()->Get(index);
    // Clears the whole row first, as the two parts are then drawn over it separately.
    canvas->FillRect(rect);
    auto drawPart = [&](int x, const QString& text) {
        TRect cell = rect;
        cell.Left = x;
        // DT_VCENTER works only together with DT_SINGLELINE, and DT_NOPREFIX keeps an ampersand in
        // a format as a character instead of an underline mark.
        canvas->DrawText(text, cell, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    };
    drawPart(rect.Left + 2, DisplayPart(item));
    drawPart(rect.Left + FormatColumn, FormatPart(item));
}

void TppFormatDialog::FormatClicked() {
    const int index = list_->ItemIndex();
    // The index is -1 when no item is selected; the edit then keeps its text.
    if (index < 0 || index >= list_->Items()->Count()) return;
    edit_->SetText(FormatPart(list_->Items()->Get(index)));
}

void TppFormatDialog::InitialiseOnFirstShow() {
    LanguageChanged();
    inherited::InitialiseOnFirstShow();
    if (HasWidget()) SetActiveControl(edit_->Widget());
}

void TppFormatDialog::LanguageChanged() {
    SetCaption(ppGetLanguageText(kFormatCaption));
    label_->SetCaption(ppGetLanguageText(kDisplayFormat));
    OkButton()->SetCaption(ppGetLanguageText(17));
    CancelButton()->SetCaption(ppGetLanguageText(5));
}
