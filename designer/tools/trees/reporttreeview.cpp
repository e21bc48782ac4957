/*
 * Shows a report as a tree that an attached builder fills, and keeps the nodes in step as objects
 * are added, removed, refreshed or freed. The builder keeps a map from object to node, which
 * lookups go through, so each node deletion has to update that map as well. View and builder refer
 * to each other without ownership, and each clears the other's link when destroyed. Requests on
 * the view are passed to the builder, while the builder's removal of child components goes back
 * through the view. The help and popup functions here serve the list view too.
 */
#include "designer/tools/trees/reporttreeview.h"

#include "designer/tools/trees/classimagelist.h"
#include "platform/ui/inputtypes.h"
#include "platform/ui/menus.h"
#include "report/foundation/communicator.h"
#include "report/foundation/utils.h"
#include "report/model/bands/band.h"
#include "report/model/report/childreport.h"

#include <QCursor>
#include <QDir>
#include <QScopeGuard>
#include <vector>

RL_DEFINE_CLASS(TppReportTreeView) {}

void ppRequestBuilderHelp(TObject* sender, const TppHelpRequestEvent& event, QString fileName,
                          QString keyword) {
    // The strings are taken by value, so nothing done to them here reaches the caller.
    fileName = ppHelpFilePath(fileName);
    bool callHelp = true;
    // The handler runs before the help is shown and can cancel it through callHelp. Without a
    // handler the flag stays true, and then only an empty file name stops the help.
    if (event) event(sender, fileName, callHelp, keyword);
    if (callHelp && !fileName.isEmpty()) ppShowHelpKeyword(fileName, keyword);
}

// ---------------------------------------------------------------------------------------------
// TppTreeBuilder

TppTreeBuilder::TppTreeBuilder(TppReportTreeView* view) : view_(view) {
    if (view_) view_->SetBuilder(this);
}

TppTreeBuilder::~TppTreeBuilder() {
    // The comparison keeps a builder that has been replaced from clearing the link to its
    // successor.
    if (view_ && view_->builder_ == this) view_->builder_ = nullptr;
}

void TppTreeBuilder::Build() {
    // The map goes together with the nodes, since its entries would otherwise point to deleted
    // ones.
    nodes_.clear();
    if (view_) view_->Items()->Clear();
}

void TppTreeBuilder::GetHelpKeyword(QString& keyword) {
    TObject* object = view_ ? GetObjectOfNode(view_->Selected()) : nullptr;
    // For a selected TppChildReport this gives "TppChildReport_Object;". With nothing selected, or
    // a node whose object is no component, the keyword is empty.
    keyword = object ? object->ClassName() + QStringLiteral("_Object;") : QString();
}

void TppTreeBuilder::GetHelpFile(QString& fileName) {
    fileName = QStringLiteral("Quorvex.hlp");
}

QString TppTreeBuilder::GetNodeCaption(TObject* object) const {
    if (auto* communicator = dynamic_cast<TppCommunicator*>(object))
        return communicator->GetUserName();
    if (auto* component = dynamic_cast<TComponent*>(object)) return component->Name();
    return {};
}

void TppTreeBuilder::AddObject(TObject* object) {
    if (!view_ || !object) return;
    TTreeNode* parent = nullptr;
    // The parent's node must exist before the child is added. If the parent has none, or the
    // object is no component, the new node goes to the top level.
    if (auto* component = dynamic_cast<TComponent*>(object))
        if (TComponent* parentComponent = component->GetParentComponent())
            parent = NodeOf(parentComponent);
    AddNode(parent, GetNodeCaption(object), object, object->ClassName());
}

void TppTreeBuilder::RemoveObject(TObject* object) {
    TTreeNode* node = NodeOf(object);
    if (!node || !view_) return;
    // Each removal can delete a child node, so the loop runs backwards and the indexes still to be
    // visited stay valid. Going through the view gives each child component the same full removal
    // as this one.
    for (int i = node->Count() - 1; i >= 0; --i) {
        TTreeNode* child = node->Item(i);
        if (auto* childObject = dynamic_cast<TComponent*>(child->Data()))
            view_->RemoveObject(childObject);
    }
    // Nodes of objects that are no components leave with the node.
    std::vector<TTreeNode*> pending{node};
    while (!pending.empty()) {
        TTreeNode* n = pending.back();
        pending.pop_back();
        auto it = nodes_.find(n->Data());
        // The entry is erased only if it names this very node. An object shown by nodes A and B
        // and registered for B stays registered when A is removed.
        if (it != nodes_.end() && it.value() == n) nodes_.erase(it);
        for (int i = 0; i < n->Count(); ++i)
            pending.push_back(n->Item(i));
    }
    // The node is deleted last, because the walk above still reads its data and children.
    node->Delete();
}

bool TppTreeBuilder::FindNode(TObject* object, TTreeNode*& node) const {
    node = NodeOf(object);
    return node != nullptr;
}

int TppTreeBuilder::GetImageIndex(const QString& className) const {
    if (!view_ || !view_->ClassImages()) return -1;
    return view_->ClassImages()->IndexOfClass(className);
}

TObject* TppTreeBuilder::GetObjectOfNode(TTreeNode* node) const {
    if (!node) return nullptr;
    // Objects that are no components give null here, whereas the view's GetSelectedObject returns
    // the node's data as it is.
    return dynamic_cast<TComponent*>(node->Data());
}

void TppTreeBuilder::SelectFirstNode() {
    if (!view_) return;
    TTreeNode* first = view_->Items()->GetFirstNode();
    if (!first) return;
    view_->SetSelected(first);
    first->MakeVisible();
}

TTreeNode* TppTreeBuilder::AddNode(TTreeNode* parent, const QString& caption, TObject* object,
                                   const QString& className) {
    TTreeNode* node = view_->Items()->AddChildObject(parent, caption, object);
    const int image = GetImageIndex(className);
    node->SetImageIndex(image);
    node->SetSelectedIndex(image);
    // A node may have no object, only a caption and the image of the given class; such a node is
    // not registered and cannot be found by object.
    if (object) Register(object, node);
    return node;
}

// ---------------------------------------------------------------------------------------------
// TppReportTreeView

TppReportTreeView::TppReportTreeView(TComponent* owner) : TTreeView(owner) {
    SetHideSelection(false);
    SetShowRoot(true);
}

TppReportTreeView::~TppReportTreeView() = default;

void TppReportTreeView::BeforeDestruction() {
    if (builder_) builder_->SetView(nullptr);
    builder_ = nullptr;
    // Ends the report's notifications to this view, so a report that lives longer does not call a
    // destroyed tree.
    if (report_) report_->RemoveFreeNotification(this);
    report_ = nullptr;
    SetPopupMenu(nullptr);
    TTreeView::BeforeDestruction();
}

void ppPopupMenuAtCursor(TPopupMenu* menu, TComponent* view) {
    if (!menu) return;
    // The menu is told its view before it opens, so its handlers can ask which view it was opened
    // for. The position comes from the global cursor, as the mouse event's x and y are relative to
    // the view.
    menu->SetPopupComponent(view);
    const QPoint at = QCursor::pos();
    menu->Popup(at.x(), at.y());
}

void TppReportTreeView::SetPopupMenu(TPopupMenu* menu) {
    ppRelink(this, popupMenu_, menu);
}

void TppReportTreeView::Notification(TComponent* component, TOperation operation) {
    TTreeView::Notification(component, operation);
    if (operation != opRemove) return;
    if (component == popupMenu_) popupMenu_ = nullptr;
    if (component == classImages_) {
        classImages_ = nullptr;
        // The base tree was given the same image list in SetClassImages and has to drop it too.
        SetImages(nullptr);
    }
    // A watched object freed while shown (a data pipeline) leaves with its node.
    if (component != report_ && builder_ && builder_->NodeOf(component) && !IsDestroying())
        builder_->RemoveObject(component);
    if (component == report_) {
        // A freed report leaves no node pointing into it.
        report_ = nullptr;
        if (!IsDestroying()) {
            // Build is preferred to clearing the items directly, because it also empties the
            // builder's map.
            if (builder_)
                builder_->Build();
            else
                Items()->Clear();
        }
    }
}

void TppReportTreeView::SetReport(TComponent* report) {
    ppRelink(this, report_, report);
    Rebuild();
}

void TppReportTreeView::SetShowRootNode(bool value) {
    // The flag also decides whether Rebuild opens the first node, so the tree is filled again
    // after a change.
    showRoot_ = value;
    SetShowRoot(value);
    Rebuild();
}

void TppReportTreeView::SetBuilder(TppTreeBuilder* builder) {
    if (builder_ == builder) return;
    if (builder_) builder_->SetView(nullptr);
    builder_ = builder;
    if (builder_) builder_->SetView(this);
}

void TppReportTreeView::SetClassImages(TppClassImageList* images) {
    if (classImages_ == images) return;
    ppRelink(this, classImages_, images);
    SetImages(images);
}

void TppReportTreeView::EndUpdate() {
    // Only the call that brings the count from 1 to 0 rebuilds, and a surplus call is ignored.
    // Rebuild requests made in between are dropped, and this one stands in for them.
    if (updateCount_ <= 0) return;
    if (--updateCount_ == 0) Rebuild();
}

void TppReportTreeView::DoBeforeRebuild() {
    if (OnBeforeRebuild) OnBeforeRebuild(this);
}

void TppReportTreeView::DoAfterRebuild() {
    if (OnAfterRebuild) OnAfterRebuild(this);
}

void TppReportTreeView::Rebuild() {
    if (IsDestroying() || updateCount_ > 0) return;
    DoBeforeRebuild();
    rebuilding_ = true;
    Items()->BeginUpdate();
    // The guard runs when the function is left, so the nodes below are opened while drawing is
    // still held back and Rebuilding is still true. OnAfterRebuild then sees the finished tree.
    auto done = qScopeGuard([this] {
        Items()->EndUpdate();
        rebuilding_ = false;
        DoAfterRebuild();
    });
    if (builder_) builder_->Build();
    TTreeNode* first = Items()->GetFirstNode();
    if (showRoot_ && first) {
        first->Expand(false);
        // A child report's root is its sub-report: its own node opens too.
        if (dynamic_cast<TppChildReport*>(report_) && Items()->Count() > 1)
            Items()->Item(1)->Expand(false);
    }
}

TObject* TppReportTreeView::GetSelectedObject() const {
    TTreeNode* node = Selected();
    return node ? node->Data() : nullptr;
}

bool TppReportTreeView::FindNode(TObject* object, TTreeNode*& node) const {
    node = nullptr;
    return builder_ && builder_->FindNode(object, node);
}

void TppReportTreeView::SelectObject(TObject* object) {
    TTreeNode* node = nullptr;
    // An object without a node leaves the selection as it was.
    if (FindNode(object, node)) SetSelected(node);
}

void TppReportTreeView::AddObject(TObject* object) {
    if (builder_) builder_->AddObject(object);
}

void TppReportTreeView::RemoveObject(TObject* object) {
    if (IsDestroying() || !builder_) return;
    builder_->RemoveObject(object);
}

void TppReportTreeView::RefreshObject(TObject* object) {
    TTreeNode* node = nullptr;
    if (!FindNode(object, node)) return;
    // Compared with the builder's own caption: bands and groups show captions, not names.
    const QString caption = builder_->GetNodeCaption(object);
    // For objects other than bands a new caption is written in place and the node stays where it
    // is. An unchanged caption leads to the removal and adding below.
    if (dynamic_cast<TppCommunicator*>(object) && node->Text() != caption) {
        node->SetText(caption);
        // A group band's caption holds its group's number: renumbered, the group moved
        // (undo put it back in its place, say), and the band's node moves with it.
        if (!dynamic_cast<TppBand*>(object)) return;
    }
    // Kept as an object rather than a node, since the selected node may be deleted with the one
    // being refreshed.
    TObject* selected = GetSelectedObject();
    RemoveObject(object);
    AddObject(object);
    if (selected) SelectObject(selected);
}

void TppReportTreeView::ShowMessage(const QString& text) {
    if (OnMessage) OnMessage(this, text);
}

void TppReportTreeView::TreeKeyDown(int& key, TShiftState) {
    if (key != VK_F1 || !builder_) return;
    QString file, keyword;
    builder_->GetHelpFile(file);
    builder_->GetHelpKeyword(keyword);
    ppRequestBuilderHelp(this, OnHelp, file, keyword);
}

void TppReportTreeView::KeyDown(int& key, TShiftState shift) {
    TreeKeyDown(key, shift);
    TTreeView::KeyDown(key, shift);
}

void TppReportTreeView::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
    // The base class gets every button first, unlike in the list view, where only the left one is
    // passed on.
    TTreeView::MouseDown(button, shift, x, y);
    if (button == mbRight) ppPopupMenuAtCursor(popupMenu_, this);
    if (dragOnMouseDown_ && GetNodeAt(x, y)) BeginDrag(false);
}
