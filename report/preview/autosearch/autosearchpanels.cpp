/*
 * Shows one auto-search criterion as a panel the user fills in, and writes the answer back to the
 * criterion. CreateControls builds the controls from the criterion and runs first; SetCaptions
 * then gives the texts, and Arrange lines the controls up by the widths those texts produce. The
 * simple panel has one edit, the between panel adds a second, and the list panel collects rows
 * through an entry edit. They share the "show all" box, which greys the other criteria controls,
 * and one error label with its bullet. ValidatePanel checks the input, shows what is wrong and
 * stores the search expression.
 */
#include "report/preview/autosearch/autosearchpanels.h"

#include "platform/core/format.h"
#include "platform/core/lists.h"
#include "platform/graphics/graphics.h"
#include "platform/ui/buttons.h"
#include "platform/ui/graphiccontrols.h"
#include "platform/ui/stdctrls.h"
#include "report/engine/autosearch/autosearchfield.h"
#include "report/foundation/language.h"

#include <QWidget>
#include <algorithm>

RL_DEFINE_CLASS(TppAutoSearchPanel) {}
RL_DEFINE_CLASS(TppSimpleSearchPanel) {}
RL_DEFINE_CLASS(TppBetweenSearchPanel) {}
RL_DEFINE_CLASS(TppInListSearchPanel) {}

namespace {

// Numbers of texts in the language library, passed to ppGetLanguageText or ppFormatLanguageText.
// They are keys into that library, so they can't be renumbered here alone.
enum : int {
    kFirstLeadIn = 54,
    kNextLeadIn = 55,
    kInvalidDate = 56,
    kInvalidTime = 57,
    kInvalidDateTime = 58,
    kInvalidNumber = 59,
    kTrueOrFalse = 60,
    kValueRequired = 61,
    kAnd = 62,
    kAddToList = 63,
    kRemoveFromList = 64,
    kShowAllValues = 1033,
};

constexpr int kEditHeight = 21;
constexpr int kCheckBoxHeight = 17;

int Right(const TControl* control) {
    return control->Left() + control->Width();
}

int Bottom(const TControl* control) {
    return control->Top() + control->Height();
}

// Right and bottom edges are outside: an edit at 100 with width 273 is hit from x = 100 to 372. A
// hidden control is never hit.
bool Contains(const TControl* control, int x, int y) {
    return control->Visible() && x >= control->Left() && x < Right(control) &&
           y >= control->Top() && y < Bottom(control);
}

// A name of the data shown as it is, not as a key to underline.
QString Plain(const QString& text) {
    // "R&D" becomes "R&&D", which a caption draws as "R&D" instead of underlining the D. The copy
    // is needed because replace changes the string in place.
    return QString(text).replace(QLatin1Char('&'), QLatin1String("&&"));
}

// As wide as the widget would be for its caption.
int NaturalWidth(TWinControl* control) {
    // The hint depends on the current caption, so captions must be set before this is asked.
    return control->Widget()->sizeHint().width();
}

} // namespace

// --- panel --------------------------------------------------------------------------------------

TppAutoSearchPanel::TppAutoSearchPanel(TComponent* owner) : TPanel(owner) {}

TppAutoSearchPanel::~TppAutoSearchPanel() = default;

// The null test lets this run before CreateControls, which applies the same condition to the line
// itself. The line separates panels on a tab, so the last one has none.
void TppAutoSearchPanel::SetOnTab(bool onTab, bool last) {
    onTab_ = onTab;
    last_ = last;
    SetBevelOuter(onTab ? bvNone : bvRaised);
    if (line_) line_->SetVisible(onTab_ && !last_);
}

// The panel is both owner and parent of the control; the members only keep plain pointers, and
// nothing here deletes them.
template <class T> T* TppAutoSearchPanel::NewControl(const char* name) {
    auto* control = NewObject<T>(this);
    control->SetName(QLatin1String(name));
    control->SetParent(this);
    return control;
}

// Left 0 is provisional until Arrange places the edit. The width of 273 suits the simple panel;
// the between and list panels set their own.
TEdit* TppAutoSearchPanel::NewEdit(const char* name) {
    auto* edit = NewControl<TEdit>(name);
    edit->SetBounds(0, 26, 273, kEditHeight);
    return edit;
}

TShape* TppAutoSearchPanel::NewBullet(const char* name, TColor color) {
    auto* bullet = NewControl<TShape>(name);
    bullet->SetShape(stCircle);
    bullet->Pen()->SetColor(color);
    bullet->Brush()->SetColor(color);
    bullet->SetBounds(0, 0, 5, 7);
    return bullet;
}

void TppAutoSearchPanel::PlaceBullet(TShape* bullet, const TControl* beside) {
    bullet->SetBounds(Right(beside) + 3, beside->Top(), 5, 7);
}

// ShowError uses this as the least width to count on. Overrides of Arrange that call their
// parent's version set it afterwards, so the value of the most derived panel stands.
void TppAutoSearchPanel::SetMinimumWidth(int value) {
    minimumWidth_ = value;
}

// Needs criterion_ to be set already. Descendants call this first and then add their own controls,
// so the value controls don't exist yet while it runs.
void TppAutoSearchPanel::CreateControls() {
    SetHeight(GetPanelHeight());
    line_ = NewControl<TBevel>("bvlLine");
    line_->SetShape(bsBottomLine);
    line_->SetHeight(2);
    line_->SetAlign(alBottom);
    line_->SetVisible(onTab_ && !last_);
    showAll_ = NewControl<TCheckBox>("chkShowAll");
    showAll_->SetBounds(8, 5, Width(), kCheckBoxHeight);
    // A mandatory criterion can't be answered with "show all". Hiding the box is enough, because
    // ShowAllChecked counts a hidden box as not ticked.
    showAll_->SetVisible(!criterion_->Mandatory());
    // Set before OnClick is attached: a click handler running here would enable or disable value
    // controls that the descendants have yet to create.
    showAll_->SetChecked(criterion_->ShowAllValues());
    showAll_->OnClick = TNotifyEvent::FromFunction([this](TObject*) { ShowAllClick(); }, this);
    auto label = [this](const char* name) {
        auto* l = NewControl<TLabel>(name);
        l->SetTransparent(false);
        l->SetTop(29);
        return l;
    };
    leadIn_ = label("lblLeadIn");
    leadIn_->SetLeft(8);
    field_ = label("lblField");
    field_->Font()->SetColor(clBlue);
    operator_ = label("lblOperator");
    errorBullet_ = NewBullet("shpError", clRed);
    errorBullet_->SetVisible(false);
    errorLabel_ = label("lblError");
    errorLabel_->Font()->SetColor(clRed);
    errorLabel_->SetVisible(false);
    mandatoryBullet_ = NewBullet("shpMandatory", clBlack);
    mandatoryBullet_->SetVisible(criterion_->Mandatory());
}

// Captions come before Arrange, because Arrange reads the label widths that the new texts give.
void TppAutoSearchPanel::LanguageChanged() {
    // A message shown in the language before would stand beside controls placed anew.
    HideError();
    SetCaptions();
    Arrange();
}

void TppAutoSearchPanel::SetCaptions() {
    showAll_->SetCaption(ppFormatLanguageText(kShowAllValues, {Plain(criterion_->FieldAlias())}));
    leadIn_->SetCaption(ppGetLanguageText(criterion_->FirstField() ? kFirstLeadIn : kNextLeadIn));
    field_->SetCaption(Plain(criterion_->FieldAlias()));
    operator_->SetCaption(criterion_->OperatorDescription());
}

// Each label starts 5 pixels after the one before it, so the order of these lines matters: the
// operator's place depends on the field's new one.
void TppAutoSearchPanel::Arrange() {
    field_->SetLeft(Right(leadIn_) + 5);
    operator_->SetLeft(Right(field_) + 5);
}

// Value controls come first and "show all" last; in a between panel the edits get 0 and 1 and the
// box 2.
void TppAutoSearchPanel::SetTabOrders() {
    std::vector<TWinControl*> order = ValueControls();
    order.push_back(showAll_);
    for (size_t i = 0; i < order.size(); ++i) {
        order[i]->SetTabOrder(static_cast<int>(i));
        // Qt keeps a focus chain of its own, which is linked pair by pair to match the tab order.
        if (i > 0) QWidget::setTabOrder(order[i - 1]->Widget(), order[i]->Widget());
    }
}

// "Show all" is left out on purpose: it must stay enabled, or the user could not untick it after
// it greyed the rest. ValueControls is virtual, so the edits and lists of descendants are
// included.
std::vector<TControl*> TppAutoSearchPanel::CriteriaControls() const {
    std::vector<TControl*> controls{leadIn_, field_, operator_};
    for (TWinControl* control : ValueControls())
        controls.push_back(control);
    return controls;
}

void TppAutoSearchPanel::DisableCriteriaControls() {
    for (TControl* control : CriteriaControls())
        control->SetEnabled(false);
}

void TppAutoSearchPanel::EnableCriteriaControls() {
    for (TControl* control : CriteriaControls())
        control->SetEnabled(true);
}

// The null test covers calls made before CreateControls.
bool TppAutoSearchPanel::ShowAllChecked() const {
    return showAll_ && showAll_->Visible() && showAll_->Checked();
}

void TppAutoSearchPanel::UpdateEnabling() {
    if (ShowAllChecked())
        DisableCriteriaControls();
    else
        EnableCriteriaControls();
}

// Enabling comes first, because FocusPanel passes over a disabled edit. After ticking, the edit is
// disabled and the focus is left alone.
void TppAutoSearchPanel::ShowAllClick() {
    UpdateEnabling();
    FocusPanel();
}

// An emptied edit ticks "show all" and a filled one unticks it. For a mandatory criterion the box
// is hidden and stays as it is.
void TppAutoSearchPanel::FollowEdit(TEdit* edit) {
    if (!showAll_->Visible()) return;
    // The box follows the edit without greying the edit being typed into.
    const TNotifyEvent click = showAll_->OnClick;
    // With the handler attached, unticking would run ShowAllClick, which selects all the text in
    // the edit: after typing "A", the next key would replace it.
    showAll_->OnClick = TNotifyEvent();
    showAll_->SetChecked(edit->Text().isEmpty());
    showAll_->OnClick = click;
}

// SetChecked runs ShowAllClick, which enables the controls again and moves the focus into the
// edit. HitTest decides which areas count, so an override must cover each value control that
// should react.
void TppAutoSearchPanel::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
    // A click on a value control greyed by "show all" means the user wants to give a value.
    if (ShowAllChecked() && HitTest(x, y)) showAll_->SetChecked(false);
    inherited::MouseDown(button, shift, x, y);
}

// Returns an empty string for valid text, otherwise the message to show. Empty text passes here;
// whether a value is required is for the callers to check. Types without a case of their own
// accept any text.
QString TppAutoSearchPanel::ValidateValue(const QString& text, TppDataType dataType) {
    if (text.isEmpty()) return {};
    const TFormatSettings& settings = FormatSettings();
    switch (dataType) {
    case dtBoolean:
        // Only the first character counts, in either case: "yes" and "0" pass, "maybe" does not.
        if (QStringLiteral("01FNTY").contains(text.at(0).toUpper())) return {};
        return ppGetLanguageText(kTrueOrFalse);
    case dtDate: {
        TDateTime value = 0;
        if (TryStrToDate(text, value, settings)) return {};
        return text + u' ' + ppGetLanguageText(kInvalidDate);
    }
    case dtTime: {
        TDateTime value = 0;
        if (TryStrToTime(text, value, settings)) return {};
        return text + u' ' + ppGetLanguageText(kInvalidTime);
    }
    case dtDateTime: {
        TDateTime value = 0;
        if (TryStrToDateTime(text, value, settings)) return {};
        return text + u' ' + ppGetLanguageText(kInvalidDateTime);
    }
    case dtInteger:
    case dtLongint: {
        std::int64_t value = 0;
        QString plain = text;
        plain.remove(settings.ThousandSeparator);
        // With a comma as thousand separator "1,250" is read as 1250. Parsing in 64 bits lets
        // "3,000,000,000" be read and then refused for exceeding INT32_MAX, 2147483647.
        if (TryStrToInt64(plain, value) && value >= INT32_MIN && value <= INT32_MAX) return {};
        return text + u' ' + ppGetLanguageText(kInvalidNumber);
    }
    case dtSingle:
    case dtDouble:
    case dtExtended:
    case dtCurrency: {
        double value = 0;
        QString plain = text;
        plain.remove(settings.ThousandSeparator);
        // Only whether the text converts matters; the number itself is dropped. Thousand
        // separators are taken out first, while the decimal separator is read by the settings.
        if (TryStrToFloat(plain, value, settings)) return {};
        return text + u' ' + ppGetLanguageText(kInvalidNumber);
    }
    default:
        return {};
    }
}

// Checks the format only, so an empty edit passes even when a value is mandatory. A message is
// cleared only if it belongs to this edit; one shown for another control stays.
bool TppAutoSearchPanel::CommitEdit(TEdit* edit) {
    const QString message = ValidateValue(edit->Text().trimmed(), criterion_->DataType());
    if (message.isEmpty()) {
        if (errorFor_ == edit) HideError();
        return true;
    }
    ShowError(edit, message, 8);
    return false;
}

QString TppAutoSearchPanel::StoredValue(const QString& text) const {
    return ppNormalizeSearchNumber(text, criterion_->DataType(), FormatSettings());
}

// There is one label and one bullet per panel, so a new error replaces the last. errorFor_
// remembers the control it belongs to, for CommitEdit.
void TppAutoSearchPanel::ShowError(TControl* beside, const QString& message, int labelTop) {
    errorFor_ = beside;
    errorLabel_->SetCaption(message);
    // A message beside the last edit moves left rather than run off the panel.
    const int room = std::max(Width(), minimumWidth_) - errorLabel_->Width() - 4;
    errorLabel_->SetLeft(std::max(0, std::min(beside->Left() + 4, room)));
    errorLabel_->SetTop(labelTop);
    errorLabel_->Show();
    errorLabel_->BringToFront();
    PlaceBullet(errorBullet_, beside);
    errorBullet_->Show();
    // PlaceBullet gives the error bullet the same place as the mandatory bullet of that control,
    // so the red one has to lie on top; hiding it uncovers the black one.
    errorBullet_->BringToFront();
}

void TppAutoSearchPanel::HideError() {
    errorFor_ = nullptr;
    errorLabel_->Hide();
    errorBullet_->Hide();
}

// --- simple -------------------------------------------------------------------------------------

TppSimpleSearchPanel::TppSimpleSearchPanel(TComponent* owner) : TppAutoSearchPanel(owner) {}

TppSimpleSearchPanel::~TppSimpleSearchPanel() = default;

// These two operators take no value, so the edit is hidden and its check skipped.
bool TppSimpleSearchPanel::Blank() const {
    const TppSearchOperatorType op = criterion_->SearchOperator();
    return op == soBlank || op == soNotBlank;
}

void TppSimpleSearchPanel::CreateControls() {
    TppAutoSearchPanel::CreateControls();
    edit_ = NewEdit("edtValue");
    // A stored single value shows without its quotes; a list typed elsewhere as it is.
    const QStringList values = ppSplitSearchValues(criterion_->SearchExpression());
    edit_->SetText(values.size() == 1 ? values.front() : criterion_->SearchExpression());
    edit_->SetVisible(!Blank());
    edit_->OnKeyUp = TKeyEvent::FromFunction(
        [this](TObject* sender, int& key, TShiftState) {
            // The key-up of the Tab that moves into the edit arrives here too. Without this test,
            // merely tabbing into an empty edit would tick "show all".
            if (key != VK_TAB) FollowEdit(static_cast<TEdit*>(sender));
        },
        this);
}

void TppSimpleSearchPanel::SetCaptions() {
    TppAutoSearchPanel::SetCaptions();
    // With no edit after it, the operator ends the sentence. The base sets the caption anew each
    // time, so the full stop doesn't pile up when the language changes.
    if (Blank()) operator_->SetCaption(operator_->Caption() + u'.');
}

// The edit follows the operator, and "show all" goes under it: an edit at top 26 and 21 high puts
// the box at 52.
void TppSimpleSearchPanel::Arrange() {
    TppAutoSearchPanel::Arrange();
    edit_->SetLeft(Right(operator_) + 5);
    showAll_->SetBounds(edit_->Left(), Bottom(edit_) + 5, edit_->Width(), kCheckBoxHeight);
    PlaceBullet(mandatoryBullet_, edit_);
    SetMinimumWidth(Right(edit_) + 5);
}

int TppSimpleSearchPanel::GetPanelWidth() const {
    return (edit_->Visible() ? Right(edit_) : Right(operator_)) + 20;
}

// The edit is hidden for the blank operators and disabled under "show all"; in both cases the
// focus stays where it is.
void TppSimpleSearchPanel::FocusPanel() {
    if (!edit_ || !edit_->Visible() || !edit_->Enabled()) return;
    edit_->SetFocus();
    edit_->SelectAll();
}

bool TppSimpleSearchPanel::HitTest(int x, int y) const {
    return Contains(edit_, x, y);
}

std::vector<TWinControl*> TppSimpleSearchPanel::ValueControls() const {
    return {edit_};
}

// The required check comes first because ValidateValue accepts empty text. Spaces alone count as
// no value for a mandatory criterion.
bool TppSimpleSearchPanel::ValidateEdit(TEdit* edit) {
    if (criterion_->Mandatory() && edit->Text().trimmed().isEmpty()) {
        ShowError(edit, ppGetLanguageText(kValueRequired), 8);
        return false;
    }
    const QString message = ValidateValue(edit->Text(), criterion_->DataType());
    if (message.isEmpty()) {
        HideError();
        return true;
    }
    ShowError(edit, message, 8);
    return false;
}

// The criterion is written only after the check has passed, so a failure leaves it untouched.
// Under "show all" or with a hidden edit there is no check.
bool TppSimpleSearchPanel::ValidatePanel() {
    const bool showAll = ShowAllChecked();
    if (!showAll && edit_->Visible() && !ValidateEdit(edit_)) return false;
    HideError();
    const QString text = edit_->Text();
    // Stored even under "show all", so the text is there again when a panel is next built for this
    // criterion.
    criterion_->SetSearchExpression(text.isEmpty() ? QString()
                                                   : ppJoinSearchValues({StoredValue(text)}));
    criterion_->SetShowAllValues(showAll);
    return true;
}

// --- between ------------------------------------------------------------------------------------

TppBetweenSearchPanel::TppBetweenSearchPanel(TComponent* owner) : TppSimpleSearchPanel(owner) {}

TppBetweenSearchPanel::~TppBetweenSearchPanel() = default;

void TppBetweenSearchPanel::CreateControls() {
    TppSimpleSearchPanel::CreateControls();
    edit_->SetName(QStringLiteral("edtFirst"));
    edit_->SetWidth(150);
    const QStringList values = ppSplitSearchValues(criterion_->SearchExpression());
    // Replaces the whole expression that the simple panel put into the edit. value() gives an
    // empty string for a missing entry, so a single stored value fills the first edit and leaves
    // the second empty.
    edit_->SetText(values.value(0));
    and_ = NewControl<TLabel>("lblAnd");
    and_->SetTransparent(false);
    and_->SetTop(29);
    second_ = NewEdit("edtSecond");
    second_->SetWidth(150);
    second_->SetText(values.value(1));
    // The handler can be shared because it works on the sender, not on edit_.
    second_->OnKeyUp = edit_->OnKeyUp;
    secondBullet_ = NewBullet("shpMandatory2", clBlack);
    secondBullet_->SetVisible(criterion_->Mandatory());
}

void TppBetweenSearchPanel::SetCaptions() {
    TppSimpleSearchPanel::SetCaptions();
    and_->SetCaption(ppGetLanguageText(kAnd));
}

// The simple layout runs first, then its width for "show all" and its minimum are replaced. With
// the edit at 200 and a 25 wide "and": edit to 350, label 360 to 385, second edit 395 to 545, box
// 345 wide, minimum width 550.
void TppBetweenSearchPanel::Arrange() {
    TppSimpleSearchPanel::Arrange();
    and_->SetLeft(Right(edit_) + 10);
    second_->SetLeft(Right(and_) + 10);
    showAll_->SetWidth(Right(second_) - edit_->Left());
    PlaceBullet(secondBullet_, second_);
    SetMinimumWidth(Right(second_) + 5);
}

int TppBetweenSearchPanel::GetPanelWidth() const {
    return Right(second_) + 20;
}

bool TppBetweenSearchPanel::HitTest(int x, int y) const {
    return Contains(edit_, x, y) || Contains(second_, x, y);
}

// second_ already arrives through the virtual ValueControls, so only the label between the edits
// is added.
std::vector<TControl*> TppBetweenSearchPanel::CriteriaControls() const {
    std::vector<TControl*> controls = TppSimpleSearchPanel::CriteriaControls();
    controls.push_back(and_);
    return controls;
}

std::vector<TWinControl*> TppBetweenSearchPanel::ValueControls() const {
    return {edit_, second_};
}

// The "show all" flag is written before the checks, the expression only after they pass. When
// "show all" is ticked, the stored expression is left as it was.
bool TppBetweenSearchPanel::ValidatePanel() {
    const bool showAll = ShowAllChecked();
    criterion_->SetShowAllValues(showAll);
    if (showAll) {
        HideError();
        return true;
    }
    // Stopping at the first failure matters: a successful ValidateEdit hides the shared error, so
    // checking the second edit as well could wipe the message for the first.
    if (!ValidateEdit(edit_) || !ValidateEdit(second_)) return false;
    // One value alone would be dropped without a word: both are asked for, or neither.
    const bool first = !edit_->Text().trimmed().isEmpty();
    const bool second = !second_->Text().trimmed().isEmpty();
    if (first != second) {
        // The message goes beside the edit that lacks its value: with only "10" in the first, the
        // second is marked. Two empty edits pass and clear the expression.
        TEdit* empty = first ? second_ : edit_;
        ShowError(empty, ppGetLanguageText(kValueRequired), 8);
        return false;
    }
    criterion_->SetSearchExpression(
        first ? ppJoinSearchValues({StoredValue(edit_->Text()), StoredValue(second_->Text())})
              : QString());
    return true;
}

// --- in list ------------------------------------------------------------------------------------

TppInListSearchPanel::TppInListSearchPanel(TComponent* owner) : TppSimpleSearchPanel(owner) {}

TppInListSearchPanel::~TppInListSearchPanel() = default;

// Reuses the simple panel's edit as the entry field for new items. The simple panel has filled it
// from the expression, so it is emptied here; the values go into the list instead.
void TppInListSearchPanel::CreateControls() {
    TppSimpleSearchPanel::CreateControls();
    edit_->SetName(QStringLiteral("edtItem"));
    edit_->SetBounds(leadIn_->Left(), 53, 200, kEditHeight);
    edit_->SetText(QString());
    edit_->SetVisible(true);
    auto button = [this](const char* name, int top, void (TppInListSearchPanel::*click)()) {
        auto* b = NewControl<TSpeedButton>(name);
        b->SetBounds(0, top, 95, 25);
        b->OnClick =
            TNotifyEvent::FromFunction([this, click](TObject*) { (this->*click)(); }, this);
        return b;
    };
    add_ = button("btnAdd", 53, &TppInListSearchPanel::AddClick);
    remove_ = button("btnRemove", 85, &TppInListSearchPanel::RemoveClick);
    list_ = NewControl<TListBox>("lbxValues");
    list_->SetBounds(0, 26, 200, 131);
    // The rows are a working copy: adding and removing leaves the criterion alone until
    // ValidatePanel joins them again.
    for (const QString& value : ppSplitSearchValues(criterion_->SearchExpression()))
        list_->Items()->Add(value);
}

void TppInListSearchPanel::SetCaptions() {
    TppSimpleSearchPanel::SetCaptions();
    operator_->SetCaption(operator_->Caption() + u':');
    add_->SetCaption(ppGetLanguageText(kAddToList));
    remove_->SetCaption(ppGetLanguageText(kRemoveFromList));
}

// Goes past the simple Arrange, which would move the edit beside the operator; here it stays under
// the lead-in. With the edit ending at 208 and buttons 95 wide, they span 223 to 318. An operator
// ending at 340 pushes the list from 328 to 350; at 200 wide it ends at 550, and the minimum width
// is 555.
void TppInListSearchPanel::Arrange() {
    TppAutoSearchPanel::Arrange();
    // As wide as the longer caption needs, 95 at least.
    const int buttonWidth = std::max({95, NaturalWidth(add_), NaturalWidth(remove_)});
    add_->SetBounds(Right(edit_) + 15, 53, buttonWidth, 25);
    remove_->SetBounds(Right(edit_) + 15, 85, buttonWidth, 25);
    // The box shares the list's width, so a long "show all" caption widens both.
    const int width = std::max(200, NaturalWidth(showAll_));
    list_->SetBounds(std::max(Right(add_) + 10, Right(operator_) + 10), 26, width, 131);
    showAll_->SetBounds(list_->Left(), Bottom(list_) + 5, width, kCheckBoxHeight);
    PlaceBullet(mandatoryBullet_, list_);
    SetMinimumWidth(Right(list_) + 5);
}

int TppInListSearchPanel::GetPanelWidth() const {
    return Right(list_) + 20;
}

bool TppInListSearchPanel::HitTest(int x, int y) const {
    return Contains(edit_, x, y) || Contains(list_, x, y);
}

// The buttons are greyed with the rest but are not among the ValueControls, which keeps them out
// of SetTabOrders.
std::vector<TControl*> TppInListSearchPanel::CriteriaControls() const {
    std::vector<TControl*> controls = TppSimpleSearchPanel::CriteriaControls();
    controls.push_back(add_);
    controls.push_back(remove_);
    return controls;
}

std::vector<TWinControl*> TppInListSearchPanel::ValueControls() const {
    return {edit_, list_};
}

// Invalid text stays in the edit to be corrected. Empty text, or a value already listed, adds no
// row; the edit is just cleared and focused for the next entry.
void TppInListSearchPanel::AddClick() {
    const QString text = edit_->Text().trimmed();
    const QString message = ValidateValue(text, criterion_->DataType());
    if (!message.isEmpty()) {
        ShowError(edit_, message, 8);
        return;
    }
    HideError();
    if (!text.isEmpty()) {
        // Rows hold values in stored form, so the new one is converted before it is compared with
        // them.
        const QString value = StoredValue(text);
        // Compared exactly: "North" and "north" are two values.
        const QStringList present = list_->Items()->ToStringList();
        if (!present.contains(value)) {
            list_->Items()->Add(value);
            list_->SetItemIndex(list_->Items()->Count() - 1);
        }
    }
    edit_->SetText(QString());
    edit_->SetFocus();
}

void TppInListSearchPanel::RemoveClick() {
    const int row = list_->ItemIndex();
    if (row < 0) return;
    list_->Items()->Delete(row);
    if (list_->Items()->Count() > 0)
        list_->SetItemIndex(std::min(row, list_->Items()->Count() - 1));
    list_->SetFocus();
}

bool TppInListSearchPanel::ValidateList() {
    if (criterion_->Mandatory() && list_->Items()->Count() == 0) {
        // The message goes below the list, where "show all" would be; that box is hidden whenever
        // the criterion is mandatory, so the place is free.
        ShowError(list_, ppGetLanguageText(kValueRequired), Bottom(list_) + 3);
        return false;
    }
    HideError();
    return true;
}

// Only the rows count; text still in the entry edit is not part of the expression. Row order is
// kept, and the rows are stored under "show all" as well.
bool TppInListSearchPanel::ValidatePanel() {
    if (!ValidateList()) return false;
    QStringList items;
    for (int i = 0; i < list_->Items()->Count(); ++i)
        items << list_->Items()->Strings(i);
    criterion_->SetSearchExpression(ppJoinSearchValues(items));
    criterion_->SetShowAllValues(ShowAllChecked());
    if (criterion_->Mandatory() && items.isEmpty() && !ShowAllChecked()) return false;
    return true;
}
