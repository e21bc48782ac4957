/*
 * Shows the report's text search settings for editing and hands them back when the dialog closes
 * with OK. The constructor builds and captions the controls; ReportAssigned then picks up the
 * producer's settings and fills in the controls and the window's place. OK and Cancel just record
 * the choice in commit_ and set the modal result, and DoClose does the saving: first the place to
 * the settings storage, then the values to the report. The enabled_ flag, not its check box, holds
 * the main switch, so the two must be kept in step.
 */
#include "report/preview/search/textsearchsettingsdialog.h"

#include "platform/ui/buttons.h"
#include "platform/ui/extctrls.h"
#include "platform/ui/graphiccontrols.h"
#include "platform/ui/stdctrls.h"
#include "report/foundation/dialogforms.h"
#include "report/foundation/inistorage.h"
#include "report/foundation/language.h"
#include "report/foundation/settings.h"
#include "report/model/producer/producer.h"
#include "report/ui/formplacement.h"

#include <QScopeGuard>
#include <QWidget>
#include <algorithm>
#include <initializer_list>

RL_DEFINE_CLASS(TppTextSearchSettingsDialog) {}

namespace {

// LoadSettings and SavePosition share this section; a different name in one of them would lose the
// stored place.
const QString kTextSearchSettingsSection = QStringLiteral("TextSearchSettingsDialog");

} // namespace

TppTextSearchSettingsDialog::TppTextSearchSettingsDialog(TComponent* owner) : TppForm(owner) {
    SetLeft(837);
    SetTop(296);
    // The height is fixed; the width may go from 235 to 436.
    SetConstraints(
        {ScaleToScreen(235), ScaleToScreen(327), ScaleToScreen(436), ScaleToScreen(327)});
    SetWidth(ScaleToScreen(265));
    SetHeight(ScaleToScreen(327));
    SetCaption(QStringLiteral("Text Search Settings"));
    // Sizeable, yet a dialog: a close button only.
    SetBorderIcons({biSystemMenu});
    // The controls come first, as LanguageChanged uses them without null checks.
    BuildControls();
    LanguageChanged();
}

TppTextSearchSettingsDialog::~TppTextSearchSettingsDialog() = default;

void TppTextSearchSettingsDialog::BuildControls() {
    // The form's client area as the parent of the controls.
    auto* client = NewObject<TPanel>(this);
    client->SetName(QStringLiteral("pnlClient"));
    client->SetBevelOuter(bvNone);
    client->SetParentForm(this);
    client->SetAlign(alClient);
    TWinControl* const parent = client;
    bevel_ = NewObject<TBevel>(this);
    bevel_->SetName(QStringLiteral("Bevel1"));
    bevel_->SetStyle(bsRaised);
    bevel_->SetParent(parent);
    bevel_->SetBounds(0, 18, 257, 232);
    bevel_->SetAnchors({akLeft, akTop, akRight});
    cbxEnabled_ = ppPlaceControl<TCheckBox>(this, parent, "cbxEnabled", 8, 10, 65, 17);
    // Checked before OnClick is assigned, so the handler below cannot run and toggle the flag.
    cbxEnabled_->SetChecked(true);
    cbxShowAll_ = ppPlaceControl<TCheckBox>(this, parent, "cbxShowAll", 24, 38, 201, 17);
    cbxCaseSensitive_ =
        ppPlaceControl<TCheckBox>(this, parent, "cbxCaseSensitive", 24, 56, 201, 17);
    cbxWholeWord_ = ppPlaceControl<TCheckBox>(this, parent, "cbxWholeWord", 24, 75, 201, 17);
    // The two choices of the starting page in a captioned box.
    rdgStartingPage_ = ppPlaceControl<TPanel>(this, parent, "rdgStartingPage", 22, 98, 211, 65);
    lblStartingPage_ =
        ppPlaceControl<TLabel>(this, rdgStartingPage_, "lblStartingPage", 6, 2, 199, 13);
    rbFirstPage_ =
        ppPlaceControl<TRadioButton>(this, rdgStartingPage_, "rbFirstPage", 8, 20, 195, 17);
    rbCurrentPage_ =
        ppPlaceControl<TRadioButton>(this, rdgStartingPage_, "rbCurrentPage", 8, 40, 195, 17);
    rbFirstPage_->SetChecked(true);
    cbxShowSearchToolbar_ =
        ppPlaceControl<TCheckBox>(this, parent, "cbxShowSearchToolbar", 24, 175, 209, 17);
    lblSearchString_ = ppPlaceControl<TLabel>(this, parent, "lblSearchString", 24, 207, 101, 13);
    edtSearchString_ = ppPlaceControl<TEdit>(this, parent, "edtSearchString", 24, 223, 224, 21);
    btnOK_ = ppPlaceControl<TButton>(this, parent, "btnOK", 96, 270, 75, 25);
    btnCancel_ = ppPlaceControl<TButton>(this, parent, "btnCancel", 174, 270, 75, 25);
    for (TButton* button : {btnOK_, btnCancel_})
        button->SetAnchors({akRight, akBottom});

    cbxEnabled_->OnClick = TNotifyEvent::FromFunction([this](TObject*) {
        // Toggles the flag without reading the box, so both must start out equal; ReportAssigned
        // sees to that.
        enabled_ = !enabled_;
        EnableControls(enabled_);
    });
    btnOK_->OnClick = TNotifyEvent::FromFunction([this](TObject*) {
        commit_ = true;
        SetModalResult(mrOk);
    });
    btnCancel_->OnClick = TNotifyEvent::FromFunction([this](TObject*) {
        commit_ = false;
        SetModalResult(mrCancel);
    });
}

void TppTextSearchSettingsDialog::LanguageChanged() {
    SetCaption(ppGetLanguageText(1150));
    btnOK_->SetCaption(ppGetLanguageText(17));
    btnCancel_->SetCaption(ppGetLanguageText(5));
    cbxShowSearchToolbar_->SetCaption(ppGetLanguageText(1067));
    lblStartingPage_->SetCaption(ppGetLanguageText(1065));
    lblSearchString_->SetCaption(ppGetLanguageText(1068));
    cbxCaseSensitive_->SetCaption(ppGetLanguageText(1063));
    cbxShowAll_->SetCaption(ppGetLanguageText(1062));
    cbxEnabled_->SetCaption(ppGetLanguageText(1066));
    cbxWholeWord_->SetCaption(ppGetLanguageText(1064));
    rbFirstPage_->SetCaption(ppGetLanguageText(1057));
    rbCurrentPage_->SetCaption(ppGetLanguageText(1056));
    // Wide enough for the caption of any language, within the box that holds it.
    for (TWinControl* box : std::initializer_list<TWinControl*>{
             cbxEnabled_, cbxShowAll_, cbxCaseSensitive_, cbxWholeWord_, rbFirstPage_,
             rbCurrentPage_, cbxShowSearchToolbar_}) {
        // The room ends 2 pixels short of the parent's right edge. For rbFirstPage_, at 8 in a box
        // 211 wide, it is 201: a caption needing 230 gets 201, and one needing 120 keeps the width
        // of 195.
        const int room = box->Parent() ? box->Parent()->Width() - box->Left() - 2 : box->Width();
        box->SetWidth(std::max(box->Width(), std::min(room, box->Widget()->sizeHint().width())));
    }
    // Until a report's settings are known the edit shows a text of the language; afterwards the
    // report's or the user's text must not be overwritten.
    if (!settings_) edtSearchString_->SetText(ppGetLanguageText(1069));
}

void TppTextSearchSettingsDialog::ReportAssigned() {
    auto* producer = dynamic_cast<TppProducer*>(Report());
    // Without a producer or its settings the controls keep the state they have.
    if (!producer || !producer->TextSearchSettings()) return;
    settings_ = producer->TextSearchSettings();
    commit_ = false;
    enabled_ = settings_->Enabled();
    // The click handler toggles the flag: it must not run while the box is set here.
    const TNotifyEvent click = cbxEnabled_->OnClick;
    cbxEnabled_->OnClick = TNotifyEvent();
    cbxEnabled_->SetChecked(enabled_);
    cbxEnabled_->OnClick = click;
    EnableControls(enabled_);
    LoadSettings();
}

void TppTextSearchSettingsDialog::LoadSettings() {
    int left = 0;
    int top = 0;
    // The centred position, with the current size, is the rectangle that ppReadPlace gets to start
    // from.
    GetCenteredPosition(left, top);
    TppIniStorage* storage = TppIniStoragePlugIn::CreateInstance();
    auto release = qScopeGuard([storage] {
        // The storage may be null; the guard frees it however the method is left.
        if (storage) storage->Free();
    });
    // The constraints keep the height and the width's range.
    const QRect bounds =
        ppReadPlace(storage, kTextSearchSettingsSection, TppPlaceKeys(),
                    QRect(left, top, Width(), Height()), Constraints(), ScreenScale())
            .Bounds;
    SetLeft(bounds.x());
    SetTop(bounds.y());
    SetWidth(bounds.width());
    SetHeight(bounds.height());
    // Keeps the form at the Left and Top just set instead of having it placed anew when shown.
    SetPosition(poDesigned);
    ShowSettings();
    // ShowSettings has read enabled_ again, so the controls are made to follow it.
    EnableControls(enabled_);
}

// Reads Enabled into the flag alone. The box is left to ReportAssigned, which has to detach the
// click handler first.
void TppTextSearchSettingsDialog::ShowSettings() {
    edtSearchString_->SetText(settings_->DefaultString());
    cbxCaseSensitive_->SetChecked(settings_->CaseSensitive());
    enabled_ = settings_->Enabled();
    cbxShowAll_->SetChecked(settings_->ShowAll());
    cbxWholeWord_->SetChecked(settings_->WholeWord());
    cbxShowSearchToolbar_->SetChecked(settings_->Visible());
    if (settings_->SearchFromCurrentPage())
        rbCurrentPage_->SetChecked(true);
    else
        rbFirstPage_->SetChecked(true);
}

// The Enabled box, OK and Cancel are not in the list, so the user can switch the search back on
// and still close the dialog.
void TppTextSearchSettingsDialog::EnableControls(bool enabled) {
    for (TControl* c : std::initializer_list<TControl*>{
             edtSearchString_, cbxCaseSensitive_, cbxShowAll_, cbxWholeWord_, cbxShowSearchToolbar_,
             rdgStartingPage_, rbFirstPage_, rbCurrentPage_, lblStartingPage_, lblSearchString_})
        c->SetEnabled(enabled);
}

void TppTextSearchSettingsDialog::SavePosition() {
    TppIniStorage* storage = TppIniStoragePlugIn::CreateInstance();
    if (!storage) return;
    auto release = qScopeGuard([storage] { storage->Free(); });
    // The screen scale goes along with the bounds, as LoadSettings passes it too when it reads
    // them back.
    ppWritePlace(storage, kTextSearchSettingsSection, TppPlaceKeys(),
                 QRect(Left(), Top(), Width(), Height()), ScreenScale());
}

void TppTextSearchSettingsDialog::CommitSettings() {
    auto* producer = dynamic_cast<TppProducer*>(Report());
    if (!settings_ || !producer) return;
    // Edited on a copy, so that the report takes the values through its own setter.
    TOwned<TppTextSearchSettings> edited(NewObject<TppTextSearchSettings>(nullptr));
    // Takes over the present values first, so that a setting without a control here is carried
    // along.
    edited->Assign(settings_);
    edited->SetDefaultString(edtSearchString_->Text());
    edited->SetCaseSensitive(cbxCaseSensitive_->Checked());
    edited->SetEnabled(enabled_);
    // Switched off whatever it was before; the dialog has no control for it.
    edited->SetSearchWhenPreview(false);
    edited->SetShowAll(cbxShowAll_->Checked());
    edited->SetWholeWord(cbxWholeWord_->Checked());
    edited->SetVisible(cbxShowSearchToolbar_->Checked());
    edited->SetSearchFromCurrentPage(rbCurrentPage_->Checked());
    producer->SetTextSearchSettings(edited.get());
}

void TppTextSearchSettingsDialog::DoClose(TCloseAction& action) {
    inherited::DoClose(action);
    // caNone means that the close was refused, so nothing is saved yet. closed_ keeps a second
    // call from saving twice.
    if (action == caNone || closed_) return;
    closed_ = true;
    // The settings go to the report even when the settings file cannot be written.
    auto commit = qScopeGuard([this] {
        // Runs as DoClose is left, after the attempt to write the place; after Cancel it does
        // nothing.
        if (commit_) CommitSettings();
    });
    // The place is saved after Cancel as well, since commit_ concerns the report's values alone. A
    // dialog that got no settings saves no place.
    if (settings_) ppWriteSettings([this] { SavePosition(); });
}

void ppTextSearchSettingsDialogStartup() {
    // The form is registered under the custom class, so code can ask for that class without
    // knowing this one.
    ppRegisterDialogForm(TppCustomTextSearchSettingsDialog::StaticClass(),
                         TppTextSearchSettingsDialog::StaticClass());
}

// Has to name the same class as the startup call, as that is the key.
void ppTextSearchSettingsDialogShutdown() {
    ppUnRegisterDialogForm(TppCustomTextSearchSettingsDialog::StaticClass());
}
