/*
 * Builds a tree pane and a list pane with a splitter between them and keeps the list in step with
 * the tree. Selecting a node hands its object to the list view; while the tree rebuilds such
 * events are ignored, and one update follows at the end. Edited captions from both views go
 * through one rename path, which puts the old name back on a refusal. The data explorer adds the
 * field list and records the order of selection by comparing each item before and after a change.
 * The explorer owns the builders, and a builder is dropped before the view it fills.
 */
#include "designer/tools/trees/explorers.h"

#include "designer/tools/trees/bevel.h"
#include "designer/tools/trees/classimagelist.h"
#include "platform/ui/extctrls.h"
#include "platform/ui/splitter.h"
#include "report/foundation/communicator.h"
#include "report/foundation/language.h"
#include "report/model/components/component.h"
#include "report/model/producer/producer.h"

#include <algorithm>

RL_DEFINE_CLASS(TppCustomReportExplorer) {}
RL_DEFINE_CLASS(TppDataExplorer) {}

// Success is judged by reading the name back, not by whether a rename ran, so typing the object's
// present name succeeds too. An object that is not a TppCommunicator gives false with text and
// message left alone.
bool ppRenameReportObject(TObject* object, QString& text, QString& message) {
    auto* communicator = dynamic_cast<TppCommunicator*>(object);
    if (!communicator) return false;
    const QString typed = text;
    // Only the name as typed is taken: one made unique in its place would be a refusal too.
    if (communicator->IsUserNameFree(typed)) communicator->RenameAsUser(typed);
    // If Label2 is given the taken name Label1, the rename is skipped, text goes back to Label2,
    // and the difference from typed leads to the message.
    text = communicator->GetUserName();
    if (text == typed) return true;
    // A valid identifier that was refused can only have failed on uniqueness, hence 641; 640 is
    // for a malformed name.
    message = ppFormatLanguageText(IsValidIdent(typed) ? 641 : 640, {typed});
    return false;
}

namespace {

// The owner decides the pane's lifetime, the parent where it is shown.
TPanel* MakePane(TComponent* owner, TWinControl* parent) {
    auto* pane = NewObject<TPanel>(owner);
    pane->SetBevelInner(bvNone);
    pane->SetBevelOuter(bvNone);
    pane->SetParent(parent);
    return pane;
}

// Aligned to the top, so a view added to the same pane with alClient gets the space below its 21
// pixels.
TppBevel* MakeTitle(TComponent* owner, TPanel* pane) {
    auto* title = NewObject<TppBevel>(owner);
    title->SetParent(pane);
    title->SetBounds(0, 0, pane->Width(), 21);
    title->SetAlign(alTop);
    return title;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// TppCustomReportExplorer

TppCustomReportExplorer::TppCustomReportExplorer(TComponent* owner, TWinControl* parent,
                                                 bool vertical)
    : TComponent(owner) {
    images_ = NewObject<TppClassImageList>(this);
    treePane_ = MakePane(this, parent);
    splitter_ = NewObject<TSplitter>(this);
    splitter_->SetBeveled(false);
    splitter_->SetMinSize(40);
    if (vertical) {
        // In a parent 300 high the tree pane takes 0 to 150 and the splitter starts at 150,
        // directly under it; the list pane gets what is left.
        treePane_->SetBounds(0, 0, parent->Width(), parent->Height() / 2);
        treePane_->SetAlign(alTop);
        splitter_->SetCursor(crVSplit);
        splitter_->SetParent(parent);
        splitter_->SetAlign(alTop);
        splitter_->SetBounds(0, treePane_->Height(), parent->Width(), 2);
    } else {
        // Side by side, the tree pane starts 250 wide whatever the parent's width, with the
        // splitter at its right edge.
        treePane_->SetBounds(0, 0, 250, parent->Height());
        treePane_->SetAlign(alLeft);
        splitter_->SetCursor(crHSplit);
        splitter_->SetParent(parent);
        splitter_->SetAlign(alLeft);
        splitter_->SetBounds(treePane_->Width(), 0, 2, parent->Height());
    }
    listPane_ = MakePane(this, parent);
    listPane_->SetAlign(alClient);
    treeTitle_ = MakeTitle(this, treePane_);
    listTitle_ = MakeTitle(this, listPane_);

    treeView_ = NewObject<TppReportTreeView>(this);
    treeView_->SetParent(treePane_);
    treeView_->SetAlign(alClient);
    treeView_->SetClassImages(images_);
    listView_ = NewObject<TppReportListView>(this);
    listView_->SetParent(listPane_);
    listView_->SetAlign(alClient);
    listView_->SetImages(images_);
    // These controls sit inside a parent that may be destroyed before the explorer; the
    // notification lets each pointer be cleared in time.
    for (TComponent* c :
         std::initializer_list<TComponent*>{treePane_, listPane_, treeView_, listView_, splitter_,
                                            treeTitle_, listTitle_, images_})
        c->FreeNotification(this);

    treeView_->OnChange = TTVChangedEvent(this, &TppCustomReportExplorer::TreeChange);
    treeView_->OnEditing = TTVEditingEvent(this, &TppCustomReportExplorer::TreeEditing);
    treeView_->OnEdited = TTVEditedEvent(this, &TppCustomReportExplorer::TreeEdited);
    listView_->OnEditing = TLVEditingEvent(this, &TppCustomReportExplorer::ListEditing);
    listView_->OnEdited = TLVEditedEvent(this, &TppCustomReportExplorer::ListEdited);
    treeView_->OnAfterRebuild = TNotifyEvent(this, &TppCustomReportExplorer::TreeRebuilt);
    listView_->OnAfterRebuild = TNotifyEvent::FromFunction([this](TObject*) { UpdateListTitle(); });
    // The view that sent the message is not passed on: listeners of OnMessage get the explorer as
    // sender.
    const auto message = TppTreeMessageEvent::FromFunction(
        [this](TObject*, const QString& text) { DoShowMessage(text); });
    treeView_->OnMessage = message;
    listView_->OnMessage = message;
    treeView_->OnHelp = TppHelpRequestEvent(this, &TppCustomReportExplorer::DoHelp);
    listView_->OnHelp = TppHelpRequestEvent(this, &TppCustomReportExplorer::DoHelp);
}

TppCustomReportExplorer::~TppCustomReportExplorer() = default;

void TppCustomReportExplorer::BeforeDestruction() {
    // The builders leave before the views they fill.
    treeBuilder_.reset();
    listBuilder_.reset();
    // Without this the report would still notify an explorer that no longer exists.
    if (report_) report_->RemoveFreeNotification(this);
    report_ = nullptr;
    TComponent::BeforeDestruction();
}

// Clears the pointer to whatever is being removed, which is why the other methods test the views
// and titles before use. For a view, its builder is dropped as well, since it works on that view.
void TppCustomReportExplorer::Notification(TComponent* component, TOperation operation) {
    TComponent::Notification(component, operation);
    if (operation != opRemove) return;
    if (component == treeView_) {
        treeBuilder_.reset();
        treeView_ = nullptr;
    }
    if (component == listView_) {
        listBuilder_.reset();
        listView_ = nullptr;
    }
    if (component == treePane_) treePane_ = nullptr;
    if (component == listPane_) listPane_ = nullptr;
    if (component == splitter_) splitter_ = nullptr;
    if (component == treeTitle_) treeTitle_ = nullptr;
    if (component == listTitle_) listTitle_ = nullptr;
    if (component == images_) images_ = nullptr;
    if (component == report_) report_ = nullptr;
}

// The view gets a plain pointer while ownership stays here, so the builder must not be deleted
// through the view.
void TppCustomReportExplorer::SetTreeBuilder(std::unique_ptr<TppTreeBuilder> builder) {
    treeBuilder_ = std::move(builder);
    if (treeView_) treeView_->SetBuilder(treeBuilder_.get());
}

void TppCustomReportExplorer::SetListBuilder(std::unique_ptr<TppListBuilder> builder) {
    listBuilder_ = std::move(builder);
    if (listView_) listView_->SetBuilder(listBuilder_.get());
}

void TppCustomReportExplorer::SetReport(TComponent* report) {
    ppRelink(this, report_, report);
    // The items point at objects of the previous report, so they go before the tree takes the new
    // one.
    if (listView_) listView_->Items()->Clear();
    if (treeView_) treeView_->SetReport(report);
    // Null, or a component that is not a producer, leaves the language as it was.
    if (auto* producer = dynamic_cast<TppProducer*>(report))
        SetLanguageIndex(producer->LanguageIndex());
}

void TppCustomReportExplorer::SetLanguageIndex(int index) {
    // An unchanged index does nothing; a caller that needs the captions read again regardless
    // calls RefreshList.
    if (index == languageIndex_) return;
    languageIndex_ = index;
    RefreshList();
}

void TppCustomReportExplorer::SetShowTitles(bool value) {
    showTitles_ = value;
    if (treeTitle_) treeTitle_->SetVisible(value);
    if (listTitle_) listTitle_->SetVisible(value);
    // Without titles the panes may be dragged smaller, down to 20 instead of 40.
    if (splitter_) splitter_->SetMinSize(value ? 40 : 20);
}

void TppCustomReportExplorer::SetTreeTitle(const QString& text) {
    if (treeTitle_) treeTitle_->SetCaption(text);
}

void TppCustomReportExplorer::SetListTitle(const QString& text) {
    if (listTitle_) listTitle_->SetCaption(text);
}

void TppCustomReportExplorer::RefreshList() {
    if (!listView_) return;
    listView_->RefreshCaptions();
    // Read after the refresh, so that the title takes the view's new caption.
    SetListTitle(listView_->Caption());
}

void TppCustomReportExplorer::UpdateListTitle() {
    if (listView_) SetListTitle(listView_->Caption());
}

void TppCustomReportExplorer::DoHelp(TObject* sender, QString& helpFile, bool& callHelp,
                                     QString& keyword) {
    if (OnHelp) OnHelp(sender, helpFile, callHelp, keyword);
}

void TppCustomReportExplorer::DoShowMessage(const QString& text) {
    if (OnMessage) OnMessage(this, text);
}

void TppCustomReportExplorer::DoBeforeRename() {
    if (OnBeforeRename) OnBeforeRename(this);
}

void TppCustomReportExplorer::DoAfterRename() {
    if (OnAfterRename) OnAfterRename(this);
}

// Makes up for the selection events that TreeChange ignored during the rebuild. OnTreeChange is
// not raised here.
void TppCustomReportExplorer::TreeRebuilt(TObject*) {
    if (!listView_ || !treeView_) return;
    listView_->SetTreeNode(treeView_->Selected());
    listView_->SetObject(treeView_->Selected() ? treeView_->Selected()->Data() : nullptr);
}

void TppCustomReportExplorer::TreeChange(TObject* sender, TTreeNode* node) {
    if (!treeView_ || !listView_ || treeView_->Rebuilding()) return;
    // Clearing and refilling are bracketed so that the list shows the result as one update. A null
    // node leaves it without an object.
    listView_->Items()->BeginUpdate();
    listView_->Items()->Clear();
    listView_->SetTreeNode(node);
    listView_->SetObject(node ? node->Data() : nullptr);
    listView_->Items()->EndUpdate();
    // Raised last, when the list already has the new node's object.
    if (OnTreeChange) OnTreeChange(sender, node);
}

// Editing starts only on a node that carries a TppComponent; a null node or one without data is
// refused.
void TppCustomReportExplorer::TreeEditing(TObject*, TTreeNode* node, bool& allowEdit) {
    allowEdit = node && dynamic_cast<TppComponent*>(node->Data());
}

void TppCustomReportExplorer::ListEditing(TObject*, TListItem* item, bool& allowEdit) {
    allowEdit = item && dynamic_cast<TppComponent*>(item->Data());
}

// OnBeforeRename is raised even when the name is then refused, and OnAfterRename only on success,
// so listeners can't count on a pair. As text is the view's own reference, a refused edit gets the
// old name back.
void TppCustomReportExplorer::Rename(TObject* object, QString& text) {
    if (!object) return;
    DoBeforeRename();
    QString message;
    if (ppRenameReportObject(object, text, message))
        DoAfterRename();
    else
        DoShowMessage(message);
}

void TppCustomReportExplorer::TreeEdited(TObject*, TTreeNode* node, QString& text) {
    if (node) Rename(node->Data(), text);
}

void TppCustomReportExplorer::ListEdited(TObject*, TListItem* item, QString& text) {
    if (item) Rename(item->Data(), text);
}

// ---------------------------------------------------------------------------------------------
// TppDataExplorer

TppDataExplorer::TppDataExplorer(TComponent* owner, TWinControl* parent, bool vertical)
    : TppCustomReportExplorer(owner, parent, vertical) {
    // This hides both titles and lowers the splitter's minimum to 20, so the list title has to be
    // shown again afterwards.
    SetShowTitles(false);
    ListTitle()->SetVisible(true);
    TreeView()->SetShowRootNode(true);
    TreePane()->SetHeight(71);
    SetTreeBuilder(std::make_unique<TppDataTreeBuilder>(TreeView()));
    TppReportListView* list = ListView();
    list->SetReadOnly(true);
    list->SetMultiSelect(true);
    list->SetHeight(300);
    // The builder's constructor sets up the list's columns, so it needs the finished view.
    SetListBuilder(std::make_unique<TppFieldListBuilder>(list));
    list->SetImages(TreeView()->ClassImages());
    list->OnChanging = TLVChangingEvent(this, &TppDataExplorer::ListChanging);
    list->OnChange = TLVChangeEvent(this, &TppDataExplorer::ListChange);
    list->OnBeforeRebuild = TNotifyEvent(this, &TppDataExplorer::ListRebuilding);
}

TppDataExplorer::~TppDataExplorer() = default;

void TppDataExplorer::BeforeDestruction() {
    // Disconnected before the base class takes the builders down, so that list changes during
    // teardown don't reach the selection handlers.
    if (TppReportListView* list = ListView()) {
        list->OnChanging = nullptr;
        list->OnChange = nullptr;
        list->OnBeforeRebuild = nullptr;
    }
    selectionOrder_.clear();
    TppCustomReportExplorer::BeforeDestruction();
}

void TppDataExplorer::ListRebuilding(TObject*) {
    selectionOrder_.clear();
}

// Runs before the change and keeps the old state, which ListChange needs to tell a real selection
// change from other state changes such as focus.
void TppDataExplorer::ListChanging(TObject*, TListItem* item, TItemChange, bool&) {
    itemWasSelected_ = item && item->Selected();
}

void TppDataExplorer::ListChange(TObject*, TListItem* item, TItemChange change) {
    if (!item || change != ctState || item->Selected() == itemWasSelected_) return;
    TObject* object = item->Data();
    // Selecting A, B, C and then deselecting B leaves A, C; selecting B again gives A, C, B. An
    // object already recorded is not added twice.
    auto it = std::find(selectionOrder_.begin(), selectionOrder_.end(), object);
    if (item->Selected()) {
        if (it == selectionOrder_.end() && object) selectionOrder_.push_back(object);
    } else if (it != selectionOrder_.end()) {
        selectionOrder_.erase(it);
    }
}

// Replaces the contents of list, and leaves it empty when there is no builder. Each recorded
// object is checked against the present items, so one that has left the list or lost its selection
// is passed over.
void TppDataExplorer::GetSelectedFields(std::vector<TObject*>& list) const {
    list.clear();
    TppListBuilder* builder = ListBuilder();
    if (!builder) return;
    for (TObject* object : selectionOrder_) {
        // Found by pointer among the list's items only: nothing is read from the object.
        TListItem* item = builder->FindItem(object);
        if (item && item->Selected()) list.push_back(object);
    }
}
