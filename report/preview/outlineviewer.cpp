/*
 * Shows a report outline as a tree, takes the attached viewer to the page of a chosen entry, and
 * offers a popup menu that hides, expands and collapses the tree. UpdateFromPage reads the outline
 * from a page's draw command and has Reload rebuild the tree only when the outline has grown; the
 * page numbers lie beside the nodes in pages_. SetShowOutline changes the visibility, brings the
 * popup menu up to date and then announces the new state through the walkie talkie. Clear drops
 * the entries together with the popup menu, so showing the outline or AttachPopupMenu must follow
 * before right clicks work again.
 */
#include "report/preview/outlineviewer.h"

#include "platform/ui/application.h"
#include "platform/ui/menus.h"
#include "report/engine/outline/outlinenodes.h"
#include "report/foundation/communicator.h"
#include "report/foundation/errors.h"
#include "report/foundation/eventids.h"
#include "report/foundation/language.h"
#include "report/foundation/rtti.h"
#include "report/model/pages/page.h"
#include "report/preview/viewer.h"

#include <QContextMenuEvent>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QScopeGuard>
#include <QTreeWidget>

RL_DEFINE_CLASS(TppOutlineViewer) {}

namespace {

constexpr int kHideOutline = 1041;
constexpr int kShowOutline = 1042;
constexpr int kExpandOutline = 1043;
constexpr int kCollapseOutline = 1044;
constexpr int kOutlineMoreText = 1045;

// The walkie talkie goes only with its outline viewer: a Free from elsewhere is refused
// before anything of it is touched.
class TppOutlineWalkieTalkie : public TppCommunicator {
    RL_CLASS(TppOutlineWalkieTalkie, TppCommunicator)
public:
    explicit TppOutlineWalkieTalkie(TComponent* owner) : TppCommunicator(owner) {}
    void BeforeDestruction() override {
        if (!released)
            throw ETessalyError(QStringLiteral("TppOutlineViewer.Notification: Do not try to free "
                                               "the embedded walkie talkie."));
        inherited::BeforeDestruction();
    }
    // Set by the outline viewer's BeforeDestruction ahead of its inherited part; until then the
    // check above throws.
    bool released = false;
};

// Counts the entries below this one at all depths, without the entry itself: two children, one of
// which has three of its own, give (1 + 3) + (1 + 0) = 5.
int Descendants(const TppOutlineEntry& entry) {
    int count = 0;
    for (const TppOutlineEntryPtr& child : entry.Children)
        count += 1 + Descendants(*child);
    return count;
}

// Left double clicks (no expanding there) and right presses (no selecting there) never
// reach the tree; right clicks open the outline's popup menu.
class TOutlineMouseFilter : public QObject {
public:
    // With tree true the filter also swallows the mouse events named above; with false, as for the
    // viewer's widget, it handles nothing but the context menu. The parent is the watched widget,
    // so the filter goes when the widget does.
    TOutlineMouseFilter(QObject* parent, TppOutlineViewer* outline, bool tree)
        : QObject(parent), outline_(outline), tree_(tree) {}

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        switch (event->type()) {
        case QEvent::MouseButtonDblClick:
            return tree_ && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton;
        case QEvent::MouseButtonPress:
            return tree_ && static_cast<QMouseEvent*>(event)->button() == Qt::RightButton;
        case QEvent::ContextMenu: {
            // Between a Clear and the next AttachPopupMenu there is no menu, and the event goes on
            // to the widget.
            if (!outline_->PopupMenu()) return false;
            const QPoint at = static_cast<QContextMenuEvent*>(event)->globalPos();
            RunGuarded(outline_, [&] { outline_->ContextMenuAt(at.x(), at.y()); });
            return true;
        }
        default:
            return false;
        }
    }

private:
    TppOutlineViewer* outline_;
    bool tree_;
};

} // namespace

RL_DEFINE_CLASS(TppOutlineWalkieTalkie) {}

TppOutlineViewer::TppOutlineViewer(TComponent* owner) : TTreeView(owner) {
    walkieTalkie_ = NewObject<TppOutlineWalkieTalkie>(this);
    // Notification resets walkieTalkie_ when the component goes, so the pointer does not dangle
    // during teardown.
    walkieTalkie_->FreeNotification(this);
    SetReadOnly(true);
    SetShowRoot(false);
    // Keeps pages_ in step with the tree. A left-over key would be a dangling address, which a
    // later node could get again and so inherit a wrong page.
    OnDeletion = TTVChangedEvent(this, &TppOutlineViewer::NodeDeleted);
}

TppOutlineViewer::~TppOutlineViewer() = default;

void TppOutlineViewer::BeforeDestruction() {
    // The filter hangs on the viewer's widget, which may outlive this outline, and holds a plain
    // pointer to it. Deleting it also empties the QPointer.
    delete viewerFilter_.data();
    // Must come before the inherited call, which takes down what this component owns: the walkie
    // talkie throws if it is destroyed while the flag is still false.
    static_cast<TppOutlineWalkieTalkie*>(walkieTalkie_)->released = true;
    SetViewer(nullptr);
    inherited::BeforeDestruction();
    walkieTalkie_ = nullptr;
    popupMenu_ = nullptr;
}

void TppOutlineViewer::Notification(TComponent* component, TOperation operation) {
    inherited::Notification(component, operation);
    if (operation != opRemove) return;
    if (component == viewer_) viewer_ = nullptr;
    if (component == popupMenu_) popupMenu_ = nullptr;
    if (component == walkieTalkie_) walkieTalkie_ = nullptr;
}

void TppOutlineViewer::InitWidget(QWidget* widget) {
    // The colour and hot tracking can be set before the widget exists; their stored values are
    // applied to it here.
    inherited::InitWidget(widget);
    auto* tree = static_cast<QTreeWidget*>(widget);
    tree->setExpandsOnDoubleClick(false);
    tree->setItemsExpandable(true);
    tree->setFocusPolicy(Qt::ClickFocus);
    tree->setMouseTracking(true);
    tree->viewport()->setAttribute(Qt::WA_Hover, hotTrack_);
    tree->setContextMenuPolicy(Qt::DefaultContextMenu);
    // A scroll area's mouse and context menu events arrive at its viewport, so the filter sits
    // there and not on the tree widget.
    tree->viewport()->installEventFilter(new TOutlineMouseFilter(tree, this, true));
    SetColor(color_);
}

void TppOutlineViewer::SetColor(TColor value) {
    // Remembered even without a widget; InitWidget calls this method again once there is one.
    color_ = value;
    auto* tree = static_cast<QTreeWidget*>(ExistingWidget());
    if (!tree) return;
    QPalette palette = tree->palette();
    palette.setColor(QPalette::Base, ColorToQColor(value));
    tree->setPalette(palette);
}

void TppOutlineViewer::SetViewer(TppViewer* viewer) {
    if (viewer_ == viewer) return;
    // Takes the filter off the old viewer. ListenToViewer gives up while viewerFilter_ is set, so
    // the new viewer would otherwise get none.
    delete viewerFilter_.data();
    if (viewer_) viewer_->RemoveFreeNotification(this);
    viewer_ = viewer;
    if (viewer_) viewer_->FreeNotification(this);
    // The viewer had no popup menu of its own; the outline's comes with the next showing.
    ListenToViewer();
}

void TppOutlineViewer::ListenToViewer() {
    // May be called at any time and repeatedly: it waits for a viewer, a menu and an allocated
    // widget, and a filter already in place keeps a second one from being installed.
    if (!viewer_ || !popupMenu_ || viewerFilter_ || !viewer_->HandleAllocated()) return;
    QWidget* widget = viewer_->Widget();
    auto* filter = new TOutlineMouseFilter(widget, this, false);
    widget->installEventFilter(filter);
    viewerFilter_ = filter;
}

int TppOutlineViewer::PageOf(const TTreeNode* node) const {
    // Looks up without inserting, so asking about an unknown node leaves the map unchanged and
    // answers 0.
    const auto it = pages_.find(node);
    return it == pages_.end() ? 0 : it->second;
}

void TppOutlineViewer::NodeDeleted(TObject*, TTreeNode* node) {
    pages_.erase(node);
}

TTreeNode* TppOutlineViewer::AddItem(TTreeNode* parent, const QString& caption, int page) {
    TTreeNode* node = Items()->AddChild(parent, caption);
    pages_[node] = page;
    return node;
}

// --- loading -----------------------------------------------------------------------------------

void TppOutlineViewer::UpdateFromPage(TppPage* page) {
    if (!page) return;
    // A selection pointing at another page is dropped, because ScrollToPage does nothing while an
    // entry is selected.
    if (Selected() && PageOf(Selected()) != page->AbsolutePageNo()) SetSelected(nullptr);
    auto* command = dynamic_cast<TppOutlineDrawCommand*>(page->GetOutlineDrawCommand());
    // A page without an outline command leaves the tree as it stands.
    if (!command) return;
    const TppOutlineEntryPtr root = command->Outline();
    // Set before Reload, which reads it to decide whether the "...more..." row is needed.
    complete_ = command->Completed();
    // Only growth reloads. With 12 entries loaded, an outline of 8 or 12 keeps the tree and its
    // folding, and one of 15 rebuilds it.
    if (root && Descendants(*root) > nodeCount_) {
        Reload(*root, command->Completed());
        return;
    }
    if (!complete_) return;
    if (!root || root->Children.empty() || root->Children[0]->NodeType == ntNoOutline)
        MarkComplete();
    // The outline is finished and brought no further entries, so a "...more..." row left by an
    // earlier load has to go.
    const auto& roots = Items()->Roots();
    if (!roots.empty() && roots.back()->Text() == ppGetLanguageText(kOutlineMoreText))
        roots.back()->Delete();
}

void TppOutlineViewer::Reload(const TppOutlineEntry& root, bool completed) {
    Items()->BeginUpdate();
    // Ends the update on each way out, also when adding an entry throws.
    auto done = qScopeGuard([this] { Items()->EndUpdate(); });
    Items()->Clear();
    pages_.clear();
    // The root itself gets no row; its children become the top entries.
    AddItems(root, nullptr);
    FullExpand();
    nodeCount_ = Descendants(root);
    // An unfinished outline ends in two rows without a page: an empty one as a gap, then the
    // "...more..." text. CollapseOutline recognises the gap by its empty caption.
    if (nodeCount_ > 0 && !complete_) {
        AddItem(nullptr, QString(), 0);
        AddItem(nullptr, ppGetLanguageText(kOutlineMoreText), 0);
    }
    if (nodeCount_ == 1 && completed) MarkComplete();
}

void TppOutlineViewer::AddItems(const TppOutlineEntry& entry, TTreeNode* parent) {
    // Goes depth first: an entry's whole branch is added before its next sibling. PageReference is
    // stored with the node for GotoNodePage and ScrollToPage.
    for (const TppOutlineEntryPtr& child : entry.Children) {
        TTreeNode* node = AddItem(parent, child->Caption, child->PageReference);
        AddItems(*child, node);
    }
}

void TppOutlineViewer::MarkComplete() {
    complete_ = true;
    // With the outline final, the hover effect and the hint are switched off; Clear switches both
    // on again for the next report.
    SetHotTrack(false);
    showHint_ = false;
}

void TppOutlineViewer::SetHotTrack(bool value) {
    hotTrack_ = value;
    if (auto* tree = static_cast<QTreeWidget*>(ExistingWidget()))
        tree->viewport()->setAttribute(Qt::WA_Hover, value);
}

void TppOutlineViewer::ScrollToPage(int pageNo) {
    // The user's selection has priority over following the pages.
    if (Selected()) return;
    TTreeNode* node = Items()->GetFirstNode();
    while (node && PageOf(node) != pageNo)
        node = node->GetNext();
    auto* tree = static_cast<QTreeWidget*>(ExistingWidget());
    if (!node || !tree) return;
    // The node is matched to its widget item by position: both walks go through the tree in the
    // same order, so index 4 means four steps of the iterator.
    const int index = node->AbsoluteIndex();
    QTreeWidgetItemIterator it(tree);
    for (int i = 0; *it && i < index; ++i)
        ++it;
    if (*it) tree->scrollToItem(*it, QAbstractItemView::PositionAtTop);
}

void TppOutlineViewer::Clear() {
    Items()->Clear();
    pages_.clear();
    SetSelected(nullptr);
    // From 0, an outline with even one entry counts as grown and is loaded by the next
    // UpdateFromPage.
    nodeCount_ = 0;
    complete_ = false;
    SetHotTrack(true);
    showHint_ = true;
    FreePopupMenu();
}

// --- showing and the popup menu
// --------------------------------------------------------------------

void TppOutlineViewer::SetShowOutline(bool value) {
    // Stops a nested call made while SetVisible is at work, which would otherwise change the
    // visibility halfway through.
    if (updating_ > 0) return;
    ++updating_;
    {
        auto done = qScopeGuard([this] { --updating_; });
        QWidget* locked = nullptr;
        if (viewer_ && viewer_->Parent() && viewer_->Parent()->HandleAllocated()) {
            locked = viewer_->Parent()->Widget();
            // Updates already switched off by someone else stay that way; only a lock taken here
            // is undone below.
            if (!locked->updatesEnabled()) locked = nullptr;
            if (locked) locked->setUpdatesEnabled(false);
        }
        auto unlock = qScopeGuard([locked] {
            if (locked) locked->setUpdatesEnabled(true);
        });
        SetVisible(value);
    }
    if (value)
        AttachPopupMenu();
    else
        CaptionPopupMenu();
    // The parameter list holds the address of this local, so it has to live until the event has
    // been sent. The event goes out even when the visibility was already the same.
    bool visible = value;
    TraParamList params;
    params.AppendParam(QStringLiteral("Visible"), daBoolean);
    params.SetParamValueAddress(0, &visible);
    walkieTalkie_->SendEventToSubscribers(walkieTalkie_, ppevOutlineVisibleChange, &params);
}

void TppOutlineViewer::AttachPopupMenu() {
    // The menu comes first, since ListenToViewer installs nothing without one.
    CreatePopupMenu();
    ListenToViewer();
    CaptionPopupMenu();
}

void TppOutlineViewer::CreatePopupMenu() {
    if (popupMenu_) return;
    popupMenu_ = NewObject<TPopupMenu>(this);
    popupMenu_->FreeNotification(this);
    const struct {
        int text;
        void (TppOutlineViewer::*action)();
    } items[] = {{kHideOutline, &TppOutlineViewer::ToggleOutline},
                 {kExpandOutline, &TppOutlineViewer::ExpandOutline},
                 {kCollapseOutline, &TppOutlineViewer::CollapseOutline}};
    // The order of the table is fixed: CaptionPopupMenu and LanguageChanged find the items by
    // their positions 0, 1 and 2.
    for (const auto& entry : items) {
        auto* item = NewObject<TMenuItem>(this);
        item->SetCaption(ppGetLanguageText(entry.text));
        // Copied for the lambda, because the table is gone once this method returns.
        const auto action = entry.action;
        item->OnClick = TNotifyEvent::FromFunction([this, action](TObject*) { (this->*action)(); });
        popupMenu_->Items()->Add(item);
    }
}

void TppOutlineViewer::FreePopupMenu() {
    delete viewerFilter_.data();
    if (popupMenu_) popupMenu_->Free();
    popupMenu_ = nullptr;
}

void TppOutlineViewer::CaptionPopupMenu() {
    if (!popupMenu_) return;
    TMenuItem* items = popupMenu_->Items();
    const bool visible = Visible();
    // The first item offers the opposite of the present state, and expanding or collapsing is
    // enabled only while the tree can be seen.
    items->Items(0)->SetCaption(ppGetLanguageText(visible ? kHideOutline : kShowOutline));
    items->Items(1)->SetEnabled(visible);
    items->Items(2)->SetEnabled(visible);
}

void TppOutlineViewer::ContextMenuAt(int screenX, int screenY) {
    if (!popupMenu_) return;
    popupMenu_->SetPopupComponent(this);
    popupMenu_->Popup(screenX, screenY);
}

void TppOutlineViewer::LanguageChanged(TppOutlineDrawCommand* command) {
    if (popupMenu_) {
        // Covers the first item, whose text depends on the visibility; the other two have fixed
        // texts, renewed here.
        CaptionPopupMenu();
        popupMenu_->Items()->Items(1)->SetCaption(ppGetLanguageText(kExpandOutline));
        popupMenu_->Items()->Items(2)->SetCaption(ppGetLanguageText(kCollapseOutline));
    }
    if (command) command->LanguageChanged();
}

void TppOutlineViewer::ToggleOutline() {
    SetShowOutline(!GetShowOutline());
}

void TppOutlineViewer::ExpandOutline() {
    Items()->BeginUpdate();
    auto done = qScopeGuard([this] { Items()->EndUpdate(); });
    FullExpand();
}

void TppOutlineViewer::CollapseOutline() {
    Items()->BeginUpdate();
    auto done = qScopeGuard([this] { Items()->EndUpdate(); });
    TTreeNode* first = Items()->GetFirstNode();
    if (!first) return;
    TTreeNode* next = first->GetNextSibling();
    // Several entries at the top (not only the filler before "...more..."): those fold;
    // else the one report entry stays open and its children fold.
    TTreeNode* from = next && !next->Text().isEmpty() ? first : first->GetFirstChild();
    for (TTreeNode* node = from; node; node = node->GetNextSibling())
        node->Collapse(true);
}

// --- clicks
// ----------------------------------------------------------------------------------------

void TppOutlineViewer::GotoNodePage(TTreeNode* node) {
    const int page = PageOf(node);
    // Page 0 marks the filler rows, and unknown nodes give 0 too; neither moves the viewer.
    if (page > 0 && viewer_) viewer_->GotoPage(page);
}

void TppOutlineViewer::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
    // The rest also serves a click on the entry already selected, where the selection does not
    // change and Change brings no jump.
    inherited::MouseDown(button, shift, x, y);
    if (button != mbLeft) return;
    auto* tree = static_cast<QTreeWidget*>(ExistingWidget());
    TTreeNode* node = GetNodeAt(x, y);
    if (!tree || !node) return;
    // Only over the entry's icon or caption, not the indentation or the row's empty end.
    const QPoint p = tree->viewport()->mapFrom(tree, QPoint(x, y));
    QTreeWidgetItem* item = tree->itemAt(p);
    if (!item) return;
    const QRect cell = tree->visualItemRect(item);
    const int icon = item->icon(0).isNull() ? 0 : tree->iconSize().width() + 4;
    // With an icon 16 pixels wide and a caption of 50, the label is 16 + 4 + 50 + 8 = 78 pixels
    // from the cell's left edge; a click further right does nothing.
    const int label = icon + QFontMetrics(tree->font()).horizontalAdvance(node->Text()) + 8;
    if (p.x() < cell.left() || p.x() > cell.left() + label) return;
    GotoNodePage(node);
}

void TppOutlineViewer::Change(TTreeNode* node) {
    inherited::Change(node);
    // The node is null when the selection is cleared, as UpdateFromPage and Clear do, and the
    // viewer then stays on its page.
    if (node) GotoNodePage(node);
}
