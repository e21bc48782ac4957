/*
 * Builds the report preview around a page viewer: a toolbar, a left pane with the outline and the
 * search panel, and a splitter. Toolbar clicks go through ButtonClick to RunPreviewAction, while
 * keys and the wheel on the viewer's widgets pass through TInput to EditKeyDown and MouseWheel.
 * BeforePreview resets the buttons and decides from the report's properties whether an outline
 * shows; PageChanged then brings fields, buttons and outline in line with the current page. The
 * outline and the search panel share the left pane, and SearchPaneVisibilityChanged shows it while
 * either needs it. The constructor's order matters, as later parts are placed in or measured from
 * earlier ones.
 */
#include "report/preview/preview.h"

#include "platform/core/format.h"
#include "platform/graphics/canvas.h"
#include "platform/graphics/graphic.h"
#include "platform/ui/application.h"
#include "platform/ui/buttons.h"
#include "platform/ui/extctrls.h"
#include "platform/ui/splitter.h"
#include "platform/ui/statusbar.h"
#include "report/foundation/language.h"
#include "report/foundation/rtti.h"
#include "report/foundation/settings.h"
#include "report/model/pages/page.h"
#include "report/model/producer/producer.h"
#include "report/preview/customsearchpreview.h"
#include "report/preview/previewicons.h"
#include "report/preview/previewoutline.h"
#include "report/preview/scrollbox.h"
#include "report/preview/viewer.h"

#include <QAbstractScrollArea>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QWheelEvent>

RL_DEFINE_CLASS(TppPreview) {}
RL_DEFINE_CLASS(TppPreviewEdit) {}

namespace {

enum TPreviewTextID {
    kText100Percent = 1,
    kClose = 6,
    kFirstPage = 13,
    kLastPage = 14,
    kNextPage = 15,
    kPrint = 22,
    kPriorPage = 29,
    kWholePage = 30,
    kPageWidth = 31,
    kSearchData = 1021,
    kShowFindText = 1054,
    kHideFindText = 1055,
};

// The values serve as button tags, as indexes into buttons_ and as the action numbers given to
// RunPreviewAction, so their order is fixed. aCancel is 10, one past the last tool button.
enum TAction {
    aPrint,
    aAutoSearch,
    aTextSearch,
    aWholePage,
    aPageWidth,
    a100Percent,
    aFirst,
    aPrior,
    aNext,
    aLast,
    aCancel
};

// In the order of aWholePage, aPageWidth and a100Percent, because UpdateZoomButtons pairs entry i
// with button aWholePage + i.
constexpr TppZoomSettingType kZoomOfButton[] = {zsWholePage, zsPageWidth, zs100Percent};

// The outline decision: no outline properties, outline off, outline on.
enum {
    kNoOutline = -1,
    kOutlineOff = 0,
    kOutlineOn = 1
};

// Reads a property by its name, so the preview needs no knowledge of the report's class. A class
// without its own registered RTTI falls back to the base one; false means a null object or no such
// property.
bool PropValue(TObject* obj, const QString& name, TraValue& value) {
    if (!obj) return false;
    const TraRTTI* rtti = TraRTTIClassRegistry::GetRTTIClass(obj->ClassType());
    if (!rtti) rtti = TraRTTI::Class();
    return rtti->GetPropValue(obj, name, value);
}

bool BoolProp(TObject* obj, const QString& name, bool fallback) {
    TraValue value;
    // The fallback serves for a missing property and equally for one that does not hold a bool.
    if (!PropValue(obj, name, value)) return fallback;
    if (const bool* b = std::get_if<bool>(&value)) return *b;
    return fallback;
}

} // namespace

// Keys and the wheel of the viewer's widgets.
class TppPreview::TInput : public QObject {
public:
    explicit TInput(TppPreview* preview) : preview_(preview) {}

    void Watch(QWidget* widget) {
        // AttachInput runs again with each preview and focus change; a widget already listed is
        // passed over so that the list does not grow.
        for (const auto& w : watched_)
            if (w == widget) return;
        widget->installEventFilter(this);
        watched_.push_back(widget);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::KeyPress) {
            auto* key = static_cast<QKeyEvent*>(event);
            const int vk = VirtualKeyOf(key->key());
            // A key without a virtual key code stays with the widget; one that has a code is
            // consumed, whatever EditKeyDown makes of it.
            if (vk == 0) return false;
            RunGuarded(preview_, [&] { preview_->EditKeyDown(vk, ShiftStateOf(*key)); });
            return true;
        }
        if (event->type() == QEvent::Wheel) {
            const int delta = static_cast<QWheelEvent*>(event)->angleDelta().y();
            RunGuarded(preview_, [&] { preview_->MouseWheel(delta); });
            return true;
        }
        return false;
    }

private:
    TppPreview* preview_;
    std::vector<QPointer<QWidget>> watched_;
};

// --- construction ------------------------------------------------------------------------------

TppPreview::TppPreview(TComponent* owner) : TppCustomPreview(owner) {
    // Asks for the event that the outline sends when it is shown or hidden; EventNotify handles
    // it.
    EventMask().set(ppevOutlineVisibleChange);
    input_ = std::make_unique<TInput>(this);
    // The panels come first: the tool buttons are placed on buttonPanel_ and the outline in
    // leftPane_.
    CreatePanels();
    CreateToolButtons();
    CreateOutlineViewer();
    splitter_ = NewObject<TSplitter>(this);
    splitter_->SetParent(ParentControl());
    // Left-aligned controls are ordered by their left edges, so this puts the splitter to the
    // right of the pane.
    splitter_->SetLeft(outline_->OutlineControl()->Width());
    splitter_->SetAlign(alLeft);
    splitter_->SetMinSize(outline_->OutlineControl()->Width());
    // The viewer follows the left pane and the splitter.
    Viewer()->SetAlign(alNone);
    // Setting the same alignment again might change nothing, hence the step through alNone above,
    // which makes the viewer line up behind the controls created since.
    Viewer()->SetAlign(alClient);
    Viewer()->ScreenDevice()->SetActive(false);
    // Needs the buttons, the cancel button and the outline, all of which it captions, so it cannot
    // run earlier.
    LanguageChanged();
    // The outline is off at this point, so the left pane and the splitter disappear unless a
    // search pane already claims the space.
    SearchPaneVisibilityChanged();
}

TppPreview::~TppPreview() = default;

void TppPreview::BeforeDestruction() {
    // Done while the outline still exists; Notification may already have cleared outline_ if the
    // control went first.
    if (outline_ && outline_->WalkieTalkie()) outline_->WalkieTalkie()->RemoveEventSubscriber(this);
    if (outlineComponent_) outlineComponent_->RemoveFreeNotification(this);
    // Destroying the filter object detaches it from the watched widgets, so no key or wheel event
    // reaches a preview that is being taken apart.
    input_.reset();
    inherited::BeforeDestruction();
}

void TppPreview::Notification(TComponent* component, TOperation operation) {
    inherited::Notification(component, operation);
    if (operation != opRemove) return;
    // The interface pointer is of no use without its control, so both are cleared together; the
    // methods that can run during teardown test for null.
    if (component == outlineComponent_) {
        outlineComponent_ = nullptr;
        outline_ = nullptr;
    }
    if (component == toolbarPanel_) toolbarPanel_ = nullptr;
    if (component == leftPane_) leftPane_ = nullptr;
    if (component == searchPanel_) searchPanel_ = nullptr;
}

void TppPreview::CreatePanels() {
    TWinControl* parent = ParentControl();
    toolbarPanel_ = NewObject<TPanel>(this);
    toolbarPanel_->SetParent(parent);
    toolbarPanel_->SetAlign(alTop);
    toolbarPanel_->SetHeight(26);
    toolbarPanel_->SetBevelOuter(bvNone);
    toolbarPanel_->SetColor(clBtnFace);
    toolbarPanel_->SetParentBackground(Viewer()->DesignerMode());
    toolbarPanel_->FreeNotification(this);

    buttonPanel_ = NewObject<TPanel>(this);
    buttonPanel_->SetParent(toolbarPanel_);
    buttonPanel_->SetBounds(0, 0, 550, 26);
    buttonPanel_->SetBevelOuter(bvNone);
    buttonPanel_->SetColor(clBtnFace);
    buttonPanel_->SetParentBackground(false);

    leftPane_ = NewObject<TPanel>(this);
    leftPane_->SetParent(parent);
    leftPane_->SetAlign(alLeft);
    leftPane_->SetWidth(125);
    leftPane_->SetBevelOuter(bvNone);
    leftPane_->SetColor(clBtnFace);
    leftPane_->SetParentBackground(false);
    leftPane_->FreeNotification(this);
    // Lets PlaceSearchPanel replace the width of 125 by the search pane's preferred width the
    // first time it runs.
    leftPaneSized_ = false;

    // Created without a parent and therefore not shown; PlaceSearchPanel moves it into the left
    // pane once there is a search pane.
    searchPanel_ = NewObject<TPanel>(this);
    searchPanel_->SetBevelInner(bvNone);
    searchPanel_->SetBevelOuter(bvNone);
    searchPanel_->SetColor(clBtnFace);
    searchPanel_->SetParentBackground(false);
    searchPanel_->FreeNotification(this);
}

TSpeedButton* TppPreview::NewToolButton(int tag, const QImage& glyph, int left, int numGlyphs) {
    auto* button = NewObject<TSpeedButton>(this);
    button->SetParent(buttonPanel_);
    button->SetBounds(left, 2, 23, 22);
    // The tag is both what ButtonClick reads as the action and the button's place in buttons_, so
    // it must be one of the tool button values of TAction.
    button->SetTag(tag);
    button->SetFlat(true);
    button->SetGlyph(glyph);
    button->SetNumGlyphs(numGlyphs);
    button->OnClick = TNotifyEvent(this, &TppPreview::ButtonClick);
    buttons_[tag] = button;
    return button;
}

TppPreviewEdit* TppPreview::NewField(int left, bool zoom) {
    auto* field = NewObject<TppPreviewEdit>(this);
    field->SetParent(buttonPanel_);
    field->SetBounds(left, 2, 37, 22);
    // Must be set before the field's widget is made, since CreateWidget picks the input pattern
    // from it.
    field->SetPercent(zoom);
    field->OnEnter =
        zoom ? TNotifyEvent::FromFunction([this](TObject*) { ZoomEditKeyPress(); }, this)
             : TNotifyEvent::FromFunction([this](TObject*) { PageEditKeyPress(); }, this);
    field->OnKeyDown = TKeyEvent::FromFunction(
        [this](TObject*, int& key, TShiftState shift) { EditKeyDown(key, shift); }, this);
    return field;
}

void TppPreview::CreateToolButtons() {
    // Positions build on one another: print at 2, the automatic search at 2 + 2 * 23 = 48, and the
    // zoom buttons from 48 + 3 * 23 = 117. Moving one button shifts those computed from it.
    TSpeedButton* print =
        NewToolButton(aPrint, TppPreviewIcon::CreateGlyphHandle<TppPrinterIcon>(), 2, 1);
    TSpeedButton* autoSearch =
        NewToolButton(aAutoSearch, TppPreviewIcon::CreateGlyphHandle<TppAutoSearchIcon>(),
                      print->Left() + 2 * print->Width(), 1);
    // Hidden until UpdateSearchButtons finds a report that wants its search dialog shown.
    autoSearch->Hide();
    TSpeedButton* textSearch =
        NewToolButton(aTextSearch, TppPreviewIcon::CreateGlyphHandle<TppTextSearchIcon>(), 77, 2);
    // A group of its own that may be all up turns the button into a switch that stays down while
    // the search pane shows.
    textSearch->SetGroupIndex(2);
    textSearch->SetAllowAllUp(true);
    textSearch->SetEnabled(true);
    textSearch->SetHint(ppGetLanguageText(kShowFindText));

    TSpeedButton* whole =
        NewToolButton(aWholePage, TppPreviewIcon::CreateGlyphHandle<TppZoomWholePageIcon>(),
                      autoSearch->Left() + 3 * autoSearch->Width(), 1);
    TSpeedButton* width =
        NewToolButton(aPageWidth, TppPreviewIcon::CreateGlyphHandle<TppZoomPageWidthIcon>(),
                      whole->Left() + whole->Width(), 1);
    TSpeedButton* hundred =
        NewToolButton(a100Percent, TppPreviewIcon::CreateGlyphHandle<TppZoom100PercentIcon>(),
                      width->Left() + width->Width(), 1);
    // One group with exactly one button down; UpdateZoomButtons lifts that rule for a moment when
    // a percentage applies.
    for (TSpeedButton* zoom : {whole, width, hundred}) {
        zoom->SetGroupIndex(1);
        zoom->SetAllowAllUp(false);
    }
    whole->SetDown(true);

    // The last zoom button starts at 163, so the field lies at 163 + 23 + 5 = 191 and ends at 228.
    zoomField_ = NewField(hundred->Left() + hundred->Width() + 5, true);
    // First sits one button's width after the zoom field.
    TSpeedButton* first = NewToolButton(aFirst, TppPreviewIcon::CreateGlyphHandle<TppFirstIcon>(),
                                        zoomField_->Left() + zoomField_->Width() + 23, 2);
    TSpeedButton* prior = NewToolButton(aPrior, TppPreviewIcon::CreateGlyphHandle<TppPriorIcon>(),
                                        first->Left() + first->Width(), 2);
    pageField_ = NewField(prior->Left() + prior->Width() + 8, false);
    TSpeedButton* next = NewToolButton(aNext, TppPreviewIcon::CreateGlyphHandle<TppNextIcon>(),
                                       pageField_->Left() + pageField_->Width() + 8, 2);
    TSpeedButton* last = NewToolButton(aLast, TppPreviewIcon::CreateGlyphHandle<TppLastIcon>(),
                                       next->Left() + next->Width(), 2);

    cancelButton_ = NewObject<TButton>(this);
    cancelButton_->SetParent(buttonPanel_);
    // The last page button is at 373, which puts this one at 373 + 3 * 23 = 442. LanguageChanged
    // later fits its width to the caption.
    cancelButton_->SetBounds(last->Left() + 3 * last->Width(), 0, 54, 25);
    cancelButton_->SetTag(aCancel);
    cancelButton_->SetCaption(ppGetLanguageText(ppTextCancel));
    cancelButton_->OnClick = TNotifyEvent(this, &TppPreview::ButtonClick);
}

void TppPreview::CreateOutlineViewer() {
    outline_ = ppCreatePreviewOutline(leftPane_, leftPane_);
    outlineComponent_ = outline_->OutlineControl();
    outlineComponent_->FreeNotification(this);
    outline_->OutlineControl()->SetAlign(alClient);
    outline_->SetViewer(Viewer());
    // Hidden before the preview subscribes: the event would lead through EventNotify to
    // SearchPaneVisibilityChanged, which uses the splitter, and that is created only afterwards.
    outline_->SetShowOutline(false);
    outline_->WalkieTalkie()->AddEventSubscriber(this);
}

TSpeedButton* TppPreview::ToolButton(int action) const {
    // Gives null for aCancel, which is 10 and not among the tool buttons, and for numbers out of
    // range.
    return action >= 0 && action < 10 ? buttons_[action] : nullptr;
}

// --- input -------------------------------------------------------------------------------------

void TppPreview::AttachInput() {
    TppViewer* viewer = Viewer();
    // Without an application object no widget can be made, so a preview built without one does no
    // input set-up.
    if (!viewer || !input_ || !QCoreApplication::instance()) return;
    QWidget* widget = viewer->Widget();
    widget->setFocusPolicy(Qt::StrongFocus);
    // The keyboard stays with the pages.
    if (cancelButton_) cancelButton_->Widget()->setFocusPolicy(Qt::NoFocus);
    input_->Watch(widget);
    if (TppScrollBox* box = viewer->ScrollBox()) {
        auto* area = static_cast<QAbstractScrollArea*>(box->Widget());
        // The scroll area must not take the focus from the viewer's widget when clicked. Its
        // viewport is watched all the same, because the wheel events arrive there.
        area->setFocusPolicy(Qt::NoFocus);
        input_->Watch(area->viewport());
    }
}

void TppPreview::FocusHiddenEdit() {
    if (!Viewer() || !QCoreApplication::instance()) return;
    // Ensures that the widget exists, accepts the focus and is watched before the focus is given
    // to it.
    AttachInput();
    Viewer()->Widget()->setFocus(Qt::OtherFocusReason);
}

void TppPreview::ButtonClick(TObject* sender) {
    auto* component = dynamic_cast<TComponent*>(sender);
    if (!component) return;
    int action = static_cast<int>(component->Tag());
    // Cancel/Close closes when nothing runs.
    if (action == aCancel && !Busy()) action = 11;
    RunPreviewAction(action);
    // The click may have taken the keyboard away from the pages; this returns it, so that the
    // preview's keys go on working.
    FocusHiddenEdit();
}

void TppPreview::EditKeyDown(int key, TShiftState shift) {
    KeyDown(key, shift);
}

void TppPreview::MouseWheel(int wheelDelta) {
    TppScrollBox* box = Viewer() ? Viewer()->ScrollBox() : nullptr;
    if (!box) return;
    // A usual wheel step of 120 moves the position by 120 / 5 = 24: towards the top for a positive
    // delta, towards the end for a negative one.
    box->ScrollTo(box->HorzPosition(), box->VertPosition() - wheelDelta / 5);
}

void TppPreview::PageEditKeyPress() {
    // An empty field is a conversion error, shown to the user.
    GotoPage(StrToInt(pageField_->Digits()));
    FocusHiddenEdit();
}

void TppPreview::ZoomEditKeyPress() {
    // An empty field counts as 100, unlike the page field; "75 %" gives 75, as Digits drops the
    // rest.
    SetZoomPercentage(StrToIntDef(zoomField_->Digits(), 100));
    FocusHiddenEdit();
}

// --- previews ----------------------------------------------------------------------------------

void TppPreview::BeforePreview() {
    // Holds RefitZoom back while the panes are rearranged below; the guard resets the flag even
    // when something throws.
    inBeforePreview_ = true;
    const auto done = qScopeGuard([this] { inBeforePreview_ = false; });
    // Asked before the inherited call, which may bring in the search pane. Only a pane that is new
    // gets its key handler and controls, so they are not made twice.
    const bool hadPane = SearchPreview() != nullptr;
    inherited::BeforePreview();
    AttachInput();
    if (TppCustomSearchPreview* pane = SearchPreview()) {
        if (!hadPane) {
            // The preview's keys work while the search edit has the focus.
            if (!pane->EditKeyDownHandler())
                pane->SetEditKeyDownHandler(TKeyEvent::FromFunction(
                    [this](TObject*, int& key, TShiftState shift) { EditKeyDown(key, shift); },
                    this));
            pane->CreateControls(searchPanel_);
        }
        PlaceSearchPanel();
        try {
            pane->BeforePreview();
        } catch (const ESearchError& e) {
            // A search error is shown to the user, and the preview itself carries on.
            Application()->ShowException(e);
        }
    }
    // No page has arrived yet; PageChanged enables these according to the page shown.
    for (int a : {aFirst, aPrior, aNext, aLast})
        buttons_[a]->SetEnabled(false);
    for (int a : {aWholePage, aPageWidth, a100Percent})
        buttons_[a]->SetEnabled(true);
    UpdateZoomButtons();
    buttons_[aPrint]->SetEnabled(true);
    UpdateSearchButtons();
    // Has to precede SetOutlineVisible: clearing also removes the popup menu, and showing the
    // outline makes it anew.
    outline_->Clear();

    const int decision = OutlineDecision();
    if (decision == kNoOutline) {
        SetOutlineVisible(false);
        StatusChangeEvent();
        return;
    }
    // Kept for PageChanged, which may show the outline when the first page turns out to carry one.
    outlineEnabled_ = decision == kOutlineOn;
    SetOutlineVisible(outlineEnabled_);
    StatusChangeEvent();
}

int TppPreview::OutlineDecision() const {
    TppProducer* report = Report();
    if (!report) return kNoOutline;
    TraValue value;
    if (PropValue(report, QStringLiteral("OutlineSettings"), value)) {
        TObject* const* settings = std::get_if<TObject*>(&value);
        // The property exists but holds no settings object: the report knows outlines, yet has
        // none switched on.
        if (!settings || !*settings) return kOutlineOff;
        return BoolProp(*settings, QStringLiteral("Enabled"), false) &&
                       BoolProp(*settings, QStringLiteral("Visible"), false)
                   ? kOutlineOn
                   : kOutlineOff;
    }
    // For a report without OutlineSettings: the outline is on when it exists and is not
    // suppressed. With neither property the answer is kNoOutline.
    if (PropValue(report, QStringLiteral("OutlineExists"), value)) {
        const bool* exists = std::get_if<bool>(&value);
        const bool suppressed = BoolProp(report, QStringLiteral("SuppressOutline"), false);
        return exists && *exists && !suppressed ? kOutlineOn : kOutlineOff;
    }
    return kNoOutline;
}

void TppPreview::UpdateZoomButtons() {
    // A percentage zoom leaves all three up, which the group alone would not allow.
    for (int i = 0; i < 3; ++i) {
        // With zsPageWidth in force, only the pass with i = 1 sets its button down. For a
        // percentage no entry matches and all three end up.
        TSpeedButton* button = buttons_[aWholePage + i];
        button->SetAllowAllUp(true);
        button->SetDown(Viewer()->ZoomSetting() == kZoomOfButton[i]);
        button->SetAllowAllUp(false);
    }
}

void TppPreview::UpdateSearchButtons() {
    TppProducer* report = Report();
    // The search settings belong to the report, so both buttons are judged anew with each preview
    // and page change; without a report both are hidden.
    buttons_[aAutoSearch]->SetVisible(report && report->ShowAutoSearchDialog());
    TppTextSearchSettings* settings = report ? report->TextSearchSettings() : nullptr;
    // Without a registered pane the button would do nothing.
    buttons_[aTextSearch]->SetVisible(settings && settings->Enabled() && SearchPreview());
}

void TppPreview::PageChanged() {
    if (PreviewCancelled()) return;
    TppViewer* viewer = Viewer();
    pageField_->SetNumber(viewer->AbsolutePageNo());
    zoomField_->SetNumber(viewer->CalculatedZoom());
    UpdateZoomButtons();
    TppPage* page = viewer->CurrentPage();
    const int pageNo = page ? page->AbsolutePageNo() : 0;
    // Without a current page both flags are false, so all four page buttons are disabled.
    const bool notFirst = page && pageNo > 1;
    const bool notLast = page && !page->LastPage();
    buttons_[aFirst]->SetEnabled(notFirst);
    buttons_[aPrior]->SetEnabled(notFirst);
    buttons_[aNext]->SetEnabled(notLast);
    buttons_[aLast]->SetEnabled(notLast);
    // An outline that is wanted but hidden is decided again on page 1, by whether that page
    // carries an outline command. Repainting after a resize does not count, so it leaves a hidden
    // outline alone.
    if (page && !outline_->GetShowOutline() && outlineEnabled_ && pageNo == 1 &&
        !viewer->Resizing())
        SetOutlineVisible(page->GetOutlineDrawCommand() != nullptr);
    // Asked again, as the step above may just have shown the outline. UpdateFromPage comes first
    // because it drops a selection for another page, which would keep ScrollToPage from scrolling.
    if (page && outline_ && outline_->GetShowOutline()) {
        outline_->UpdateFromPage(page);
        outline_->ScrollToPage(pageNo);
    }
    UpdateSearchButtons();
    PlaceSearchPanel();
    inherited::PageChanged();
}

void TppPreview::PrintStateChanged() {
    TppViewer* viewer = Viewer();
    const bool busy = viewer->Busy();
    const TCursor cursor = busy ? crHourGlass : crDefault;
    viewer->SetCursor(cursor);
    if (toolbarPanel_) toolbarPanel_->SetCursor(cursor);
    if (StatusBar()) StatusBar()->SetCursor(cursor);
    zoomField_->SetEnabled(!busy);
    pageField_->SetEnabled(!busy);
    // In the designer the button can only cancel and is disabled when idle. Elsewhere it stays
    // enabled and reads Close when idle, in line with ButtonClick.
    if (viewer->DesignerMode()) {
        cancelButton_->SetCursor(busy ? crHourGlass : crDefault);
        cancelButton_->SetEnabled(busy);
    } else {
        cancelButton_->SetCursor(busy ? crArrow : crDefault);
        cancelButton_->SetCaption(ppGetLanguageText(busy ? ppTextCancel : kClose));
    }
    // Once a cancelled job has ended, its pages are not offered for printing, zooming or moving
    // about.
    if (!busy && viewer->ScreenDevice() && viewer->ScreenDevice()->JobCancelled()) DisableButtons();
}

void TppPreview::DisableButtons() {
    for (int a :
         {aPrint, aWholePage, aPageWidth, a100Percent, aFirst, aPrior, aNext, aLast, aTextSearch})
        buttons_[a]->SetEnabled(false);
    pageField_->SetEnabled(false);
}

void TppPreview::Cancel() {
    inherited::Cancel();
    // Only a cancelled generation leaves pages to no purpose; a cancelled search does not.
    if (PreviewCancelled()) DisableButtons();
}

void TppPreview::SetZoomSetting(TppZoomSettingType value) {
    inherited::SetZoomSetting(value);
    // The inherited call has recalculated the zoom, so whole page or page width also shows as a
    // percentage.
    zoomField_->SetNumber(Viewer()->CalculatedZoom());
    UpdateZoomButtons();
    // Out of the zoom field, to the pages (not the status bar, where keys would be lost).
    if (Viewer()->HandleAllocated()) FocusHiddenEdit();
}

// --- the left pane -----------------------------------------------------------------------------

void TppPreview::PlaceSearchPanel() {
    TppCustomSearchPreview* pane = SearchPreview();
    if (!pane || !searchPanel_ || !leftPane_) return;
    searchPanel_->SetParent(leftPane_);
    searchPanel_->SetAlign(alTop);
    searchPanel_->SetBevelInner(bvLowered);
    searchPanel_->SetHeight(78);
    pane->ArrangeVertical();
    // The preferred width is taken once; after that the width the user gave the pane with the
    // splitter is kept. LanguageChanged clears the flag so that the pane is measured again.
    if (!leftPaneSized_) {
        leftPane_->SetWidth(pane->PreferredWidth());
        leftPaneSized_ = true;
    }
    splitter_->SetMinSize(pane->PreferredWidth());
}

void TppPreview::SearchPaneVisibilityChanged() {
    if (!leftPane_ || !outline_) return;
    bool visible = outline_->GetShowOutline();
    TppCustomSearchPreview* pane = SearchPreview();
    // The search pane counts only while its panel really sits in the left pane; otherwise an empty
    // pane could be opened for it.
    if (pane && searchPanel_ && searchPanel_->Parent() == leftPane_)
        visible = visible || pane->PaneVisible();
    if (pane) {
        // The text search button is down while the pane shows, also when the settings
        // showed it.
        TSpeedButton* button = buttons_[aTextSearch];
        button->SetDown(pane->PaneVisible());
        button->SetHint(ppGetLanguageText(button->Down() ? kHideFindText : kShowFindText));
    }
    // Ends here when the pane is already in the right state, which spares a new zoom calculation
    // on repeated calls.
    if (visible == leftPane_->Visible()) return;
    leftPane_->SetVisible(visible);
    splitter_->SetVisible(visible);
    // Places the splitter at the pane's right edge: a pane at 0 that is 125 wide puts it at 125.
    // It was hidden together with the pane and has to come back behind it.
    if (visible) splitter_->SetLeft(leftPane_->Left() + leftPane_->Width());
    // The viewer's width has changed, and with it what whole page and page width amount to.
    RefitZoom();
}

void TppPreview::RefitZoom() {
    if (inBeforePreview_) return;
    // Giving the viewer its own setting again makes it fit the page to its present size.
    Viewer()->SetZoomSetting(Viewer()->ZoomSetting());
}

bool TppPreview::GetOutlineVisible() const {
    return outline_ && outline_->GetShowOutline();
}

void TppPreview::SetOutlineVisible(bool value) {
    if (!outline_) return;
    // The event sent from here normally updates the pane through EventNotify. The call below
    // covers the case where none was sent, and finds nothing to change otherwise.
    outline_->SetShowOutline(value);
    SearchPaneVisibilityChanged();
}

void TppPreview::ToggleSearchPane() {
    inherited::ToggleSearchPane();
    TSpeedButton* button = buttons_[aTextSearch];
    // The hint names what the next click will do, so it follows the button's new position.
    button->SetHint(ppGetLanguageText(button->Down() ? kHideFindText : kShowFindText));
}

void TppPreview::AfterPaneToggle() {
    FocusHiddenEdit();
}

void TppPreview::ViewerReset() {
    if (!outline_) return;
    outline_->Clear();
    // The clear took the popup menu; the outline still shows, and so must its menu.
    if (outline_->GetShowOutline()) outline_->AttachPopupMenu();
}

void TppPreview::ViewerMouseDown() {
    FocusHiddenEdit();
}

void TppPreview::EventNotify(TppCommunicator* sender, int eventID, TraParamList* params) {
    inherited::EventNotify(sender, eventID, params);
    // Events of other senders are left to the inherited handling; only this preview's own outline
    // may alter its left pane.
    if (eventID != ppevOutlineVisibleChange || !outline_ || sender != outline_->WalkieTalkie())
        return;
    // PageChanged does not feed a hidden outline, so one that has just been shown, for instance
    // from the popup menu, is filled from the current page here.
    if (TppPage* page = Viewer()->CurrentPage(); page && outline_->GetShowOutline())
        outline_->UpdateFromPage(page);
    SearchPaneVisibilityChanged();
}

void TppPreview::LanguageChanged() {
    inherited::LanguageChanged();
    // Texts in another language may need another width, so the next PlaceSearchPanel measures the
    // pane afresh.
    leftPaneSized_ = false;
    if (outline_) {
        TppPage* page = Viewer()->CurrentPage();
        // The current page's outline command gets the new language too; without a page null is
        // passed, which the outline viewer ignores.
        outline_->LanguageChanged(page ? page->GetOutlineDrawCommand() : nullptr);
    }
    const struct {
        int action;
        int text;
    } hints[] = {{aPrint, kPrint},          {aWholePage, kWholePage},
                 {aPageWidth, kPageWidth},  {a100Percent, kText100Percent},
                 {aFirst, kFirstPage},      {aPrior, kPriorPage},
                 {aNext, kNextPage},        {aLast, kLastPage},
                 {aAutoSearch, kSearchData}};
    for (const auto& h : hints)
        buttons_[h.action]->SetHint(ppGetLanguageText(h.text));
    buttons_[aTextSearch]->SetHint(
        ppGetLanguageText(buttons_[aTextSearch]->Down() ? kHideFindText : kShowFindText));
    cancelButton_->SetHint(ppGetLanguageText(ppTextCancel));
    cancelButton_->SetCaption(ppGetLanguageText(Viewer()->DesignerMode() ? ppTextCancel : kClose));
    // A bitmap's canvas measures the caption without needing the button's widget; 30 pixels are
    // added for the border, so a caption of 40 gives a width of 70.
    TBitmap measure;
    cancelButton_->SetWidth(measure.Canvas()->TextWidth(cancelButton_->Caption()) + 30);
}

// --- the fields --------------------------------------------------------------------------------

TppPreviewEdit::TppPreviewEdit(TComponent* owner) : TCustomEdit(owner) {}

TppPreviewEdit::~TppPreviewEdit() = default;

QWidget* TppPreviewEdit::CreateWidget(QWidget* parentWidget) {
    auto* edit = static_cast<QLineEdit*>(inherited::CreateWidget(parentWidget));
    // Five characters just hold "100 %" and also allow page numbers up to 99999.
    edit->setMaxLength(5);
    edit->setFocusPolicy(Qt::ClickFocus);
    // The zoom field accepts up to three digits with an optional blank and percent sign, such as
    // "75", "75%" or "75 %"; the page field takes digits only. An empty text passes both, so the
    // handlers have to deal with it.
    const QString pattern = percent_ ? QStringLiteral("\\d{0,3} ?%?") : QStringLiteral("\\d{0,5}");
    edit->setValidator(new QRegularExpressionValidator(QRegularExpression(pattern), edit));
    edit->setCursorPosition(0);
    return edit;
}

QString TppPreviewEdit::Digits() const {
    QString digits;
    // Lets the handlers read "75 %" as "75", and gives an empty string when no digit was typed.
    for (QChar c : Text())
        if (c.isDigit()) digits += c;
    return digits;
}

void TppPreviewEdit::SetNumber(int value) {
    SetText(percent_ ? QStringLiteral("%1 %").arg(value) : QString::number(value));
    // The field is narrower than "100 %" in most fonts: show the number, not its tail.
    if (auto* edit = qobject_cast<QLineEdit*>(ExistingWidget())) edit->setCursorPosition(0);
}

void TppPreviewEdit::KeyDown(int& key, TShiftState shift) {
    if (key == VK_RETURN) {
        // Marks the key as used, so that it is not handled a second time after OnEnter has acted
        // on the typed value.
        key = 0;
        if (OnEnter) OnEnter(this);
        return;
    }
    inherited::KeyDown(key, shift);
}
