/*
 * Holds the state shared by report generation and passes its steps to the report through optional
 * callbacks; without a handler such a step does nothing. AfterConstruction calls the concrete
 * engine's Reset, and BeforeDestruction lets go of the two groups before it frees the page. Both
 * group fields are set through LinkGroup, which pairs them with free notifications, and
 * Notification clears them when a group is freed.
 */
#include "report/model/customengine.h"

#include "report/foundation/eventids.h"
#include "report/foundation/pagedef.h"
#include "report/model/pages/page.h"

RL_DEFINE_CLASS(TppCustomEngine) {
    b.Abstract();
}

TppCustomEngine::TppCustomEngine(TComponent* report) : TppCacheable(report), report_(report) {
    // Created without an owner, so BeforeDestruction has to free it.
    page_ = NewObject<TppPage>(nullptr);
}

void TppCustomEngine::AfterConstruction() {
    inherited::AfterConstruction();
    Reset();
}

void TppCustomEngine::BeforeDestruction() {
    SetKeepTogetherGroup(nullptr);
    SetPageNoResetGroup(nullptr);
    FreeAndNil(page_);
    inherited::BeforeDestruction();
}

void TppCustomEngine::SetLayoutArea(int left, int top, int right, int bottom) {
    layoutArea_ = TRect{left, top, right, bottom};
}

void TppCustomEngine::MoveToLeftMargin() {
    if (page_) layoutArea_.Left = page_->GetPageDef()->mmMarginLeft();
}

void TppCustomEngine::LinkGroup(TppCacheable*& field, TppCacheable* group) {
    if (field == group) return;
    TppCacheable* old = field;
    // Stored before the test below, so the test sees only the references that remain. If both
    // fields hold one group, clearing the first keeps the notification and clearing the second
    // removes it.
    field = group;
    // The other field may still refer to the old group.
    if (old && old != keepTogetherGroup_ && old != pageNoResetGroup_)
        old->RemoveFreeNotification(this);
    if (group) group->FreeNotification(this);
}

void TppCustomEngine::SetKeepTogetherGroup(TppCacheable* group) {
    LinkGroup(keepTogetherGroup_, group);
}

void TppCustomEngine::SetPageNoResetGroup(TppCacheable* group) {
    LinkGroup(pageNoResetGroup_, group);
}

void TppCustomEngine::Notification(TComponent* component, TOperation operation) {
    inherited::Notification(component, operation);
    if (operation != opRemove) return;
    // One group may stand in both fields, so both are tested. They are cleared directly, without
    // LinkGroup, as the group is already going away.
    if (component == keepTogetherGroup_) keepTogetherGroup_ = nullptr;
    if (component == pageNoResetGroup_) pageNoResetGroup_ = nullptr;
}

void TppCustomEngine::DoAfterSendPage() {
    SendEventToSubscribers(this, ppevAfterSendPage, nullptr);
}

void TppCustomEngine::DoEndPage() {
    if (EndPageHandler) EndPageHandler(this);
}

void TppCustomEngine::DoSendPage() {
    if (SendPageHandler) SendPageHandler(this);
}

void TppCustomEngine::DoRestoreCache() {
    if (RestoreCacheHandler) RestoreCacheHandler(this);
}

void TppCustomEngine::DoResetCache() {
    if (ResetCacheHandler) ResetCacheHandler(this);
}

void TppCustomEngine::DoSaveCache() {
    if (SaveCacheHandler) SaveCacheHandler(this);
}

void TppCustomEngine::DoGetCachedPageCount() {
    // lastCachedPage_ goes by reference, so the handler's answer lands in the field.
    if (GetCachedPageCountHandler) GetCachedPageCountHandler(this, lastCachedPage_);
}

int TppCustomEngine::GetPageCount() {
    return absolutePageCount_;
}

int TppCustomEngine::GetPageNo() {
    return absolutePageNo_;
}

bool TppCustomEngine::GetPageStarted() {
    return pageStarted_;
}

void TppCustomEngine::SetPageStarted(bool value) {
    pageStarted_ = value;
}

void TppCustomEngine::DataTraversed() {}

void TppCustomEngine::EndReport() {}
