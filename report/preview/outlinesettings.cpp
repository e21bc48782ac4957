/*
 * Lets the user choose which report components make outline nodes, and previews the resulting
 * outline beside the choices. The dialog fills a check tree from the report when one is assigned,
 * and a worker thread runs the report with the chosen values, handing pages back to the viewer
 * through Synchronize. Each run applies the dialog's values to the report, prints, and then
 * restores the originals, so the report carries the choices only during a run or after OK. Closing
 * stops the worker first, applies the choices if OK was accepted, and last frees the state objects
 * hung on the tree nodes.
 */
#include "report/preview/outlinesettings.h"

#include "platform/core/classes.h"
#include "platform/graphics/graphic.h"
#include "platform/graphics/imagelist.h"
#include "platform/ui/buttons.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/extctrls.h"
#include "platform/ui/splitter.h"
#include "platform/ui/stdctrls.h"
#include "report/components/subreport/subreport.h"
#include "report/foundation/dialogforms.h"
#include "report/foundation/inistorage.h"
#include "report/foundation/language.h"
#include "report/foundation/outlineintf.h"
#include "report/foundation/settings.h"
#include "report/foundation/utils.h"
#include "report/model/devices/device.h"
#include "report/model/devices/publisher.h"
#include "report/model/pages/page.h"
#include "report/model/pages/pagerequest.h"
#include "report/model/report/report.h"
#include "report/preview/outlineviewer.h"
#include "report/ui/formplacement.h"
#include "report/ui/updown.h"

#include <QFontMetrics>
#include <QPushButton>
#include <QScopeGuard>
#include <QStyle>
#include <QTreeWidget>
#include <algorithm>
#include <functional>

RL_DEFINE_CLASS(TppCheckTreeView) {}
RL_DEFINE_CLASS(TppOutlineSettingsState) {}
RL_DEFINE_CLASS(TppOutlineSettingsPreviewThread) {}
RL_DEFINE_CLASS(TppOutlineSettingsDialog) {}

namespace {

// Numbers of texts handed to ppGetLanguageText, or to ppFormatLanguageText for the range warning.
// kMain labels a tree node whose participant has no component name.
constexpr int kPreview = 186;
constexpr int kMain = 374;
constexpr int kOutlineCaption = 1141;
constexpr int kCreateNodes = 1142;
constexpr int kOutlinePreview = 1143;
constexpr int kEnabled = 1144;
constexpr int kCreatePageNodes = 1145;
constexpr int kEntireReport = 1147;
constexpr int kPageLimit = 1148;
constexpr int kCantGenerate = 1149;
constexpr int kOutOfRange = 1251; // "<name> must lie between <minimum> and <maximum>."

const QString kOutlineSettingsSection = QStringLiteral("OutlineSettingsDialog");
// The client size in form units. The constructor passes both through ScaleToScreen, so these are
// not screen pixels on a scaled display.
constexpr int kOutlineClientWidth = 492;
constexpr int kOutlineClientHeight = 273;
constexpr int kPanelMinWidth = TppOutlineSettingsDialog::PanelMinWidth;
constexpr int kSplitterWidth = 8;
constexpr int kLeastHeight = 200;
// Below the trees, above the panels of controls.
constexpr int kTreeTop = 26;
// Each gap pairs with the height of the controls panel below its tree: 76 + 25 and 77 + 24 both
// make 101. With panels of equal height the two trees therefore end on the same line; change a gap
// or a panel height and the other has to follow.
constexpr int kSettingsTreeGap = 25;
constexpr int kPreviewTreeGap = 24;

// A panel that lays out its unaligned controls again whenever its size changes, as the
// platform's anchors would.
class TppLayoutPanel : public TPanel {
    RL_CLASS(TppLayoutPanel, TPanel)
public:
    explicit TppLayoutPanel(TComponent* owner) : TPanel(owner) {}
    // May be empty. It is set only once the controls it positions exist, since the callbacks use
    // them without checking.
    std::function<void()> OnLayout;

protected:
    // The base handles the new bounds first, then the callback runs. Bounds also change while the
    // panel is still being built, which is why an empty callback is passed over.
    void BoundsChanged() override {
        inherited::BoundsChanged();
        if (OnLayout) OnLayout();
    }
};

// Measures in the application's default font, not in the font of a particular control.
int TextWidth(const QString& text) {
    return QFontMetrics(QFont()).horizontalAdvance(text);
}

} // namespace

RL_DEFINE_CLASS(TppLayoutPanel) {}

// --- check tree --------------------------------------------------------------------------------

TppCheckTreeView::TppCheckTreeView(TComponent* owner)
    : TTreeView(owner), images_(NewObject<TImageList>(this)) {
    // The order of the four pictures is the encoding of a node's state: 0 unchecked, 1 checked, 2
    // unchecked and greyed, 3 checked and greyed. Checked, SetChecked and SetEnabled all count on
    // it.
    images_->SetWidth(16);
    images_->SetHeight(16);
    for (const char* name : {"UNCHECKED", "CHECKED", "DUNCHECKED", "DCHECKED"}) {
        TOwned<TBitmap> bitmap(NewObject<TBitmap>());
        bitmap->SetImage(ppLoadBitmap(QLatin1String(name), 0xffffffff));
        bitmap->SetSize(16, 16);
        images_->Add(bitmap.get(), nullptr);
    }
    SetImages(images_);
    SetReadOnly(true);
    SetShowRoot(false);
}

TppCheckTreeView::~TppCheckTreeView() = default;

// The image list is owned by this tree, so it is detached before teardown starts and the tree does
// not keep pointing at a list being freed.
void TppCheckTreeView::BeforeDestruction() {
    SetImages(nullptr);
    inherited::BeforeDestruction();
}

// The tree is meant to stay fully open. These two settings keep the user from folding it in the
// widget, CanCollapse refuses it on the control's side, and AddItem expands after each insertion.
void TppCheckTreeView::InitWidget(QWidget* widget) {
    inherited::InitWidget(widget);
    auto* tree = static_cast<QTreeWidget*>(widget);
    tree->setItemsExpandable(false);
    tree->setExpandsOnDoubleClick(false);
}

// There is no separate flag: the image index is the state. Both the normal and the greyed checked
// pictures count, so a disabled tree still reports its ticks. A null node is unchecked.
bool TppCheckTreeView::Checked(const TTreeNode* node) const {
    return node && (node->ImageIndex() == 1 || node->ImageIndex() == 3);
}

void TppCheckTreeView::SetChecked(TTreeNode* node, bool value) {
    if (!node) return;
    // Greyed while the tree is disabled, so the picture never says otherwise.
    const int index = (value ? 1 : 0) + (Enabled() ? 0 : 2);
    // The selected index is kept equal to the image index, so selecting a node does not change its
    // box. For example, checking a node in a disabled tree gives 1 + 2 = 3.
    node->SetImageIndex(index);
    node->SetSelectedIndex(index);
}

// The tree keeps only the pointer in data. The dialog passes state objects here and frees them
// itself in FreeStates.
TTreeNode* TppCheckTreeView::AddItem(TTreeNode* parent, const QString& text, TObject* data,
                                     bool checked) {
    TTreeNode* node = Items()->AddChildObject(parent, text, data);
    SetChecked(node, checked);
    FullExpand();
    return node;
}

void TppCheckTreeView::SetEnabled(bool value) {
    // Shifts only on a real change, because a second shift would leave the four pictures: a
    // checked node goes from 1 to 3 on disabling, and repeating that would give 5. The shift must
    // come before the base call, while Enabled() still returns the old value.
    if (value != Enabled()) {
        const int shift = value ? -2 : 2;
        for (TTreeNode* node = Items()->GetFirstNode(); node; node = node->GetNext()) {
            node->SetImageIndex(node->ImageIndex() + shift);
            node->SetSelectedIndex(node->SelectedIndex() + shift);
        }
    }
    inherited::SetEnabled(value);
}

bool TppCheckTreeView::CanCollapse(TTreeNode*) {
    return false;
}

void TppCheckTreeView::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
    inherited::MouseDown(button, shift, x, y);
    // The existing widget is asked for, and a null one ends the method below along with other
    // buttons, clicks beside the nodes and a disabled tree.
    auto* tree = static_cast<QTreeWidget*>(ExistingWidget());
    TTreeNode* node = GetNodeAt(x, y);
    if (button != mbLeft || !tree || !node || !Enabled()) return;
    // Only the box toggles, not the caption beside it.
    const QPoint p = tree->viewport()->mapFrom(tree, QPoint(x, y));
    QTreeWidgetItem* item = tree->itemAt(p);
    if (!item) return;
    const QRect cell = tree->visualItemRect(item);
    // The view draws its icons at the style's small size unless it was given one.
    const int icon = tree->iconSize().isValid()
                         ? tree->iconSize().width()
                         : tree->style()->pixelMetric(QStyle::PM_SmallIconSize);
    // The box is taken as the icon's width plus 4 pixels from the left edge of the item. With a
    // 16-pixel icon and an item starting at 20, x from 20 to 39 toggles and 40 does not.
    if (p.x() < cell.left() || p.x() >= cell.left() + icon + 4) return;
    SetChecked(node, !Checked(node));
    // Fires for clicks only. SetChecked called from code stays silent, so filling the tree starts
    // no preview.
    if (OnCheckChanged) OnCheckChanged(this);
}

// --- preview thread ----------------------------------------------------------------------------

TppOutlineSettingsPreviewThread::TppOutlineSettingsPreviewThread(TppOutlineSettingsDialog* dialog,
                                                                 TppReport* report,
                                                                 TppOutlineViewer* viewer)
    : TThread(true), dialog_(dialog), report_(report), viewer_(viewer) {}

TppOutlineSettingsPreviewThread::~TppOutlineSettingsPreviewThread() = default;

// Asks for a fresh run and cancels the one in progress. The request is a flag and not a queue, so
// several calls during one run lead to a single new run with the latest settings.
void TppOutlineSettingsPreviewThread::Restart() {
    {
        std::lock_guard guard(lock_);
        restart_ = true;
        cancel_ = true;
    }
    wake_.notify_all();
}

// Only asks the worker to end and returns at once. StopPreviewThread does the waiting.
void TppOutlineSettingsPreviewThread::Stop() {
    {
        std::lock_guard guard(lock_);
        stop_ = true;
        cancel_ = true;
    }
    Terminate();
    wake_.notify_all();
}

// Ends the current run without asking for another. The worker goes back to waiting and can be
// restarted later.
void TppOutlineSettingsPreviewThread::CancelGeneration() {
    cancel_ = true;
}

// Drops a run that was asked for but not begun, so that the worker waits again after a failure.
void TppOutlineSettingsPreviewThread::ClearRestart() {
    std::lock_guard guard(lock_);
    restart_ = false;
}

// The worker's whole life: create a device, wait for a request, generate, and wait again until
// stopped. The device lives across runs and is created and freed on this thread, while attaching
// it to the publisher and detaching it are done on the main thread.
void TppOutlineSettingsPreviewThread::Execute() {
    device_ = NewObject<TppDevice>(nullptr);
    device_->PageReceivedHandler =
        TppPageEvent(this, &TppOutlineSettingsPreviewThread::PageReceived);
    // The publisher's device list belongs to the main thread.
    Synchronize([this] { device_->SetPublisher(report_->Publisher()); });
    // Runs on every way out of the loop. The device must leave the publisher before it is freed,
    // or the publisher would keep a dangling pointer.
    auto release = qScopeGuard([this] {
        Synchronize([this] { device_->SetPublisher(nullptr); });
        device_->Free();
        device_ = nullptr;
    });
    for (;;) {
        {
            std::unique_lock guard(lock_);
            // The predicate is tested before sleeping, so a Restart made before the thread was
            // started, or during the last run, is not lost.
            wake_.wait(guard, [this] { return restart_ || stop_; });
            // Tested before restart_, so a stop wins over a run still pending.
            if (stop_) break;
            // Both flags are cleared under the lock in which Restart sets them. A Restart is thus
            // either absorbed by the run about to begin or left whole for the next turn; it cannot
            // lose half of its effect.
            restart_ = false;
            cancel_ = false;
        }
        Generate();
        ++runs_;
    }
}

// One complete run in three steps: prepare the report on the main thread, print on this thread,
// and restore on the main thread. The last step is reached after success, cancellation or error
// alike, since the printing error is caught in between.
void TppOutlineSettingsPreviewThread::Generate() {
    // Copied once, so a limit changed from the dialog during the run cannot give the device a
    // mixed request. Zero means the entire report.
    const int limit = pageLimit_;
    TppPassSettingType passSetting = psOnePass;
    Synchronize([&] {
        viewer_->Clear();
        // Read before it is overwritten below and put back at the end of the run. The preview
        // itself always prints in one pass.
        passSetting = report_->PassSetting();
        dialog_->ApplySettings();
        report_->SetPassSetting(psOnePass);
        // Pages of an earlier run (other settings) must not answer this one.
        report_->Reset();
        report_->Publisher()->Reset();
    });
    device_->Reset();
    // With a limit of 5 the device asks for page 5 alone; with 0 it asks for the last page.
    // PageReceived fills the viewer from the requested page, so that page decides how far the
    // previewed outline reaches.
    device_->PageRequest()->SetPageSetting(limit > 0 ? psSinglePage : psLastPage);
    if (limit > 0) device_->PageRequest()->SetPageRequested(limit);
    bool failed = false;
    // Tells PageReceived that PrintJob is running, the only time it may call Cancel on the report.
    generating_ = true;
    try {
        // A cancel can arrive while the preparation waits for the main thread. Printing is then
        // skipped, but the restoring step below still runs.
        if (!cancel_) report_->PrintJob();
    } catch (...) {
        // A run cancelled for a restart or the close may end in an error of its own.
        failed = !cancel_;
    }
    generating_ = false;
    // The report gets its own values back before PreviewFailed shows its message, so it does not
    // hold the preview's settings while the user reads.
    Synchronize([&] {
        report_->SetPassSetting(passSetting);
        dialog_->RestoreSettings();
        if (failed) dialog_->PreviewFailed();
    });
}

// Called for pages reaching the device, wanted or not. That makes it the point where a running job
// notices cancel_, so a cancelled run ends at the next page and not at once.
void TppOutlineSettingsPreviewThread::PageReceived(TObject*, TppPage* page) {
    ++pagesReceived_;
    if (cancel_) {
        // The worker cancels its own run: the report is only ever touched from here.
        if (generating_) report_->Cancel();
        return;
    }
    // Pages on the way to the requested one and message pages carry nothing for the viewer.
    if (!device_->PageWasRequested() || device_->MessagePage()) return;
    // The viewer is a control of the main thread. Synchronize blocks until the update is done, so
    // page stays valid throughout the call.
    Synchronize([this, page] {
        viewer_->UpdateFromPage(page);
        viewer_->ScrollToPage(1);
    });
}

// --- dialog ------------------------------------------------------------------------------------

TppOutlineSettingsDialog::TppOutlineSettingsDialog(TComponent* owner) : TppForm(owner) {
    SetClientWidth(ScaleToScreen(kOutlineClientWidth));
    SetClientHeight(ScaleToScreen(kOutlineClientHeight));
    SetPosition(poScreenCenter);
    // Sizeable, yet a dialog: a close button only.
    SetBorderIcons({biSystemMenu});
    // The controls must exist before LanguageChanged, which sets their captions and widths without
    // checking for null.
    BuildControls();
    LanguageChanged();
}

TppOutlineSettingsDialog::~TppOutlineSettingsDialog() = default;

void TppOutlineSettingsDialog::BuildControls() {
    auto* closeButtons = NewObject<TppLayoutPanel>(this);
    pnlCloseButtons_ = closeButtons;
    pnlCloseButtons_->SetName(QStringLiteral("pnlCloseButtons"));
    pnlCloseButtons_->SetBevelOuter(bvNone);
    pnlCloseButtons_->SetHeight(36);
    pnlCloseButtons_->SetParentForm(this);
    pnlCloseButtons_->SetAlign(alBottom);
    // The left edge of 0 is a placeholder; LayoutCloseButtons sets the real one from the panel's
    // width.
    btnOK_ = ppPlaceControl<TButton>(this, pnlCloseButtons_, "btnOK", 0, 6, 75, 25);
    btnCancel_ = ppPlaceControl<TButton>(this, pnlCloseButtons_, "btnCancel", 0, 6, 75, 25);
    btnOK_->OnClick = TNotifyEvent(this, &TppOutlineSettingsDialog::btnOKClick);
    btnOK_->SetDefault(true);
    btnCancel_->OnClick =
        TNotifyEvent::FromFunction([this](TObject*) { SetModalResult(mrCancel); });
    closeButtons->OnLayout = [this] { LayoutCloseButtons(); };

    // The right-aligned controls line up by their left edges: the preview panel outermost.
    auto* preview = NewObject<TppLayoutPanel>(this);
    pnlOutlinePreview_ = preview;
    pnlOutlinePreview_->SetName(QStringLiteral("pnlOutlinePreview"));
    pnlOutlinePreview_->SetBevelOuter(bvNone);
    pnlOutlinePreview_->SetBounds(10000, 0, ScaleToScreen(245), 200);
    pnlOutlinePreview_->SetParentForm(this);
    pnlOutlinePreview_->SetAlign(alRight);
    splSplitter_ = NewObject<TSplitter>(this);
    splSplitter_->SetName(QStringLiteral("splSplitter"));
    splSplitter_->SetBounds(9999, 0, kSplitterWidth, 200);
    splSplitter_->SetParentForm(this);
    splSplitter_->SetAlign(alRight);
    splSplitter_->SetMinSize(200);
    splSplitter_->OnMoved = TNotifyEvent(this, &TppOutlineSettingsDialog::splSplitterMoved);

    auto* settings = NewObject<TppLayoutPanel>(this);
    pnlOutlineSettings_ = settings;
    pnlOutlineSettings_->SetName(QStringLiteral("pnlOutlineSettings"));
    pnlOutlineSettings_->SetBevelOuter(bvNone);
    pnlOutlineSettings_->SetParentForm(this);
    pnlOutlineSettings_->SetAlign(alClient);
    lblCreateNodesForComponents_ = ppPlaceControl<TLabel>(
        this, pnlOutlineSettings_, "lblCreateNodesForComponents", 5, 5, 200, 16);
    pnlComponentControls_ = NewObject<TPanel>(this);
    pnlComponentControls_->SetName(QStringLiteral("pnlComponentControls"));
    pnlComponentControls_->SetBevelOuter(bvNone);
    pnlComponentControls_->SetHeight(76);
    pnlComponentControls_->SetParent(pnlOutlineSettings_);
    pnlComponentControls_->SetAlign(alBottom);
    cbxEnabled_ =
        ppPlaceControl<TCheckBox>(this, pnlComponentControls_, "cbxEnabled", 6, 5, 97, 17);
    cbxCreatePageNodes_ = ppPlaceControl<TCheckBox>(this, pnlComponentControls_,
                                                    "cbxCreatePageNodes", 6, 28, 121, 17);
    spbPreview_ =
        ppPlaceControl<TSpeedButton>(this, pnlComponentControls_, "spbPreview", 0, 44, 75, 25);
    // A group of its own that may be all up turns the speed button into a toggle. Its Down state
    // is what RestartPreview consults to see whether a preview is wanted.
    spbPreview_->SetGroupIndex(1);
    spbPreview_->SetAllowAllUp(true);
    settings->OnLayout = [this] { LayoutSettingsPanel(); };

    lblOutlinePreview_ =
        ppPlaceControl<TLabel>(this, pnlOutlinePreview_, "lblOutlinePreview", 0, 5, 200, 16);
    pnlPreviewControls_ = NewObject<TPanel>(this);
    pnlPreviewControls_->SetName(QStringLiteral("pnlPreviewControls"));
    pnlPreviewControls_->SetBevelOuter(bvNone);
    pnlPreviewControls_->SetHeight(77);
    pnlPreviewControls_->SetParent(pnlOutlinePreview_);
    pnlPreviewControls_->SetAlign(alBottom);
    rbPageLimit_ =
        ppPlaceControl<TRadioButton>(this, pnlPreviewControls_, "rbPageLimit", 7, 3, 97, 17);
    rbPageLimit_->SetChecked(true);
    rbEntireReport_ =
        ppPlaceControl<TRadioButton>(this, pnlPreviewControls_, "rbEntireReport", 7, 26, 113, 17);
    edtPages_ = ppPlaceControl<TEdit>(this, pnlPreviewControls_, "edtPages", 110, 2, 35, 21);
    edtPages_->SetText(QStringLiteral("1"));
    // The up-down holds the page limit in force, and the edit is its text. A typed number counts
    // only once CommitPageLimit has moved it into the position.
    udPages_ = TppUpDown::CreateForEdit(edtPages_);
    udPages_->SetName(QStringLiteral("udPages"));
    udPages_->SetMin(LeastPageLimit);
    udPages_->SetMax(MostPageLimit);
    udPages_->SetPosition(1);
    udPages_->SetAssociate(edtPages_);
    preview->OnLayout = [this] { LayoutPreviewPanel(); };

    // Connected after the initial states are set above, so building the form does not run the
    // handlers.
    cbxEnabled_->OnClick = TNotifyEvent(this, &TppOutlineSettingsDialog::cbxEnabledClick);
    cbxCreatePageNodes_->OnClick =
        TNotifyEvent(this, &TppOutlineSettingsDialog::cbxCreatePageNodesClick);
    spbPreview_->OnClick = TNotifyEvent(this, &TppOutlineSettingsDialog::spbPreviewClick);
    rbEntireReport_->OnClick = TNotifyEvent(this, &TppOutlineSettingsDialog::rbEntireReportClick);
    rbPageLimit_->OnClick = TNotifyEvent(this, &TppOutlineSettingsDialog::rbPageLimitClick);
    udPages_->OnClick =
        TUDClickEvent::FromFunction([this](TObject* sender, TUDBtnType) { udPagesClick(sender); });
}

// A typed page limit is taken when the edit is left and on Enter, as the other dialogs take
// typed values: one out of range, or no number, is refused with the range.
bool TppOutlineSettingsDialog::CommitPageLimit() {
    bool number = false;
    // Text that is no number leaves the flag false and is refused, as are numbers outside the
    // range. Surrounding blanks are ignored.
    const int pages = edtPages_->Text().trimmed().toInt(&number);
    if (number && pages >= LeastPageLimit && pages <= MostPageLimit) {
        // Only a changed value restarts the preview. Leaving the edit untouched, or pressing OK
        // afterwards, does not generate it again.
        if (pages != udPages_->Position()) {
            udPages_->SetPosition(pages);
            udPagesClick(udPages_);
        }
        return true;
    }
    // Turns the radio button's caption into a plain name for the warning: a caption such as
    // "&Pages:" becomes "Pages".
    QString name = rbPageLimit_->Caption().remove(QLatin1Char('&')).trimmed();
    if (name.endsWith(QLatin1Char(':'))) name.chop(1);
    ShowWarning(ppFormatLanguageText(
        kOutOfRange, {name, QString::number(LeastPageLimit), QString::number(MostPageLimit)}));
    return false;
}

void TppOutlineSettingsDialog::WindowCreated() {
    inherited::WindowCreated();
    // Named as the controls are, for the tests that drive the dialog.
    for (int i = 0; i < ComponentCount(); ++i)
        if (auto* control = dynamic_cast<TWinControl*>(Components(i));
            control && (control->Parent() || control->ParentForm()))
            control->Widget()->setObjectName(control->Name());
    values_.SetButtons(qobject_cast<QPushButton*>(btnOK_->Widget()),
                       qobject_cast<QPushButton*>(btnCancel_->Widget()));
    // Ties the edit to CommitPageLimit; the result tells whether the typed value was accepted.
    // btnOKClick asks values_ again before it lets the dialog close.
    values_.Watch(edtPages_->Widget(), [this] { return CommitPageLimit(); });
}

void TppOutlineSettingsDialog::ModalRejected() {
    values_.Reset();
    inherited::ModalRejected();
}

// Also called directly when settingsRightMargin_ changes, since a new margin does not itself
// resize the panel.
void TppOutlineSettingsDialog::LayoutSettingsPanel() {
    const int width = pnlOutlineSettings_->Width();
    const int bottom = pnlOutlineSettings_->Height() - pnlComponentControls_->Height();
    // The tree appears only in ReportAssigned, while layouts already happen before that. At 245
    // wide and 237 high with a margin of 6, the tree is 245 - 6 - 6 = 233 wide and 237 - 76 - 26 -
    // 25 = 110 high. The lower limit of 0 keeps a very small form from giving negative sizes.
    if (checkTree_)
        checkTree_->SetBounds(6, kTreeTop, std::max(0, width - 6 - settingsRightMargin_),
                              std::max(0, bottom - kTreeTop - kSettingsTreeGap));
    spbPreview_->SetLeft(std::max(0, width - spbPreview_->Width() - settingsRightMargin_));
}

void TppOutlineSettingsDialog::LayoutPreviewPanel() {
    const int bottom = pnlOutlinePreview_->Height() - pnlPreviewControls_->Height();
    if (outlineViewer_)
        outlineViewer_->SetBounds(0, kTreeTop, std::max(0, pnlOutlinePreview_->Width() - 6),
                                  std::max(0, bottom - kTreeTop - kPreviewTreeGap));
}

void TppOutlineSettingsDialog::LayoutCloseButtons() {
    const int right = pnlCloseButtons_->Width();
    // Each button takes 75 plus a gap of 8 from the right edge. On a panel 492 wide, OK starts at
    // 326 and Cancel at 409.
    btnOK_->SetLeft(std::max(0, right - 2 * (75 + 8)));
    btnCancel_->SetLeft(std::max(0, right - (75 + 8)));
}

void TppOutlineSettingsDialog::LanguageChanged() {
    SetCaption(ppGetLanguageText(kOutlineCaption));
    lblCreateNodesForComponents_->SetCaption(ppGetLanguageText(kCreateNodes));
    lblOutlinePreview_->SetCaption(ppGetLanguageText(kOutlinePreview));
    cbxEnabled_->SetCaption(ppGetLanguageText(kEnabled));
    // The extra 20 leaves room for the box beside the text. The width has to follow each language
    // change, or a longer caption would be cut.
    cbxEnabled_->SetWidth(TextWidth(cbxEnabled_->Caption()) + 20);
    cbxCreatePageNodes_->SetCaption(ppGetLanguageText(kCreatePageNodes));
    cbxCreatePageNodes_->SetWidth(TextWidth(cbxCreatePageNodes_->Caption()) + 20);
    spbPreview_->SetCaption(ppGetLanguageText(kPreview));
    rbEntireReport_->SetCaption(ppGetLanguageText(kEntireReport));
    rbPageLimit_->SetCaption(ppGetLanguageText(kPageLimit));
    btnOK_->SetCaption(ppGetLanguageText(ppTextOK));
    btnCancel_->SetCaption(ppGetLanguageText(ppTextCancel));
}

// Sets the dialog up for its report, once: the check tree doubles as the mark that this was done.
// The original values are recorded here, before a preview can apply others, because
// RestoreSettings relies on them.
void TppOutlineSettingsDialog::ReportAssigned() {
    auto* report = dynamic_cast<TppReport*>(Report());
    if (!report || checkTree_) return;
    okPressed_ = false;
    checkTree_ = NewObject<TppCheckTreeView>(this);
    checkTree_->SetName(QStringLiteral("tvCheckTree"));
    checkTree_->SetParent(pnlOutlineSettings_);
    outlineViewer_ = NewObject<TppOutlineViewer>(this);
    outlineViewer_->SetName(QStringLiteral("tvOutlinePreview"));
    outlineViewer_->SetParent(pnlOutlinePreview_);
    outlineViewer_->SetColor(clWhite);
    {
        // Setting the check boxes may run their click handlers, which do nothing while filling_ is
        // set. The guard clears it even if filling throws.
        filling_ = true;
        auto done = qScopeGuard([this] { filling_ = false; });
        FillCheckTree(report, nullptr);
        cbxCreatePageNodes_->SetChecked(report->OutlineSettings()->CreatePageNodes());
        cbxEnabled_->SetChecked(report->OutlineSettings()->Enabled());
    }
    originalCreatePageNodes_ = report->OutlineSettings()->CreatePageNodes();
    originalEnabled_ = report->OutlineSettings()->Enabled();
    originalVisible_ = report->OutlineSettings()->Visible();
    originalPassSetting_ = report->PassSetting();
    // Comes after filling: nodes are added to an enabled tree, and this greys them together if the
    // outline is off.
    UpdateEnabledStates();
    LoadSettings();
    checkTree_->OnCheckChanged = TNotifyEvent::FromFunction([this](TObject*) { RestartPreview(); });
}

// Walks the participants depth first and adds a node for each one that has settings of its own to
// show. Objects that take no part in outlines end their branch.
void TppOutlineSettingsDialog::FillCheckTree(TObject* participant, TTreeNode* parent) {
    auto* outline = dynamic_cast<IppOutlineParticipant*>(participant);
    if (!outline) return;
    TTreeNode* under = parent;
    auto* subReport = dynamic_cast<TppSubReport*>(participant);
    // A subreport gets a node only when it prints as a section. Any other kind is skipped, but its
    // children are still added, under the node its parent was given.
    if (!subReport || subReport->GetPrintBehavior() == pbSection) {
        auto* component = dynamic_cast<TComponent*>(participant);
        QString name = component ? component->Name() : QString();
        if (name.isEmpty()) name = ppGetLanguageText(kMain);
        TppOutlineSettings* settings = outline->GetOutlineSettings();
        // Participants without settings still get a node, unchecked, to hold their children.
        // Ticking it changes nothing, since applying and restoring skip states with null settings.
        const bool createNode = settings && settings->CreateNode();
        under = checkTree_->AddItem(
            parent, name, NewObject<TppOutlineSettingsState>(settings, createNode), createNode);
    }
    // A copy: a participant builds its list again on every call.
    std::vector<TObject*> children;
    if (TList* list = outline->GetOutlineChildren())
        for (int i = 0; i < list->Count(); ++i)
            children.push_back(static_cast<TObject*>(list->Items(i)));
    for (TObject* child : children)
        FillCheckTree(child, under);
}

void TppOutlineSettingsDialog::UpdateEnabledStates() {
    const bool enabled = cbxEnabled_->Checked();
    cbxCreatePageNodes_->SetEnabled(enabled);
    if (checkTree_) checkTree_->SetEnabled(enabled);
}

// Copies the dialog's choices into the report. It runs before each preview, undone afterwards by
// RestoreSettings, and a last time on closing with OK, when it is left in place.
void TppOutlineSettingsDialog::ApplySettings() {
    auto* report = dynamic_cast<TppReport*>(Report());
    if (!report || !checkTree_) return;
    report->OutlineSettings()->SetEnabled(cbxEnabled_->Checked());
    report->OutlineSettings()->SetCreatePageNodes(cbxCreatePageNodes_->Checked());
    for (TTreeNode* node = checkTree_->Items()->GetFirstNode(); node; node = node->GetNext())
        if (auto* state = static_cast<TppOutlineSettingsState*>(node->Data());
            state && state->Settings)
            state->Settings->SetCreateNode(checkTree_->Checked(node));
}

void TppOutlineSettingsDialog::RestoreSettings() {
    auto* report = dynamic_cast<TppReport*>(Report());
    if (!report || !checkTree_) return;
    report->OutlineSettings()->SetEnabled(originalEnabled_);
    // Put back as well, although ApplySettings does not set it.
    report->OutlineSettings()->SetVisible(originalVisible_);
    report->OutlineSettings()->SetCreatePageNodes(originalCreatePageNodes_);
    for (TTreeNode* node = checkTree_->Items()->GetFirstNode(); node; node = node->GetNext())
        if (auto* state = static_cast<TppOutlineSettingsState*>(node->Data());
            state && state->Settings)
            state->Settings->SetCreateNode(state->CreateNode);
}

// --- preview -----------------------------------------------------------------------------------

void TppOutlineSettingsDialog::ShowPreview() {
    if (pnlOutlinePreview_->Visible()) return;
    // Grows the form by the panel and 2 more, exactly what HidePreview takes off. A form 245 wide
    // with a panel of 245 becomes 492 and returns to 245. Change both places, and SaveSettings,
    // together.
    SetClientWidth(ClientWidth() + pnlOutlinePreview_->Width() + 2);
    settingsRightMargin_ = 0;
    // Right-aligned controls are ordered by their left edges, so both are positioned before they
    // are shown: the splitter next to the settings, the preview panel beyond it.
    splSplitter_->SetLeft(pnlOutlineSettings_->Width());
    pnlOutlinePreview_->SetLeft(pnlOutlineSettings_->Width() + splSplitter_->Width());
    pnlOutlinePreview_->Show();
    splSplitter_->Show();
    LayoutSettingsPanel();
    RestartPreview();
}

void TppOutlineSettingsDialog::HidePreview() {
    // Without this test a second call would narrow the form twice.
    if (!pnlOutlinePreview_->Visible()) return;
    splSplitter_->Hide();
    pnlOutlinePreview_->Hide();
    settingsRightMargin_ = 6;
    SetClientWidth(ClientWidth() - pnlOutlinePreview_->Width() - 2);
    LayoutSettingsPanel();
    if (outlineViewer_) outlineViewer_->Clear();
    // The thread is kept, idle, for the next time the preview is shown.
    if (thread_) thread_->CancelGeneration();
}

void TppOutlineSettingsDialog::RestartPreview() {
    auto* report = dynamic_cast<TppReport*>(Report());
    // Every change of a setting ends up here, so this line decides whether a run is due. closed_
    // matters during closing, when the wait for the worker still handles its calls on this thread
    // and no new run may begin.
    if (!spbPreview_->Down() || !report || !outlineViewer_ || closed_) return;
    ppBeginPreviewSection();
    // Counts the sections begun so that StopPreviewThread can end the same number. They stay open
    // across runs, not just for one.
    ++previewSections_;
    if (!thread_)
        thread_ = NewObject<TppOutlineSettingsPreviewThread>(this, report, outlineViewer_);
    // The limit is set before the request, so the run that answers it reads the new value.
    thread_->SetPageLimit(rbEntireReport_->Checked() ? 0 : udPages_->Position());
    thread_->Restart();
    // The thread is created suspended. The request is already recorded when it starts, so its
    // first wait returns at once.
    if (thread_->Suspended()) thread_->Start();
}

// Runs on the main thread inside the worker's Synchronize call, so the worker stands still until
// the message is answered. The pending request is dropped first, and the button is released and
// then disabled so that the failing preview is not simply started again.
void TppOutlineSettingsDialog::PreviewFailed() {
    if (thread_) thread_->ClearRestart();
    MessageDlg(ppGetLanguageText(kCantGenerate), mtError, TMsgDlgButtons{mbOK});
    spbPreview_->SetDown(false);
    HidePreview();
    spbPreview_->SetEnabled(false);
}

// Can be called twice, from FormClose and again from BeforeDestruction: the second call finds no
// thread. Sections are ended only after the worker is gone.
void TppOutlineSettingsDialog::StopPreviewThread() {
    if (!thread_) return;
    thread_->Stop();
    // Cancelled first, so the wait is for one page at most; WaitFor runs the worker's
    // calls into this thread meanwhile (a bare join would wait for them forever).
    thread_->WaitFor();
    thread_->Free();
    thread_ = nullptr;
    for (; previewSections_ > 0; --previewSections_)
        ppEndPreviewSection();
}

// --- settings store ----------------------------------------------------------------------------

void TppOutlineSettingsDialog::LoadSettings() {
    int left = 0;
    int top = 0;
    // The centred position serves as the default when no place was stored.
    GetCenteredPosition(left, top);
    TppIniStorage* storage = TppIniStoragePlugIn::CreateInstance();
    auto release = qScopeGuard([storage] {
        if (storage) storage->Free();
    });
    // The width kept is the one with the preview shown: both panels at their least width
    // and the splitter between them at the least.
    const TSizeConstraints least{ScaleToScreen(2 * kPanelMinWidth) + kSplitterWidth,
                                 ScaleToScreen(kLeastHeight), 0, 0};
    const QRect bounds = ppReadPlace(storage, kOutlineSettingsSection, TppPlaceKeys(),
                                     QRect(left, top, Width(), Height()), least, ScreenScale())
                             .Bounds;
    SetClientWidth(bounds.width());
    SetClientHeight(bounds.height());
    SetLeft(bounds.x());
    SetTop(bounds.y());
    // From here on the position just set holds; with poScreenCenter the form would be centred
    // again when shown.
    SetPosition(poDesigned);
    if (storage) {
        // The preview leaves the settings panel its least width beside it.
        const int widest = ScaleToForm(bounds.width() - kSplitterWidth) - kPanelMinWidth;
        pnlOutlinePreview_->SetWidth(ScaleToScreen(
            ppReadBoundedInteger(storage, kOutlineSettingsSection, QStringLiteral("PreviewWidth"),
                                 kPanelMinWidth, widest, DefaultPreviewWidth)));
        udPages_->SetPosition(ppReadBoundedInteger(storage, kOutlineSettingsSection,
                                                   QStringLiteral("PageLimit"), LeastPageLimit,
                                                   MostPageLimit, DefaultPageLimit));
        if (storage->ReadBool(kOutlineSettingsSection, QStringLiteral("EntireReport"), false)) {
            rbEntireReport_->SetChecked(true);
            // Matches what rbEntireReportClick does: the limit cannot be edited while the entire
            // report is chosen.
            edtPages_->SetEnabled(false);
            udPages_->SetEnabled(false);
        }
    }
    // Starts hidden: the form is narrower by the panel.
    HidePreview();
    LayoutSettingsPanel();
}

void TppOutlineSettingsDialog::SaveSettings() {
    TppIniStorage* storage = TppIniStoragePlugIn::CreateInstance();
    if (!storage) return;
    auto release = qScopeGuard([storage] { storage->Free(); });
    const bool shown = pnlOutlinePreview_->Visible();
    // Stores the width as it would be with the preview shown, whichever state the form is closed
    // in, because LoadSettings starts from the wide form and then hides the panel. Hidden at 245
    // with a panel of 245, it writes 245 + 245 + 2 = 492.
    const int width = shown ? ClientWidth() : ClientWidth() + pnlOutlinePreview_->Width() + 2;
    ppWritePlace(storage, kOutlineSettingsSection, TppPlaceKeys(),
                 QRect(Left(), Top(), width, ClientHeight()), ScreenScale());
    // Converted back to form units, so the width can be read again at another screen scale.
    storage->WriteInteger(kOutlineSettingsSection, QStringLiteral("PreviewWidth"),
                          ScaleToForm(pnlOutlinePreview_->Width()));
    storage->WriteInteger(kOutlineSettingsSection, QStringLiteral("PageLimit"),
                          udPages_->Position());
    storage->WriteBool(kOutlineSettingsSection, QStringLiteral("EntireReport"),
                       rbEntireReport_->Checked());
    storage->WriteBool(kOutlineSettingsSection, QStringLiteral("ShowPreview"), spbPreview_->Down());
}

// --- closing -----------------------------------------------------------------------------------

void TppOutlineSettingsDialog::DoClose(TCloseAction& action) {
    inherited::DoClose(action);
    // A close that was refused leaves the dialog working, with its thread and states intact.
    if (action != caNone) FormClose();
}

void TppOutlineSettingsDialog::FormClose() {
    // The dialog may be closed more than once, but the states must be applied and freed a single
    // time.
    if (closed_) return;
    closed_ = true;
    // Whatever happens to the settings file, the worker stops and the report is left right.
    auto finish = qScopeGuard([this] {
        // The order matters. Stopping waits for the run's last step, which writes the original
        // values back; applying earlier would be undone by it. The states are freed last because
        // both steps read them.
        StopPreviewThread();
        if (okPressed_) ApplySettings();
        FreeStates();
    });
    if (checkTree_) ppWriteSettings([this] { SaveSettings(); });
}

void TppOutlineSettingsDialog::FreeStates() {
    if (!checkTree_) return;
    for (TTreeNode* node = checkTree_->Items()->GetFirstNode(); node; node = node->GetNext()) {
        if (TObject* state = node->Data()) state->Free();
        // Cleared so that a later call, such as the one from BeforeDestruction, does not free the
        // same object again.
        node->SetData(nullptr);
    }
}

void TppOutlineSettingsDialog::BeforeDestruction() {
    // Freed without closing: the worker still stops first, and nothing is applied.
    closed_ = true;
    // Must precede the base call: the worker still uses the dialog, the viewer and the node states
    // until it has ended.
    StopPreviewThread();
    FreeStates();
    inherited::BeforeDestruction();
}

// --- handlers ----------------------------------------------------------------------------------

void TppOutlineSettingsDialog::btnOKClick(TObject*) {
    // A page limit refused stays with the user to mend, the dialog open.
    SetModalResult(mrOk);
    // A refused value resets the modal result, which keeps the dialog open, and okPressed_ stays
    // false, so nothing is applied if the user then cancels.
    if (!values_.TakeForOk()) {
        SetModalResult(mrNone);
        return;
    }
    okPressed_ = true;
}

void TppOutlineSettingsDialog::spbPreviewClick(TObject*) {
    if (spbPreview_->Down())
        ShowPreview();
    else
        HidePreview();
}

void TppOutlineSettingsDialog::cbxEnabledClick(TObject*) {
    // While ReportAssigned fills the controls, the originals are not yet recorded, so neither the
    // states nor the preview are touched.
    if (filling_) return;
    UpdateEnabledStates();
    RestartPreview();
}

void TppOutlineSettingsDialog::cbxCreatePageNodesClick(TObject*) {
    if (!filling_) RestartPreview();
}

void TppOutlineSettingsDialog::rbEntireReportClick(TObject*) {
    edtPages_->SetEnabled(false);
    udPages_->SetEnabled(false);
    RestartPreview();
}

void TppOutlineSettingsDialog::rbPageLimitClick(TObject*) {
    edtPages_->SetEnabled(true);
    udPages_->SetEnabled(true);
    RestartPreview();
}

// Also called by CommitPageLimit, so typed values and arrow clicks restart the preview in the same
// way.
void TppOutlineSettingsDialog::udPagesClick(TObject*) {
    RestartPreview();
}

void TppOutlineSettingsDialog::splSplitterMoved(TObject*) {
    // The settings panel keeps its minimum width; the preview panel gives way.
    const int minimum = kPanelMinWidth - (pnlOutlinePreview_->Visible() ? 6 : 0);
    const int missing = minimum - pnlOutlineSettings_->Width();
    if (missing > 0)
        pnlOutlinePreview_->SetWidth(std::max(0, pnlOutlinePreview_->Width() - missing));
}

// --- registration ------------------------------------------------------------------------------

void ppOutlineSettingsStartup() {
    RegisterClass(TppOutlineViewer::StaticClass());
    // Ties the abstract dialog class to this implementation, so callers that ask for the former
    // get the form defined here.
    ppRegisterDialogForm(TppCustomOutlineSettingsDialog::StaticClass(),
                         TppOutlineSettingsDialog::StaticClass());
}

// Undoes the startup in reverse order.
void ppOutlineSettingsShutdown() {
    ppUnRegisterDialogForm(TppCustomOutlineSettingsDialog::StaticClass());
    UnRegisterClass(TppOutlineViewer::StaticClass());
}
