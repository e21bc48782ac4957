/*
 * Builds the text search controls on the preview's search panel, turns clicks and Enter into
 * search actions, and reports the search on the status bar. Options go from Settings() into the
 * edit and menu in BeforePreview and come back in ApplySearchOptions. UpdateStatus reads the
 * engine's count and the cursor to set the buttons and the status text. CreateControls has to run
 * before a layout has anything to place, and the layouts in turn attach the right-click menu. The
 * host panel owns the controls, so their pointers may turn null while the pane lives.
 */
#include "report/preview/search/textsearchpreview.h"

#include "platform/graphics/canvas.h"
#include "platform/graphics/graphic.h"
#include "platform/ui/application.h"
#include "platform/ui/buttons.h"
#include "platform/ui/menus.h"
#include "platform/ui/statusbar.h"
#include "platform/ui/stdctrls.h"
#include "report/foundation/language.h"
#include "report/foundation/settings.h"
#include "report/preview/previewicons.h"
#include "report/preview/search/textsearchcustomengine.h"

#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QObject>
#include <QWidget>
#include <algorithm>

RL_DEFINE_CLASS(TppTextSearchPreview) {}

namespace {

enum TSearchPreviewTextID {
    kOf = 16,
    kMore = 1045,
    kDone = 1046,
    kFound = 1048,
    kClearSearch = 1049,
    kSearchCancelled = 1051,
    kEnterText = 1052,
    kFindInReport = 1053,
    kStartOnCurrentPage = 1056,
    kStartOnFirstPage = 1057,
    kFindFirst = 1058,
    kFindLast = 1059,
    kFindNext = 1060,
    kFindPrior = 1061,
    kShowAll = 1062,
    kCaseSensitive = 1063,
    kWholeWord = 1064,
    kFindText = 1072,
};

enum TTag {
    tgEdit = 101,
    tgFirst = 102,
    tgPrior = 103,
    tgNext = 104,
    tgLast = 105,
    tgFind = 106,
    tgDone = 107
};

// The occurrence buttons in their order: tag, hint and search action.
struct TOccurrenceButton {
    int tag;
    int hint;
    int action;
};
// The position matters as well as the tag: entry i describes buttons_[i] and goes with glyphs[i]
// in CreateControls, and UpdateButtons treats the first two as steps back and the last two as
// steps forward.
constexpr TOccurrenceButton kOccurrenceButtons[] = {
    {tgFirst, kFindFirst, TppCustomSearchPreview::saFirst},
    {tgPrior, kFindPrior, TppCustomSearchPreview::saPrior},
    {tgNext, kFindNext, TppCustomSearchPreview::saNext},
    {tgLast, kFindLast, TppCustomSearchPreview::saLast}};

// The menu items' captions, in the menu's order (0: the separator).
constexpr int kOptionTexts[] = {kShowAll, kCaseSensitive,    kWholeWord,
                                0,        kStartOnFirstPage, kStartOnCurrentPage};

constexpr int kButtonMinWidth = 55;
constexpr int kButtonHeight = 23;
// Between First and Prior, Prior and Next, Next and Last.
constexpr int kOccurrenceGaps[] = {7, 10, 7};
// In front of each option in the status text.
constexpr int kOptionIndent = 10;

// Measures on a temporary bitmap's canvas, so no button needs a window yet. The callers add the
// padding.
int CaptionWidth(const QString& caption) {
    TBitmap measure;
    return measure.Canvas()->TextWidth(caption);
}

} // namespace

// Opens the options menu where the panel (or a control on it that leaves the right click
// to it) was right-clicked.
class TppTextSearchPreview::TMenuOpener : public QObject {
public:
    explicit TMenuOpener(TppTextSearchPreview* pane) : pane_(pane) {}

    // Each layout that attaches the menu comes here, so a widget already watched is skipped.
    // watched_ turns null when its widget is destroyed, so a new widget at the same address still
    // gets the filter.
    void Watch(QWidget* widget) {
        if (watched_ == widget) return;
        widget->installEventFilter(this);
        watched_ = widget;
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() != QEvent::ContextMenu) return false;
        TPopupMenu* menu = pane_->OptionsMenu();
        if (!menu || !menu->AutoPopup()) return false;
        const QPoint at = static_cast<QContextMenuEvent*>(event)->globalPos();
        RunGuarded(pane_, [&] {
            menu->SetPopupComponent(pane_->HostControl());
            if (menu->OnPopup) menu->OnPopup(menu);
            menu->Popup(at.x(), at.y());
        });
        return true;
    }

private:
    // Not owned. The pane owns this object and drops it in BeforeDestruction, so the pointer does
    // not outlive the pane.
    TppTextSearchPreview* pane_;
    QPointer<QWidget> watched_;
};

TppTextSearchPreview::TppTextSearchPreview(TComponent* owner) : TppCustomSearchPreview(owner) {}

// Defined here because unique_ptr needs the complete TMenuOpener to delete it, and the header just
// declares that class.
TppTextSearchPreview::~TppTextSearchPreview() = default;

// Dropping the opener first stops right clicks from reaching a pane that is going away. The
// controls are not freed here, as the host owns them; withdrawing the notifications keeps them
// from calling this pane when they go later.
void TppTextSearchPreview::BeforeDestruction() {
    opener_.reset();
    for (TComponent* control : std::initializer_list<TComponent*>{
             edit_, find_, done_, menu_, buttons_[0], buttons_[1], buttons_[2], buttons_[3]})
        if (control) control->RemoveFreeNotification(this);
    inherited::BeforeDestruction();
}

// Called when a component is being freed, which for a control may be well before the pane goes.
// Clearing the matching pointer is what makes the null checks in the other methods work.
void TppTextSearchPreview::Notification(TComponent* component, TOperation operation) {
    inherited::Notification(component, operation);
    if (operation != opRemove) return;
    if (component == edit_) edit_ = nullptr;
    if (component == find_) find_ = nullptr;
    if (component == done_) done_ = nullptr;
    if (component == menu_) menu_ = nullptr;
    for (TSpeedButton*& button : buttons_)
        if (component == button) button = nullptr;
}

// --- controls ------------------------------------------------------------------------------

void TppTextSearchPreview::CreateControls(TWinControl* hostControl) {
    inherited::CreateControls(hostControl);
    if (!hostControl) return;

    // The host is both owner and parent, so the controls are freed with it; FreeNotification tells
    // this pane when that happens.
    edit_ = NewObject<TEdit>(hostControl);
    edit_->SetParent(hostControl);
    edit_->SetTag(tgEdit);
    edit_->SetWidth(115);
    edit_->SetText(Settings()->DefaultString());
    edit_->OnKeyDown = TKeyEvent(this, &TppTextSearchPreview::EditKeyDown);
    edit_->FreeNotification(this);

    const QImage glyphs[] = {TppPreviewIcon::CreateGlyphHandle<TppFirstSearchOccurrenceIcon>(),
                             TppPreviewIcon::CreateGlyphHandle<TppPriorSearchOccurrenceIcon>(),
                             TppPreviewIcon::CreateGlyphHandle<TppNextSearchOccurrenceIcon>(),
                             TppPreviewIcon::CreateGlyphHandle<TppLastSearchOccurrenceIcon>()};
    for (int i = 0; i < 4; ++i) {
        auto* button = NewObject<TSpeedButton>(hostControl);
        button->SetParent(hostControl);
        button->SetBounds(0, 0, 23, 22);
        button->SetTag(kOccurrenceButtons[i].tag);
        button->SetFlat(true);
        button->SetGlyph(glyphs[i]);
        button->SetNumGlyphs(2);
        button->SetEnabled(false);
        button->OnClick = TNotifyEvent(this, &TppTextSearchPreview::OccurrenceButtonClick);
        button->FreeNotification(this);
        buttons_[i] = button;
    }

    find_ = NewObject<TButton>(hostControl);
    find_->SetParent(hostControl);
    find_->SetBounds(0, 0, kButtonMinWidth, kButtonHeight);
    find_->SetTag(tgFind);
    find_->OnClick = TNotifyEvent(this, &TppTextSearchPreview::FindClick);
    find_->FreeNotification(this);

    done_ = NewObject<TButton>(hostControl);
    done_->SetParent(hostControl);
    done_->SetBounds(0, 0, kButtonMinWidth, kButtonHeight);
    done_->SetTag(tgDone);
    done_->SetEnabled(false);
    done_->OnClick = TNotifyEvent(this, &TppTextSearchPreview::DoneClick);
    done_->FreeNotification(this);

    CreateOptionsMenu();
    // Comes last, because it fills the captions and hints of what was built above and ends in
    // UpdateStatus, which needs the step buttons and Done.
    LanguageChanged();
}

void TppTextSearchPreview::CreateOptionsMenu() {
    TWinControl* host = HostControl();
    menu_ = NewObject<TPopupMenu>(host);
    menu_->SetAutoPopup(true);
    menu_->FreeNotification(this);
    // An item's position is its TOption value. An item inserted before the end would shift the
    // meaning of those after it in OptionItem and OptionClick.
    for (int text : kOptionTexts) {
        auto* item = NewObject<TMenuItem>(menu_);
        item->SetCaption(text ? ppGetLanguageText(text) : QStringLiteral("-"));
        if (text) item->OnClick = TNotifyEvent(this, &TppTextSearchPreview::OptionClick);
        menu_->Items()->Add(item);
    }
    SyncOptionsMenu();
}

TMenuItem* TppTextSearchPreview::OptionItem(TOption option) const {
    if (!menu_ || option < 0 || option >= menu_->Items()->Count()) return nullptr;
    return menu_->Items()->Items(option);
}

void TppTextSearchPreview::AttachMenu() {
    TWinControl* host = HostControl();
    // Without an application object or a parent for the host, its widget is not asked for. The
    // controls keep the places just given, and a later layout tries again.
    if (!host || !QCoreApplication::instance() || !host->Parent()) return;
    if (!opener_) opener_ = std::make_unique<TMenuOpener>(this);
    opener_->Watch(host->Widget());
    // No tab stops: the keys stay with the edit or the pages.
    if (edit_) edit_->Widget()->setFocusPolicy(Qt::ClickFocus);
    for (TButton* button : {find_, done_})
        if (button) button->Widget()->setFocusPolicy(Qt::NoFocus);
}

void TppTextSearchPreview::EditKeyDown(TObject* sender, int& key, TShiftState shift) {
    if (key == VK_RETURN) {
        // Zero marks the key as handled, and the return keeps Enter from the handler that gets the
        // other keys.
        key = 0;
        RunGuarded(this, [this] { RunSearchAction(saSearch); });
        return;
    }
    if (EditKeyDownHandler()) EditKeyDownHandler()(sender, key, shift);
}

// --- layouts -------------------------------------------------------------------------------

void TppTextSearchPreview::ArrangeVertical() {
    if (!edit_ || !find_ || !done_) return;
    edit_->SetBounds(5, 5, edit_->Width(), edit_->Height());
    int left = 5;
    const int top = edit_->Top() + edit_->Height() + 2;
    for (int i = 0; i < 4; ++i) {
        TSpeedButton* button = buttons_[i];
        if (!button) continue;
        button->SetBounds(left, top, button->Width(), button->Height());
        // With 23-pixel buttons the left edges fall at 5, 35, 68 and 98, each the previous right
        // edge plus a gap of 7, 10 or 7.
        left = button->Left() + button->Width() + (i < 3 ? kOccurrenceGaps[i] : 0);
    }
    const int rowTop = buttons_[3] ? buttons_[3]->Top() + buttons_[3]->Height() + 2 : top + 24;
    const int findWidth = std::max(CaptionWidth(find_->Caption()) + 10, kButtonMinWidth);
    find_->SetBounds(5, rowTop, findWidth, kButtonHeight);
    // Done is at least as wide as Find. Captions 60 and 40 pixels wide give Find 70, then Done the
    // larger of 50 and 70, so 70 too.
    const int doneWidth = std::max(CaptionWidth(done_->Caption()) + 10, findWidth);
    done_->SetBounds(find_->Left() + find_->Width() + 6, rowTop, doneWidth, kButtonHeight);
    SetPreferredWidth(done_->Left() + done_->Width() + 5);
    AttachMenu();
}

void TppTextSearchPreview::ArrangeHorizontal() {
    if (!edit_ || !find_ || !done_) return;
    int left = 2;
    std::vector<TControl*> row{edit_};
    for (TSpeedButton* button : buttons_)
        if (button) row.push_back(button);
    row.push_back(find_);
    row.push_back(done_);
    for (TControl* control : row) {
        // Sizes stay as they are and the place alone changes. An edit 115 wide puts First at 2 +
        // 115 + 5 = 122; with 23-pixel buttons Prior follows at 150, Next at 178, Last at 206 and
        // Find at 234.
        control->SetBounds(left, 2, control->Width(), control->Height());
        left = control->Left() + control->Width() + 5;
    }
    if (TWinControl* host = HostControl()) host->SetWidth(done_->Left() + done_->Width());
    SetPreferredWidth(done_->Left() + done_->Width());
    AttachMenu();
}

// --- the menu and the buttons --------------------------------------------------------------

void TppTextSearchPreview::SyncOptionsMenu() {
    if (!menu_) return;
    TppTextSearchSettings* settings = Settings();
    // The items are used without a null check, so an override of CreateOptionsMenu has to keep the
    // positions up to opCurrentPage.
    OptionItem(opShowAll)->SetChecked(settings->ShowAll());
    OptionItem(opCaseSensitive)->SetChecked(settings->CaseSensitive());
    OptionItem(opWholeWord)->SetChecked(settings->WholeWord());
    OptionItem(opFirstPage)->SetChecked(!settings->SearchFromCurrentPage());
    OptionItem(opCurrentPage)->SetChecked(settings->SearchFromCurrentPage());
}

void TppTextSearchPreview::OptionClick(TObject* sender) {
    auto* item = dynamic_cast<TMenuItem*>(sender);
    if (!item || !menu_) return;
    const int index = menu_->Items()->IndexOf(item);
    if (index == opFirstPage || index == opCurrentPage) {
        // One of the two is always checked.
        const bool current = index == opCurrentPage ? !item->Checked() : item->Checked();
        // A click on the checked item of the pair moves the check to the other one; a click on the
        // unchecked item selects it. A checked first-page item, clicked, gives current = true; an
        // unchecked one gives false.
        OptionItem(opCurrentPage)->SetChecked(current);
        OptionItem(opFirstPage)->SetChecked(!current);
    } else {
        item->SetChecked(!item->Checked());
    }
    SetCriteriaChanged(true);
    if (find_) find_->SetEnabled(true);
}

void TppTextSearchPreview::ApplySearchOptions() {
    TppTextSearchSettings* settings = Settings();
    if (menu_) {
        settings->SetShowAll(OptionItem(opShowAll)->Checked());
        settings->SetCaseSensitive(OptionItem(opCaseSensitive)->Checked());
        settings->SetWholeWord(OptionItem(opWholeWord)->Checked());
        settings->SetSearchFromCurrentPage(OptionItem(opCurrentPage)->Checked());
    }
    if (edit_) {
        settings->SetDefaultString(edit_->Text());
        // From here on the edit and the search text agree, so NeedsNewSearch no longer sees a
        // changed text and has to be asked before this.
        SetSearchText(edit_->Text());
    }
}

void TppTextSearchPreview::FindClick(TObject*) {
    RunGuarded(this, [this] { RunSearchAction(saSearch); });
}

void TppTextSearchPreview::DoneClick(TObject*) {
    if (!done_) return;
    // One button serves two actions, and its caption tells which. SetBusy and LanguageChanged
    // write it from the same text id, so the comparison still holds after a change of language.
    if (done_->Caption() == ppGetLanguageText(ppTextCancel)) {
        // Another action is refused while the cancel runs.
        TComponentHold hold(this);
        HoldActions();
        RunGuarded(this, [this] { RunSearchAction(saCancel); });
        // The cancel may free this pane. The hold is a local and can still be asked then, while
        // ReleaseActions is a call on the pane and must not run once it is gone.
        if (!hold.Freed()) ReleaseActions();
    } else {
        RunGuarded(this, [this] { RunSearchAction(saClear); });
    }
}

void TppTextSearchPreview::OccurrenceButtonClick(TObject* sender) {
    auto* button = dynamic_cast<TSpeedButton*>(sender);
    if (!button) return;
    for (const TOccurrenceButton& b : kOccurrenceButtons)
        if (b.tag == button->Tag()) RunGuarded(this, [this, &b] { RunSearchAction(b.action); });
}

void TppTextSearchPreview::UpdateButtons() {
    if (!done_ || !buttons_[0] || !buttons_[1] || !buttons_[2] || !buttons_[3]) return;
    TppTextSearchCustomEngine* engine = Engine();
    const int count = engine ? engine->GetOccurrenceCount() : 0;
    bool prior = false;
    bool next = false;
    bool done = false;
    // Show All has no cursor to step, so the step buttons go off and Done depends on whether a
    // search is in force.
    if (Settings()->ShowAll() || !Searching()) {
        done = Searching();
    } else if (count > 0 || SearchRunning()) {
        prior = CurrentOccurrenceNo() > 0;
        // Next and Last stay on at the last known occurrence while pages remain unsearched. With 3
        // found, number 2 (counted from 0) turns them off once all pages are searched; before that
        // a later page may add a fourth.
        next = !(engine && engine->AllPagesSearched() && CurrentOccurrenceNo() == count - 1);
        // Reached when something was found or the search still runs; a finished search without a
        // result leaves Done off.
        done = true;
    }
    buttons_[0]->SetEnabled(prior);
    buttons_[1]->SetEnabled(prior);
    buttons_[2]->SetEnabled(next);
    buttons_[3]->SetEnabled(next);
    done_->SetEnabled(done);
}

void TppTextSearchPreview::SetBusy(bool value) {
    inherited::SetBusy(value);
    if (!done_) return;
    done_->SetCaption(ppGetLanguageText(value ? ppTextCancel : kDone));
    done_->SetHint(ppGetLanguageText(value ? ppTextCancel : kClearSearch));
}

// --- status --------------------------------------------------------------------------------

QString TppTextSearchPreview::OccurrenceText() const {
    // Tested before Searching(), so a cancelled search is reported even when no search is in force
    // any more.
    if (Cancelled()) return ppGetLanguageText(kSearchCancelled);
    if (!Searching()) return {};
    TppTextSearchCustomEngine* engine = Engine();
    const int count = engine ? engine->GetOccurrenceCount() : 0;
    QString text = ppGetLanguageText(kFound) + QLatin1Char(' ');
    // Show All gives just the count. Otherwise the cursor's number, which starts at 0, is shown
    // plus one: number 0 with 12 found appears as 1 and 12.
    if (Settings()->ShowAll())
        text += QString::number(count);
    else
        text += QString::number(CurrentOccurrenceNo() + 1) + QLatin1Char(' ') +
                ppGetLanguageText(kOf) + QLatin1Char(' ') + QString::number(count);
    // Marks the count as one that may still grow. The text is joined on without a space.
    if (engine && !engine->AllPagesSearched()) text += ppGetLanguageText(kMore);
    return text;
}

// Reads the settings and not the menu, so a check changed since the last ApplySearchOptions does
// not show yet. The starting page is not listed.
QString TppTextSearchPreview::OptionsText() const {
    if (!Searching() || Cancelled()) return {};
    const QString indent(kOptionIndent, QLatin1Char(' '));
    TppTextSearchSettings* settings = Settings();
    QString text;
    if (settings->ShowAll()) text += indent + ppGetLanguageText(kShowAll);
    if (settings->CaseSensitive()) text += indent + ppGetLanguageText(kCaseSensitive);
    if (settings->WholeWord()) text += indent + ppGetLanguageText(kWholeWord);
    return text;
}

void TppTextSearchPreview::WriteStatusText() {
    TStatusBar* bar = StatusBar();
    if (!bar || bar->SimplePanel()) return;
    TStatusPanels& panels = bar->Panels();
    while (panels.Count() < 2)
        panels.Add();
    panels.SetWidth(0, 275);
    QString text = OccurrenceText();
    // An override may change the occurrence text here; the options are added afterwards and stay
    // out of its reach.
    AdjustStatusText(text);
    panels.SetText(1, text + OptionsText());
}

void TppTextSearchPreview::UpdateStatus() {
    inherited::UpdateStatus();
    UpdateButtons();
    WriteStatusText();
}

void TppTextSearchPreview::StatusChange() {
    inherited::StatusChange();
    if (PaneVisible()) WriteStatusText();
}

// --- the preview's calls -------------------------------------------------------------------

void TppTextSearchPreview::BeforePreview() {
    inherited::BeforePreview();
    if (edit_) edit_->SetText(Settings()->DefaultString());
    SyncOptionsMenu();
}

void TppTextSearchPreview::AfterPreview() {
    inherited::AfterPreview();
    if (done_) done_->SetEnabled(false);
    // Has to come before UpdateStatus, because the buttons and the status text depend on the Show
    // All setting stored here.
    ApplySearchOptions();
    UpdateStatus();
}

void TppTextSearchPreview::ClearSearch() {
    inherited::ClearSearch();
    if (done_) done_->SetEnabled(false);
}

void TppTextSearchPreview::HandleSearchError(const ESearchError& error) {
    inherited::HandleSearchError(error);
    // Handling the error may have ended the pane, so Gone() is asked before the edit is touched.
    // The edit then goes back to the text of the search.
    if (!Gone() && edit_) edit_->SetText(SearchText());
}

void TppTextSearchPreview::ResetPane() {
    inherited::ResetPane();
    if (edit_) edit_->SetEnabled(true);
    if (find_) find_->SetEnabled(true);
}

bool TppTextSearchPreview::NeedsNewSearch() {
    return inherited::NeedsNewSearch() || (edit_ && edit_->Text() != SearchText());
}

void TppTextSearchPreview::LanguageChanged() {
    if (edit_) edit_->SetHint(ppGetLanguageText(kEnterText));
    for (int i = 0; i < 4; ++i)
        if (buttons_[i]) buttons_[i]->SetHint(ppGetLanguageText(kOccurrenceButtons[i].hint));
    if (find_) {
        find_->SetHint(ppGetLanguageText(kFindInReport));
        find_->SetCaption(ppGetLanguageText(kFindText));
    }
    if (done_) {
        // A change of language during a search has to keep Cancel on the button, or DoneClick
        // would clear the search instead of cancelling it.
        done_->SetHint(ppGetLanguageText(Busy() ? ppTextCancel : kClearSearch));
        done_->SetCaption(ppGetLanguageText(Busy() ? ppTextCancel : kDone));
    }
    // opCount equals the length of kOptionTexts. The separator's zero is skipped, so its dash
    // stays.
    for (int i = 0; i < opCount; ++i)
        if (kOptionTexts[i])
            if (TMenuItem* item = OptionItem(static_cast<TOption>(i)))
                item->SetCaption(ppGetLanguageText(kOptionTexts[i]));
    UpdateStatus();
}
