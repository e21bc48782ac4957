/*
 * Runs a list view whose contents come from an attached builder, and passes sorting, column
 * clicks, drops and help requests on to it. View and builder point at each other without
 * ownership, so whichever is destroyed first clears the other's pointer. Rebuild refills the items
 * through the builder, but does nothing while BeginUpdate is in force or the view is being
 * destroyed. Items carry the shown objects as plain Data pointers, and finding, selecting and
 * refreshing go by those pointers. Setting an object refills the list, while setting a builder or
 * images does not.
 */
#include "designer/tools/trees/reportlistview.h"

#include "designer/tools/trees/classimagelist.h"
#include "platform/ui/inputtypes.h"
#include "platform/ui/menus.h"
#include "report/foundation/communicator.h"
#include "report/foundation/utils.h"
#include "report/model/components/component.h"

#include <QAbstractItemView>
#include <QScopeGuard>
#include <QScrollBar>

RL_DEFINE_CLASS(TppListView) {}
RL_DEFINE_CLASS(TppReportListView) {}

// ---------------------------------------------------------------------------------------------
// TppListView

TppListView::TppListView(TComponent* owner)
    : TListView(owner), communicator_(NewObject<TppCommunicator>(nullptr)) {}

TppListView::~TppListView() {
    // The constructor made it with a null owner, so the view frees it itself.
    communicator_->Free();
}

void TppListView::InitWidget(QWidget* widget) {
    TListView::InitWidget(widget);
    auto* view = qobject_cast<QAbstractItemView*>(widget);
    if (!view) return;
    // The widget is the connection's context, so Qt drops the connection when the widget goes. One
    // move of this bar fires OnVertScroll, then OnScrolled, then the communicator's event.
    QObject::connect(view->verticalScrollBar(), &QScrollBar::valueChanged, view, [this] {
        DoVertScroll();
        DoScrolled();
    });
    QObject::connect(view->horizontalScrollBar(), &QScrollBar::valueChanged, view, [this] {
        DoHorzScroll();
        DoScrolled();
    });
}

void TppListView::SetSortState(int value) {
    sortState_ = value;
    Sort();
}

void TppListView::Sort() {
    // With custom sort on, the order comes from the virtual Compare, which the report list hands
    // to its builder; without a builder all pairs count as equal. OnSorted fires after either kind
    // of sort.
    if (customSort_)
        CustomSort([this](TListItem* a, TListItem* b) { return Compare(a, b); });
    else
        AlphaSort();
    DoSorted();
}

void TppListView::ColumnResized(TListColumn* column) {
    TListView::ColumnResized(column);
    DoColumnResized(column);
}

void TppListView::DoColumnResized(TListColumn* column) {
    if (OnColumnResized) OnColumnResized(this, column);
}

void TppListView::DoVertScroll() {
    if (OnVertScroll) OnVertScroll(this);
}

void TppListView::DoHorzScroll() {
    if (OnHorzScroll) OnHorzScroll(this);
}

void TppListView::DoScrolled() {
    if (OnScrolled) OnScrolled(this);
    communicator_->SendEventToSubscribers(communicator_, ppListScrolledEventId, nullptr);
}

void TppListView::DoSorted() {
    if (OnSorted) OnSorted(this);
}

// ---------------------------------------------------------------------------------------------
// TppListBuilder

TppListBuilder::TppListBuilder(TppReportListView* view) : view_(view) {
    // SetBuilder also detaches the builder the view had before, so the newest one takes over at
    // once.
    if (view_) view_->SetBuilder(this);
}

TppListBuilder::~TppListBuilder() {
    // The link is cleared only if it still leads here, so a builder that has taken over keeps its
    // place.
    if (view_ && view_->builder_ == this) view_->builder_ = nullptr;
}

void TppListBuilder::Build() {
    if (view_) view_->Items()->Clear();
}

void TppListBuilder::Compare(TListItem*, TListItem*, int& result) {
    result = 0;
}

void TppListBuilder::ColumnClick(int) {}

QString TppListBuilder::GetItemCaption(TObject* object) const {
    // The order of the casts matters: an object that is both a communicator and a component shows
    // its user name, not its component name.
    if (auto* communicator = dynamic_cast<TppCommunicator*>(object))
        return communicator->GetUserName();
    if (auto* component = dynamic_cast<TComponent*>(object)) return component->Name();
    return {};
}

void TppListBuilder::AddObject(TObject* object) {
    if (!view_ || !object) return;
    TListItem* item = view_->Items()->Add();
    item->SetCaption(GetItemCaption(object));
    // This pointer is the item's identity: FindItem compares it, and selection and drops read the
    // object back from it.
    item->SetData(object);
    item->SetImageIndex(GetImageIndex(object->ClassName()));
}

void TppListBuilder::RemoveObject(TObject* object) {
    if (TListItem* item = FindItem(object)) item->Delete();
}

TListItem* TppListBuilder::FindItem(TObject* object) const {
    if (!view_ || !object) return nullptr;
    TListItems* items = view_->Items();
    // A linear search that stops at the first match, so an object listed twice is found, removed
    // and refreshed at its first item only.
    for (int i = 0; i < items->Count(); ++i)
        if (items->Item(i)->Data() == object) return items->Item(i);
    return nullptr;
}

int TppListBuilder::GetImageIndex(const QString& className) const {
    if (!view_ || !view_->Images()) return -1;
    return view_->Images()->IndexOfClass(className);
}

// ---------------------------------------------------------------------------------------------
// TppReportListView

TppReportListView::TppReportListView(TComponent* owner) : TppListView(owner) {}

TppReportListView::~TppReportListView() = default;

void TppReportListView::BeforeDestruction() {
    // The builder can outlive the view, so its pointer is cleared first; its later calls then find
    // no view and return early.
    if (builder_) builder_->SetView(nullptr);
    builder_ = nullptr;
    if (auto* component = dynamic_cast<TComponent*>(object_))
        component->RemoveFreeNotification(this);
    object_ = nullptr;
    SetPopupMenu(nullptr);
    TppListView::BeforeDestruction();
}

void TppReportListView::Notification(TComponent* component, TOperation operation) {
    TppListView::Notification(component, operation);
    if (operation != opRemove) return;
    if (component == popupMenu_) popupMenu_ = nullptr;
    if (component == images_) {
        images_ = nullptr;
        // The base list was given the same image list in SetImages and must let go of it too.
        SetSmallImages(nullptr);
    }
    if (component == object_) {
        object_ = nullptr;
        // The items may point into the freed object, so they go with it, except when the view is
        // being destroyed itself.
        if (!IsDestroying()) Items()->Clear();
    }
}

void TppReportListView::SetObject(TObject* object) {
    ppRelink(this, object_, object);
    Rebuild();
}

void TppReportListView::SetBuilder(TppListBuilder* builder) {
    if (builder_ == builder) return;
    // The old builder is detached but not deleted. The new one is not run here, so the items stay
    // as they are until the next Rebuild.
    if (builder_) builder_->SetView(nullptr);
    builder_ = builder;
    if (builder_) builder_->SetView(this);
}

void TppReportListView::SetImages(TppClassImageList* images) {
    if (images_ == images) return;
    ppRelink(this, images_, images);
    SetSmallImages(images);
}

void TppReportListView::EndUpdate() {
    // Calls nest: after two BeginUpdate calls the count is 2, the first EndUpdate leaves 1 and
    // does nothing, the second reaches 0 and rebuilds. A surplus call is ignored, so the count
    // cannot go below zero.
    if (updateCount_ <= 0) return;
    if (--updateCount_ == 0) Rebuild();
}

void TppReportListView::DoBeforeRebuild() {
    if (OnBeforeRebuild) OnBeforeRebuild(this);
}

void TppReportListView::DoAfterRebuild() {
    if (OnAfterRebuild) OnAfterRebuild(this);
}

void TppReportListView::Rebuild() {
    if (IsDestroying() || updateCount_ > 0) return;
    DoBeforeRebuild();
    rebuilding_ = true;
    Items()->BeginUpdate();
    {
        // The flag falls as soon as Build is left, so Rebuilding is already false when the first
        // item is selected below and when OnAfterRebuild fires.
        auto done = qScopeGuard([this] { rebuilding_ = false; });
        if (builder_) builder_->Build();
    }
    if (Items()->Count() > 0 && !Selected()) SetSelected(Items()->Item(0));
    Items()->EndUpdate();
    DoAfterRebuild();
}

void TppReportListView::RefreshCaptions() {
    if (builder_) builder_->RefreshCaptions();
}

void TppReportListView::AddObject(TObject* object) {
    if (builder_) builder_->AddObject(object);
}

void TppReportListView::RemoveObject(TObject* object) {
    if (builder_) builder_->RemoveObject(object);
}

void TppReportListView::SelectObject(TObject* object) {
    if (TListItem* item = builder_ ? builder_->FindItem(object) : nullptr) SetSelected(item);
}

TObject* TppReportListView::GetSelectedObject() const {
    TListItem* item = Selected();
    return item ? item->Data() : nullptr;
}

void TppReportListView::RefreshObject(TObject* object) {
    TListItem* item = builder_ ? builder_->FindItem(object) : nullptr;
    if (!item) return;
    // Compared with the builder's caption: bands show their captions, not their names.
    const QString caption = builder_->GetItemCaption(object);
    // A changed caption is written in place, which keeps the item's position and the selection.
    if (dynamic_cast<TppCommunicator*>(object) && item->Caption() != caption) {
        item->SetCaption(caption);
        return;
    }
    // With the caption unchanged, the item is removed and added again. The selection is remembered
    // as an object, because the selected item may be the one deleted here.
    TObject* selected = GetSelectedObject();
    RemoveObject(object);
    AddObject(object);
    if (selected) SelectObject(selected);
}

void TppReportListView::ShowMessage(const QString& text) {
    if (OnMessage) OnMessage(this, text);
}

int TppReportListView::Compare(TListItem* item1, TListItem* item2) {
    int result = 0;
    if (builder_) builder_->Compare(item1, item2, result);
    return result;
}

void TppReportListView::ColumnClick(TListColumn* column) {
    TppListView::ColumnClick(column);
    if (builder_ && column) builder_->ColumnClick(column->Index());
}

void TppReportListView::ListKeyDown(int& key, TShiftState) {
    // The key is left unchanged, so KeyDown still passes F1 on to the base class after the help
    // request.
    if (key != VK_F1 || !builder_) return;
    QString file, keyword;
    builder_->GetHelpFile(file);
    builder_->GetHelpKeyword(keyword);
    ppRequestBuilderHelp(this, OnHelp, file, keyword);
}

void TppReportListView::KeyDown(int& key, TShiftState shift) {
    ListKeyDown(key, shift);
    TppListView::KeyDown(key, shift);
}

void TppReportListView::SetPopupMenu(TPopupMenu* menu) {
    ppRelink(this, popupMenu_, menu);
}

void TppReportListView::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
    // A right click opens the list's menu and reaches nothing else.
    if (button == mbRight) ppPopupMenuAtCursor(popupMenu_, this);
    if (button != mbLeft) return;
    TppListView::MouseDown(button, shift, x, y);
    if (dragReorder_ && GetItemAt(x, y)) BeginDrag(false);
}

void TppReportListView::DragOver(TObject* source, int x, int y, TDragState state, bool& accept) {
    TppListView::DragOver(source, x, y, state, accept);
    if (!dragReorder_) return;
    TListItem* target = GetItemAt(x, y);
    // This replaces whatever the base class decided: a drop needs an item under the cursor other
    // than the selected one.
    accept = target && target != Selected();
}

void TppReportListView::DragDrop(TObject* source, int x, int y) {
    TppListView::DragDrop(source, x, y);
    if (!dragReorder_ || !builder_) return;
    TListItem* target = GetItemAt(x, y);
    // The dragged object is taken from the selection, not from the source argument.
    TObject* moved = GetSelectedObject();
    if (!target || !moved || !dynamic_cast<TppComponent*>(target->Data())) return;
    builder_->Move(moved, target->Data());
    // Move changes the object but not its item. If the caption stayed the same, RefreshObject
    // removes and adds the item anew, which lets the builder place it again.
    RefreshObject(moved);
}
