/*
 * Stacks a report outline, an object outline and an object inspector in one tool window and keeps
 * their selections in step with the rest of the designer. Calls from outside, such as SetReport,
 * SelectObject or ObjectAdded, change the trees with sync_ held false, so the trees' change
 * handlers return early and do not echo the change. A selection the user makes finds sync_ true,
 * goes to the inspector or the report event, and is announced through OnSelectObject or
 * OnSelectReport. PaneLayout decides which outlines are seen and then has ArrangeInspector place
 * the inspector. ParentChanging must be followed by ParentChanged, since sync_ stays false between
 * them.
 */
#include "designer/tools/trees/reporttreewindow.h"

#include "designer/tools/inspector/inspector.h"
#include "designer/tools/trees/bevel.h"
#include "designer/tools/trees/classimagelist.h"
#include "designer/tools/trees/explorers.h"
#include "designer/tools/trees/treebuilders.h"
#include "designer/tools/trees/treestates.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/extctrls.h"
#include "platform/ui/menus.h"
#include "platform/ui/splitter.h"
#include "report/components/subreport/subreport.h"
#include "report/foundation/inistorage.h"
#include "report/foundation/language.h"
#include "report/model/bands/bandobject.h"
#include "report/model/components/component.h"
#include "report/model/report/childreport.h"
#include "report/model/report/customreport.h"
#include "report/ui/formplacement.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QCursor>
#include <QScopedValueRollback>
#include <QWidget>
#include <algorithm>

RL_DEFINE_CLASS(TppReportTreeWindow) {}

namespace {

// The window's own object inspector, seen through what the window asks of one.
class TOwnInspector final : public IppReportTreeInspector {
public:
    explicit TOwnInspector(TppJvInspector* inspector) : inspector_(inspector) {}
    void SetObject(TObject* object) override { inspector_->SetObject(object); }
    int Divider() const override { return inspector_->Divider(); }
    void SetDivider(int value) override { inspector_->SetDivider(value); }

private:
    // Borrowed: the window owns the control, and its Notification drops the adapter pointer once
    // the control in use is removed.
    TppJvInspector* inspector_;
};

const QString kOutlineSection = QStringLiteral("ReportOutline");
// The least height at which a pane shows its title and a row of its tree: what its splitter
// leaves it.
constexpr int kUsablePane = 40;

// The values are positions in the popup menu, so they must keep the order of the item table in the
// constructor: the seventh row there, mniRename, is reached as miRename, which is 6. MenuItem and
// MenuClick both rely on this.
enum MenuIndex {
    miReportOutline,
    miObjectOutline,
    miObjectInspector,
    miLine1,
    miShowTitle,
    miLine2,
    miRename
};

TPanel* MakeFormPane(TForm* form) {
    auto* pane = NewObject<TPanel>(form);
    pane->SetBevelInner(bvNone);
    pane->SetBevelOuter(bvNone);
    pane->SetParentForm(form);
    return pane;
}

// The form owns the title but the pane is its parent, so hiding the pane hides the title too.
TppBevel* MakeFormTitle(TForm* form, TPanel* pane, const QString& caption) {
    auto* title = NewObject<TppBevel>(form);
    title->SetParent(pane);
    title->SetBounds(0, 0, pane->Width(), 21);
    title->SetAlign(alTop);
    title->SetCaption(caption);
    return title;
}

// Two pixels high. The least size of 40 equals kUsablePane; SetTitleBarVisible changes it later
// for the upper splitter.
TSplitter* MakeSplitter(TForm* form, TAlign align) {
    auto* splitter = NewObject<TSplitter>(form);
    splitter->SetParentForm(form);
    splitter->SetCursor(crVSplit);
    splitter->SetBeveled(false);
    splitter->SetAlign(align);
    splitter->SetHeight(2);
    splitter->SetMinSize(40);
    return splitter;
}

// Fills what the top-aligned title leaves of the pane.
TppReportTreeView* MakeOutline(TForm* form, TPanel* pane) {
    auto* outline = NewObject<TppReportTreeView>(form);
    outline->SetParent(pane);
    outline->SetAlign(alClient);
    return outline;
}

} // namespace

// Context-menu requests from every part of the window that does not answer them itself
// (title bars, panes, the inspector) reach the window's widget.
class TppReportTreeMenuWatcher : public QObject {
public:
    // The parent is the watched widget, so the watcher is deleted together with it.
    TppReportTreeMenuWatcher(TppReportTreeWindow* window, QObject* parent)
        : QObject(parent), window_(window) {}

protected:
    // Returning true ends the event here, so no further widget answers the same request with a
    // second menu.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::ContextMenu) return QObject::eventFilter(watched, event);
        auto* request = static_cast<QContextMenuEvent*>(event);
        window_->RunHandler([&] {
            window_->ContextMenuAt(request->globalPos(),
                                   request->reason() == QContextMenuEvent::Keyboard);
        });
        return true;
    }

private:
    TppReportTreeWindow* window_;
};

// A null node gives a null object, on which both casts fail, so the answer is false and callers
// need not test the selection first.
bool ppIsRenamableNode(TTreeNode* node) {
    TObject* object = node ? node->Data() : nullptr;
    return dynamic_cast<TppComponent*>(object) || dynamic_cast<TppChildReport*>(object);
}

// Builds from the top pane down and sets the inspector last, because SetInspector reads the object
// outline's selection and writes the inspector's title, which must both exist by then.
TppReportTreeWindow::TppReportTreeWindow(TComponent* owner) : TppToolWindow(owner) {
    SetLeft(3);
    SetTop(107);
    SetWidth(180);
    SetHeight(305);
    images_ = NewObject<TppClassImageList>(this);

    reportPane_ = MakeFormPane(this);
    reportPane_->SetBounds(0, 0, 250, 100);
    reportPane_->SetAlign(alTop);
    reportTitle_ = MakeFormTitle(this, reportPane_, ppGetLanguageText(390));
    reportOutline_ = MakeOutline(this, reportPane_);
    reportOutline_->SetHeight(71);
    reportOutline_->SetShowRootNode(true);
    reportOutline_->SetClassImages(images_);
    // The builder links itself to the outline and unlinks on destruction, so it has to go while
    // the outline still exists; BeforeDestruction sees to that.
    reportBuilder_ = std::make_unique<TppReportOutlineTreeBuilder>(reportOutline_);
    // Hidden until the report outline holds more than one node; SetReport and ReportAdded then
    // show it through PaneLayout.
    reportPane_->SetVisible(false);
    topSplitter_ = MakeSplitter(this, alTop);
    topSplitter_->SetVisible(false);

    objectPane_ = MakeFormPane(this);
    objectPane_->SetAlign(alClient);
    objectTitle_ = MakeFormTitle(this, objectPane_, ppGetLanguageText(631));
    objectOutline_ = MakeOutline(this, objectPane_);
    objectOutline_->SetShowRootNode(false);
    objectOutline_->SetClassImages(images_);
    objectBuilder_ = std::make_unique<TppReportObjectTreeBuilder>(objectOutline_);
    objectBuilder_->SetUseCaptions(true);

    inspectorPane_ = MakeFormPane(this);
    // Half the window: a pane of 400 pixels in a window of 305 would hide both outlines.
    inspectorPane_->SetBounds(0, 0, Width(), ClientHeight() / 2);
    inspectorPane_->SetAlign(alBottom);
    inspectorTitle_ = MakeFormTitle(this, inspectorPane_, QStringLiteral("Properties "));
    bottomSplitter_ = MakeSplitter(this, alBottom);

    states_ = std::make_unique<TppTreeStates>(reportOutline_);

    menu_ = NewObject<TPopupMenu>(this);
    const struct {
        const char* name;
        QString caption;
        bool checked;
    } items[] = {{"mniReportOutline", ppGetLanguageText(390), false},
                 {"mniObjectOutline", ppGetLanguageText(631), true},
                 {"mniObjectInspector", QStringLiteral("Object Inspector"), true},
                 {"mniLine1", QStringLiteral("-"), false},
                 {"mniShowTitle", ppGetLanguageText(632), true},
                 {"mniLine2", QStringLiteral("-"), false},
                 {"mniRename", ppGetLanguageText(542), false}};
    for (const auto& row : items) {
        auto* item = NewObject<TMenuItem>(this);
        item->SetName(QLatin1String(row.name));
        item->SetCaption(row.caption);
        item->SetChecked(row.checked);
        item->OnClick = TNotifyEvent(this, &TppReportTreeWindow::MenuClick);
        menu_->Items()->Add(item);
    }
    // Passes the menu's own popup component back to MenuPopup, so whoever opens the menu must set
    // that component first.
    menu_->OnPopup =
        TNotifyEvent::FromFunction([this](TObject*) { MenuPopup(menu_->PopupComponent()); });

    // Both outlines share these handlers; where it matters, the sender tells which tree is meant.
    for (TppReportTreeView* outline : {reportOutline_, objectOutline_}) {
        outline->OnEditing = TTVEditingEvent(this, &TppReportTreeWindow::OutlineEditing);
        outline->OnEdited = TTVEditedEvent(this, &TppReportTreeWindow::OutlineEdited);
        outline->OnMouseDown = TMouseEvent(this, &TppReportTreeWindow::OutlineMouseDown);
        outline->OnHelp = TppHelpRequestEvent::FromFunction(
            [this](TObject*, QString& file, bool& call, QString& keyword) {
                DoHelpRequest(file, call, keyword);
            });
    }
    objectOutline_->OnChange = TTVChangedEvent(this, &TppReportTreeWindow::ObjectOutlineChange);
    reportOutline_->OnChange = TTVChangedEvent(this, &TppReportTreeWindow::ReportOutlineChange);

    auto* inspector = NewObject<TppJvInspector>(this);
    // The adapter is kept in a member because inspector_ is a plain pointer that does not keep it
    // alive.
    ownInspector_ = std::make_unique<TOwnInspector>(inspector);
    SetInspector(inspector, ownInspector_.get());
}

// Defaulted here, where the headers of the builders and tree states are included, so that their
// owning pointers delete complete types.
TppReportTreeWindow::~TppReportTreeWindow() = default;

// Lets go of everything that refers to the child controls before the base class goes on with the
// destruction: the builders unlink from views that still exist, and a cleared inspector_ turns
// later calls of SetInspectorObject into a mere caption update.
void TppReportTreeWindow::BeforeDestruction() {
    // Expires the weak pointers held by queued messages, which then return without touching the
    // window.
    alive_.reset();
    reportBuilder_.reset();
    objectBuilder_.reset();
    states_.reset();
    // The report may outlive the window and must not notify it afterwards.
    if (report_) report_->RemoveFreeNotification(this);
    report_ = nullptr;
    inspector_ = nullptr;
    TppToolWindow::BeforeDestruction();
}

// Forgets components that are being removed. The two tests are independent, and the inspector is
// emptied when the report goes so that it does not keep showing a dying object.
void TppReportTreeWindow::Notification(TComponent* component, TOperation operation) {
    TppToolWindow::Notification(component, operation);
    if (operation != opRemove) return;
    if (component == report_) {
        report_ = nullptr;
        SetInspectorObject(nullptr);
    }
    // The adapter goes with its control, as it would forward calls to a control that no longer
    // exists.
    if (component == inspectorControl_) {
        inspectorControl_ = nullptr;
        inspector_ = nullptr;
    }
}

TMenuItem* TppReportTreeWindow::MenuItem(int index) const {
    return menu_->Items()->Items(index);
}

// Takes a control together with the interface that drives it; neither becomes owned here. A null
// control leaves the window without an inspector, and the interface passed along is then ignored.
// The divider is handed on from one inspector to the next: with divider_ at -1, a first inspector
// at 75 sets it to 75, and the next one is moved to 75.
void TppReportTreeWindow::SetInspector(TWinControl* control, IppReportTreeInspector* inspector) {
    if (inspectorControl_) {
        inspectorControl_->RemoveFreeNotification(this);
        // The window's own inspector stays its child; another one takes its place.
        if (inspectorControl_ != control) inspectorControl_->SetVisible(false);
    }
    if (control) control->SetVisible(true);
    inspectorControl_ = control;
    inspector_ = control ? inspector : nullptr;
    if (!control) return;
    control->FreeNotification(this);
    control->SetParent(inspectorPane_);
    control->SetAlign(alClient);
    // Until settings or a first inspector gave one, the inspector keeps its own divider.
    if (divider_ >= 0)
        inspector_->SetDivider(divider_);
    else
        divider_ = inspector_->Divider();
    // A new inspector starts with the selected object, or with the report when nothing is
    // selected.
    SetInspectorObject(objectOutline_->GetSelectedObject() ? objectOutline_->GetSelectedObject()
                                                           : report_);
}

// Works without an inspector as well: the object is then dropped and only the title is refreshed.
void TppReportTreeWindow::SetInspectorObject(TObject* object) {
    if (inspector_) inspector_->SetObject(object);
    InspectorObjectChanged();
}

void TppReportTreeWindow::InspectorObjectChanged() {
    // The title keeps its fixed text: the named one has no text in the library's table.
    inspectorTitle_->SetCaption(QStringLiteral("Properties "));
}

void TppReportTreeWindow::ShowMessage(const QString& text) {
    // Said once the rename's editor has closed: a box over an open editor takes its focus,
    // and losing the focus commits the edit again.
    std::weak_ptr<bool> alive = alive_;
    // The queued call is bound to the application object, so Qt does not cancel it when the window
    // goes. The weak pointer takes over that task and is tested when the call runs, not when it is
    // queued.
    QMetaObject::invokeMethod(
        qApp,
        [this, alive, text] {
            if (alive.expired()) return;
            if (OnShowMessage)
                OnShowMessage(this, text);
            else
                ::ShowMessage(text);
        },
        Qt::QueuedConnection);
}

// Shows another report. The free notification moves from the old report to the new one, so
// Notification can clear report_ when the report is removed.
void TppReportTreeWindow::SetReport(TppCustomReport* report) {
    if (IsDestroying()) return;
    ppRelink(this, report_, report);
    {
        // The guard ends with this block because SelectReport returns at once while sync_ is
        // false. When the call comes from a change handler, sync_ was false before and stays so,
        // and SelectReport then does nothing.
        QScopedValueRollback guard(sync_, false);
        objectOutline_->SetReport(report);
        SetInspectorObject(report);
        // An outline that already shows a report is kept when another one is chosen; just its
        // selection moves, in SelectReport. It is filled anew when it had no report, and emptied
        // when the new one is null.
        if (!report || !reportOutline_->Report()) {
            reportOutline_->SetReport(report);
            // Built afresh, the outline holds its first node: the report shown takes the
            // selection back also when a click in the outline, running now, switched to it.
            if (report) reportOutline_->SelectObject(report);
            if (reportOutline_->Items()->Count() > 1) PaneLayout(true, true);
        }
    }
    SelectReport(report);
}

// Looks the report up by the nodes' data, rebuilding the outline once if it has no node yet. A
// second miss leaves the node null, which clears the selection.
void TppReportTreeWindow::SelectReport(TObject* report) {
    if (reportOutline_->GetSelectedObject() == report || !sync_) return;
    QScopedValueRollback guard(sync_, false);
    auto find = [this, report]() -> TTreeNode* {
        TTreeNodes* nodes = reportOutline_->Items();
        for (int i = 0; i < nodes->Count(); ++i)
            if (nodes->Item(i)->Data() == report) return nodes->Item(i);
        return nullptr;
    };
    TTreeNode* node = find();
    if (!node) {
        reportOutline_->Rebuild();
        node = find();
    }
    reportOutline_->SetSelected(node);
}

// Puts back the selection of the report outline but not that of the object outline; DoShow, which
// needs the latter, saves and restores it around this call.
void TppReportTreeWindow::Rebuild() {
    QScopedValueRollback guard(sync_, false);
    TObject* selected = reportOutline_->GetSelectedObject();
    reportOutline_->Rebuild();
    if (selected) reportOutline_->SelectObject(selected);
    objectOutline_->Rebuild();
}

void TppReportTreeWindow::DoShow() {
    // Docked, the dock gives the height once it places the window, which fits the panes then.
    if (fitPending_ && Floating()) KeepOutlinesUsable();
    // ObjectChanged sets stale_ while the window is hidden, so many changes then cost a single
    // rebuild here.
    if (stale_) {
        stale_ = false;
        TObject* selected = objectOutline_->GetSelectedObject();
        Rebuild();
        QScopedValueRollback guard(sync_, false);
        if (selected) objectOutline_->SelectObject(selected);
    }
    TppToolWindow::DoShow();
}

// Selects on behalf of the caller, without raising OnSelectObject. Since the change handler stays
// silent under the guard, the inspector has to be set here by hand.
void TppReportTreeWindow::SelectObject(TObject* object) {
    if (objectOutline_->GetSelectedObject() == object || !sync_) return;
    QScopedValueRollback guard(sync_, false);
    TTreeNode* node = nullptr;
    if (objectOutline_->FindNode(object, node)) {
        objectOutline_->SetSelected(node);
        SetInspectorObject(object);
    } else {
        // An object without a node, null for instance, clears the selection, and the inspector
        // falls back to the selected report.
        objectOutline_->SetSelected(nullptr);
        SetInspectorObject(reportOutline_->GetSelectedObject());
    }
}

TObject* TppReportTreeWindow::GetSelectedObject() const {
    return objectOutline_->GetSelectedObject();
}

TObject* TppReportTreeWindow::GetSelectedReport() const {
    return reportOutline_->GetSelectedObject();
}

void TppReportTreeWindow::ReportAdded(TppCustomReport* report) {
    QScopedValueRollback guard(sync_, false);
    reportOutline_->AddObject(report);
    // Tests for exactly two nodes, not for two or more: going from 1 to 2 opens the report pane,
    // while going from 2 to 3 leaves a pane the user has hidden alone.
    if (reportOutline_->Items()->Count() == 2) PaneLayout(true, true);
}

void TppReportTreeWindow::ReportRemoved(TppCustomReport* report) {
    QScopedValueRollback guard(sync_, false);
    reportOutline_->RemoveObject(report);
    // The counterpart of ReportAdded: with one node left there is nothing to choose between, so
    // the report pane closes and the object pane is shown.
    if (reportOutline_->Items()->Count() == 1) PaneLayout(false, true);
}

void TppReportTreeWindow::ObjectAdded(TObject* object) {
    TTreeNode* node = nullptr;
    // An object reported twice keeps its first node.
    if (objectOutline_->FindNode(object, node)) return;
    QScopedValueRollback guard(sync_, false);
    objectOutline_->AddObject(object);
}

void TppReportTreeWindow::ObjectRemoved(TObject* object) {
    QScopedValueRollback guard(sync_, false);
    objectOutline_->RemoveObject(object);
}

// Brings the captions in both trees up to date. A null object is ignored, and a hidden window
// merely notes that it must rebuild when shown.
void TppReportTreeWindow::ObjectChanged(TObject* object) {
    if (!object) return;
    if (!Visible()) {
        // A component put back in its place by Undo, say, would stay where it was added.
        stale_ = true;
        return;
    }
    TTreeNode* node = nullptr;
    if (auto* subReport = dynamic_cast<TppSubReport*>(object)) {
        // In the report outline a subreport is represented by its child report, so that is the key
        // to look up, while the text comes from the subreport.
        if (reportOutline_->FindNode(subReport->ChildReport(), node))
            node->SetText(subReport->GetCaption());
    } else if (auto* report = dynamic_cast<TppCustomReport*>(object)) {
        if (reportOutline_->FindNode(report, node)) node->SetText(report->GetDescription());
    }
    QScopedValueRollback guard(sync_, false);
    // May make the node again and reselect it, so it runs under the guard to keep that from
    // looking like a user's choice.
    objectOutline_->RefreshObject(object);
}

// Places the inspector by what else is seen: at the bottom under a splitter when an outline is
// visible, over the whole window when it is alone. The splitter is hidden whenever it would have
// nothing to divide.
void TppReportTreeWindow::ArrangeInspector(bool anyOutline) {
    if (!inspectorPane_->Visible()) {
        inspectorPane_->SetAlign(alBottom);
        bottomSplitter_->SetVisible(false);
    } else if (anyOutline) {
        // An inspector that filled the window has lost its own height, so it restarts at half: 150
        // in a client height of 300. One already at the bottom keeps its height.
        if (inspectorPane_->Align() == alClient) {
            inspectorPane_->SetAlign(alBottom);
            inspectorPane_->SetHeight(ClientHeight() / 2);
        }
        bottomSplitter_->SetVisible(true);
        bottomSplitter_->SetAlign(alBottom);
        // Puts the splitter just above the pane, so that of the two bottom-aligned controls the
        // pane lies lowest.
        bottomSplitter_->SetTop(inspectorPane_->Top() - 1);
    } else {
        inspectorPane_->SetAlign(alClient);
        bottomSplitter_->SetVisible(false);
    }
}

void TppReportTreeWindow::DoResize() {
    TppToolWindow::DoResize();
    KeepOutlinesUsable();
}

// Shrinks the inspector, and never enlarges it, until an outline has kUsablePane pixels left. In a
// client height of 305 with a report pane of 100 and splitters of 2, above is 40 + 2 + 100 + 2 =
// 144, so an inspector of 200 is cut to 161.
void TppReportTreeWindow::KeepOutlinesUsable() {
    // Resized while being built, before its panes exist.
    if (!bottomSplitter_) return;
    fitPending_ = false;
    // An inspector that is hidden or fills the window takes no height from an outline.
    if (!inspectorPane_->Visible() || inspectorPane_->Align() != alBottom) return;
    if (!objectPane_->Visible() && !reportPane_->Visible()) return;
    int above = kUsablePane + bottomSplitter_->Height();
    if (reportPane_->Visible() && reportPane_->Align() == alTop)
        above += reportPane_->Height() + topSplitter_->Height();
    // In a very low window the inspector's own least height wins: 150 - 144 would leave 6, so it
    // gets 40.
    const int most = std::max(ClientHeight() - above, kUsablePane);
    if (inspectorPane_->Height() > most) {
        inspectorPane_->SetHeight(most);
        bottomSplitter_->SetTop(inspectorPane_->Top() - 1);
    }
}

// Shows the report pane if r and the object pane if o. The inspector's visibility is not passed in
// but read from its pane, so callers must set it before the call.
void TppReportTreeWindow::PaneLayout(bool r, bool o) {
    bool objectVisible = false;
    if (r && o) {
        // The pane leaves the alignment while the splitter is shown and aligned; the two are then
        // stacked by position, the splitter's top on the pane's lower edge, for instance 0 + 100.
        reportPane_->SetAlign(alNone);
        topSplitter_->SetVisible(true);
        topSplitter_->SetAlign(alTop);
        reportPane_->SetVisible(true);
        reportPane_->SetAlign(alTop);
        reportPane_->SetHeight(100);
        topSplitter_->SetTop(reportPane_->Top() + reportPane_->Height());
        objectVisible = true;
    } else if (r) {
        // Alone, the report pane fills the space the inspector leaves, and objectVisible stays
        // false.
        reportPane_->SetAlign(alClient);
        reportPane_->SetVisible(true);
        topSplitter_->SetVisible(false);
    } else {
        reportPane_->SetVisible(false);
        topSplitter_->SetVisible(false);
        if (o) objectPane_->SetAlign(alClient);
        objectVisible = o;
    }
    objectPane_->SetVisible(objectVisible);
    ArrangeInspector(r || o);
    // The check marks are read back from the panes, so they match the layout whoever asked for it.
    MenuItem(miReportOutline)->SetChecked(reportPane_->Visible());
    MenuItem(miObjectOutline)->SetChecked(objectPane_->Visible());
    MenuItem(miObjectInspector)->SetChecked(inspectorPane_->Visible());
    Realign();
}

void TppReportTreeWindow::SetTitleBarVisible(bool value) {
    titleBarVisible_ = value;
    reportTitle_->SetVisible(value);
    objectTitle_->SetVisible(value);
    MenuItem(miShowTitle)->SetChecked(value);
    // A title takes 21 pixels, so a least size of 40 leaves 19 for the tree; without the title, 20
    // gives about the same.
    topSplitter_->SetMinSize(value ? 40 : 20);
}

// Prepares the menu for the component it opens over. Rename starts hidden and appears just for an
// outline whose selected node can be renamed, so over a title bar or the inspector it stays away.
void TppReportTreeWindow::MenuPopup(TComponent* component) {
    menu_->SetPopupComponent(component);
    TMenuItem* rename = MenuItem(miRename);
    rename->SetVisible(false);
    if (component == objectOutline_ && ppIsRenamableNode(objectOutline_->Selected()))
        rename->SetVisible(true);
    else if (component == reportOutline_ && ppIsRenamableNode(reportOutline_->Selected()))
        rename->SetVisible(true);
    const bool report = reportPane_->Visible();
    const bool object = objectPane_->Visible();
    const bool inspector = inspectorPane_->Visible();
    // The last visible pane cannot be hidden.
    MenuItem(miReportOutline)->SetEnabled(object || inspector);
    // With the object pane alone in view, report and inspector are both false, so its own item is
    // disabled while the other two can still be chosen.
    MenuItem(miObjectOutline)->SetEnabled(report || inspector);
    MenuItem(miObjectInspector)->SetEnabled(report || object);
}

void TppReportTreeWindow::MenuClick(TObject* sender) {
    // The item is known by its position. Separators and a sender not found in the menu end in the
    // default branch.
    const int index = menu_->Items()->IndexOf(static_cast<TMenuItem*>(sender));
    switch (index) {
    case miReportOutline:
        PaneLayout(!reportPane_->Visible(), objectPane_->Visible());
        break;
    case miObjectOutline:
        PaneLayout(reportPane_->Visible(), !objectPane_->Visible());
        break;
    case miObjectInspector:
        // Flipped before PaneLayout, which reads the inspector's visibility from the pane.
        inspectorPane_->SetVisible(!inspectorPane_->Visible());
        PaneLayout(reportPane_->Visible(), objectPane_->Visible());
        break;
    case miShowTitle:
        SetTitleBarVisible(!reportTitle_->Visible());
        break;
    // Opens the editor in the outline the menu was opened over. OutlineEditing then decides
    // whether editing is allowed, and OutlineEdited carries the new text to the object.
    case miRename: {
        TComponent* focused = menu_->PopupComponent();
        for (TppReportTreeView* outline : {objectOutline_, reportOutline_})
            if (focused == outline && outline->Selected()) {
                outline->Selected()->EditText();
                break;
            }
        break;
    }
    default:
        break;
    }
}

void TppReportTreeWindow::OutlineMouseDown(TObject* sender, TMouseButton button, TShiftState, int,
                                           int) {
    if (button != mbRight) return;
    // Set before OnPopup runs, since MenuPopup reads the component to decide about Rename.
    menu_->SetPopupComponent(dynamic_cast<TComponent*>(sender));
    if (menu_->OnPopup) menu_->OnPopup(menu_);
    const QPoint at = QCursor::pos();
    menu_->Popup(at.x(), at.y());
}

void TppReportTreeWindow::WindowCreated() {
    TppToolWindow::WindowCreated();
    // The filter needs the widget, which exists from here on. The widget is also the watcher's
    // parent, so no member has to keep it.
    Widget()->installEventFilter(new TppReportTreeMenuWatcher(this, Widget()));
}

// Opens the menu for requests that reach the window's widget. By keyboard the focused widget
// counts, by mouse the child under the pointer; if that lies in neither outline, the window itself
// is the menu's component.
void TppReportTreeWindow::ContextMenuAt(const QPoint& screen, bool byKeyboard) {
    QWidget* window = Widget();
    QWidget* under =
        byKeyboard ? QApplication::focusWidget() : window->childAt(window->mapFromGlobal(screen));
    TComponent* over = this;
    for (TppReportTreeView* outline : {objectOutline_, reportOutline_}) {
        // Widget is asked for only once the outline has a handle.
        if (!outline->HandleAllocated() || !under) continue;
        QWidget* view = outline->Widget();
        if (view != under && !view->isAncestorOf(under)) continue;
        // The outline's own right-click has opened the menu already.
        if (!byKeyboard) return;
        over = outline;
    }
    menu_->SetPopupComponent(over);
    // A keyboard request opens at the upper left corner of the focused widget, as the mouse may be
    // elsewhere.
    const QPoint at = byKeyboard && under ? under->mapToGlobal(QPoint(0, 0)) : screen;
    menu_->Popup(at.x(), at.y());
}

// Answers selections made by the user; those made by this window or during a rebuild are ignored.
// The guard stays up while OnSelectObject runs, so a listener that calls SelectObject in turn gets
// an immediate return.
void TppReportTreeWindow::ObjectOutlineChange(TObject*, TTreeNode*) {
    if (!sync_ || objectOutline_->Rebuilding()) return;
    QScopedValueRollback guard(sync_, false);
    SetInspectorObject(objectOutline_->GetSelectedObject());
    if (OnSelectObject) OnSelectObject(this);
}

void TppReportTreeWindow::ReportOutlineChange(TObject*, TTreeNode*) {
    if (!sync_ || reportOutline_->Rebuilding()) return;
    QScopedValueRollback guard(sync_, false);
    // A listener may call SetReport from here; the SelectReport at its end then does nothing, as
    // sync_ is still false.
    if (OnSelectReport) OnSelectReport(this);
}

void TppReportTreeWindow::OutlineEditing(TObject*, TTreeNode* node, bool& allow) {
    allow = ppIsRenamableNode(node);
}

void TppReportTreeWindow::OutlineEdited(TObject* sender, TTreeNode* node, QString& text) {
    NodeRenamed(dynamic_cast<TppReportTreeView*>(sender), node, text);
}

// A child report is renamed through its subreport. If that gives no component, or the node has no
// object, nothing happens; a refused name is reported through ShowMessage.
void TppReportTreeWindow::NodeRenamed(TppReportTreeView*, TTreeNode* node, QString& text) {
    TObject* object = node ? node->Data() : nullptr;
    if (auto* child = dynamic_cast<TppChildReport*>(object))
        object = dynamic_cast<TppComponent*>(child->SubReport());
    if (!object) return;
    QString message;
    if (!ppRenameReportObject(object, text, message)) ShowMessage(message);
}

// First half of a pair around a change of parent. The state is saved before the builders clear the
// nodes it is taken from, and sync_ is left false on purpose until ParentChanged.
void TppReportTreeWindow::ParentChanging() {
    sync_ = false;
    states_->SaveState(1);
    reportBuilder_->Clear();
    objectBuilder_->Clear();
}

void TppReportTreeWindow::ParentChanged() {
    {
        QScopedValueRollback guard(sync_, false);
        reportOutline_->Rebuild();
        objectOutline_->Rebuild();
    }
    // Set outright, because the guard above puts back the false left by ParentChanging. It comes
    // before RestoreState, so a selection change during the restore passes the sync_ test in the
    // handlers.
    sync_ = true;
    states_->RestoreState(1);
}

void TppReportTreeWindow::SetLanguage(int index) {
    TppToolWindow::SetLanguage(index);
    SetCaption(ppGetLanguageText(391));
    reportTitle_->SetCaption(ppGetLanguageText(390));
    objectTitle_->SetCaption(ppGetLanguageText(631));
    MenuItem(miReportOutline)->SetCaption(ppGetLanguageText(390));
    MenuItem(miObjectOutline)->SetCaption(ppGetLanguageText(631));
    MenuItem(miObjectInspector)->SetCaption(ppGetLanguageText(1156));
    MenuItem(miShowTitle)->SetCaption(ppGetLanguageText(632));
    MenuItem(miRename)->SetCaption(ppGetLanguageText(542));
    Rebuild();
}

// Reads heights and the inspector's visibility before calling PaneLayout, which depends on them.
// The pane values default to the present state, so a missing entry changes nothing.
void TppReportTreeWindow::LoadSettings(TppIniStorage* storage) {
    TppToolWindow::LoadSettings(storage);
    if (!storage) return;
    SetTitleBarVisible(storage->ReadBool(kOutlineSection, QStringLiteral("TitleBarVisible"), true));
    // A pane is never made too small to be used, nor higher than the screens: out of that, a
    // height keeps the pane's own.
    const int highest = ppScreensBounds().height();
    // The inner maximum keeps the upper bound from falling below the lower one. With screens 1080
    // high, a stored 300 is taken, while 20 or 5000 leaves the pane's height as it is.
    auto height = [&](const char* key, TPanel* pane) {
        pane->SetHeight(ppReadBoundedInteger(storage, kOutlineSection, QLatin1String(key),
                                             kUsablePane, std::max(highest, kUsablePane),
                                             pane->Height()));
    };
    height("ReportOutlineHeight", reportPane_);
    height("ObjectOutlineHeight", objectPane_);
    height("ObjectInspectorHeight", inspectorPane_);
    inspectorPane_->SetVisible(storage->ReadBool(
        kOutlineSection, QStringLiteral("ObjectInspectorVisible"), inspectorPane_->Visible()));
    const bool r = storage->ReadBool(kOutlineSection, QStringLiteral("ReportOutlineVisible"),
                                     reportPane_->Visible());
    bool o = storage->ReadBool(kOutlineSection, QStringLiteral("ObjectOutlineVisible"),
                               objectPane_->Visible());
    // Settings that hide every pane would leave an empty window that cannot be mended.
    if (!r && !o && !inspectorPane_->Visible()) o = true;
    PaneLayout(r, o);
    // The name column no wider than the screens.
    divider_ = ppReadBoundedInteger(
        storage, kOutlineSection, QStringLiteral("ObjectInspectorDivider"), 0,
        ppScreensBounds().width(), inspector_ ? inspector_->Divider() : divider_);
    // Without an inspector the value waits in divider_, and SetInspector gives it to the next one.
    if (inspector_) inspector_->SetDivider(divider_);
    // Fitted to the height the window takes once placed (docked or floating), not to the
    // height it has before.
    fitPending_ = true;
}

void TppReportTreeWindow::SaveSettings(TppIniStorage* storage) {
    TppToolWindow::SaveSettings(storage);
    if (!storage) return;
    // Asks the inspector again, since its divider may have moved since divider_ was last set.
    if (inspector_) divider_ = inspector_->Divider();
    // Heights are raised to the least LoadSettings accepts: a pane of 25 is stored as 40, which
    // would otherwise be rejected on loading.
    storage->WriteInteger(kOutlineSection, QStringLiteral("ReportOutlineHeight"),
                          std::max(reportPane_->Height(), kUsablePane));
    storage->WriteInteger(kOutlineSection, QStringLiteral("ObjectOutlineHeight"),
                          std::max(objectPane_->Height(), kUsablePane));
    storage->WriteInteger(kOutlineSection, QStringLiteral("ObjectInspectorHeight"),
                          std::max(inspectorPane_->Height(), kUsablePane));
    storage->WriteBool(kOutlineSection, QStringLiteral("TitleBarVisible"), titleBarVisible_);
    storage->WriteBool(kOutlineSection, QStringLiteral("ReportOutlineVisible"),
                       reportPane_->Visible());
    storage->WriteBool(kOutlineSection, QStringLiteral("ObjectOutlineVisible"),
                       objectPane_->Visible());
    storage->WriteBool(kOutlineSection, QStringLiteral("ObjectInspectorVisible"),
                       inspectorPane_->Visible());
    // A negative divider means that neither settings nor an inspector has given one yet, so no
    // entry is written.
    if (divider_ >= 0)
        storage->WriteInteger(kOutlineSection, QStringLiteral("ObjectInspectorDivider"), divider_);
}
