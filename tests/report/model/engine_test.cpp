// The engine interface: its state, the report's callbacks and its page.
#include "fixtures.h"

#include "report/foundation/eventids.h"
#include "report/foundation/pagedef.h"
#include "report/model/pages/page.h"

#include <gtest/gtest.h>

namespace {

class EngineTest : public ::testing::Test {
protected:
    // The report must exist first because the engine is created with it, and TearDown frees only
    // the report, so a test must not free the engine itself.
    void SetUp() override {
        report_ = NewObject<TCacheReport>(nullptr);
        engine_ = NewObject<TTestEngine>(report_);
    }
    void TearDown() override { report_->Free(); }

    TCacheReport* report_ = nullptr;
    TTestEngine* engine_ = nullptr;
};

TEST_F(EngineTest, ACreatedEngineIsResetOnceAndOwnsAnEmptyPage) {
    EXPECT_EQ(engine_->resets, 1);
    EXPECT_EQ(engine_->Report(), report_);
    ASSERT_NE(engine_->GetPage(), nullptr);
    EXPECT_EQ(engine_->GetPage()->Owner(), nullptr);
    EXPECT_EQ(engine_->GetPageNo(), 0);
    EXPECT_FALSE(engine_->GetPageStarted());
    EXPECT_EQ(engine_->CacheRecordSize(), 0) << "the concrete engine sets its 68 bytes";
}

TEST_F(EngineTest, WithoutCallbacksTheDoOperationsDoNothing) {
    // The 7 is a marker: with no handler assigned, DoGetCachedPageCount must leave the number as
    // it was rather than clear it.
    engine_->SetLastCachedPage(7);
    engine_->DoEndPage();
    engine_->DoSendPage();
    engine_->DoSaveCache();
    engine_->DoRestoreCache();
    engine_->DoResetCache();
    engine_->DoGetCachedPageCount();
    EXPECT_EQ(engine_->LastCachedPage(), 7);
}

TEST_F(EngineTest, CallbacksReceiveTheEngineAndFillTheLastCachedPage) {
    QStringList calls;
    // Each handler logs its own name and adds a remark if the sender is not the engine, so one
    // list comparison checks order, count and sender together. The log is captured by reference,
    // so the handlers may run only while this test body does.
    auto record = [&](const char* name) {
        return TNotifyEvent::FromFunction([&calls, name, this](TObject* sender) {
            calls << QString::fromLatin1(name) + (sender == engine_ ? "" : " (wrong sender)");
        });
    };
    engine_->EndPageHandler = record("end page");
    engine_->SendPageHandler = record("send page");
    engine_->SaveCacheHandler = record("save");
    engine_->RestoreCacheHandler = record("restore");
    engine_->ResetCacheHandler = record("reset");
    // The count comes back through the int reference: the 12 written there becomes LastCachedPage.
    engine_->GetCachedPageCountHandler =
        TppCachedPageCountEvent::FromFunction([](TObject*, int& last) { last = 12; });
    // The calls run in another order than the handlers were assigned, so a Do method wired to the
    // wrong handler would show in the list.
    engine_->DoResetCache();
    engine_->DoSaveCache();
    engine_->DoEndPage();
    engine_->DoSendPage();
    engine_->DoRestoreCache();
    engine_->DoGetCachedPageCount();
    EXPECT_EQ(calls, QStringList({"reset", "save", "end page", "send page", "restore"}));
    EXPECT_EQ(engine_->LastCachedPage(), 12);
}

TEST_F(EngineTest, StateAndPendingBandsChangeOnlyTheBitsGiven) {
    engine_->IncludeState(ppesInitialized | ppesFirstPass | 16);
    engine_->ExcludeState(ppesFirstPass);
    EXPECT_EQ(engine_->GenerationState(), ppesInitialized | 16);
    EXPECT_TRUE(engine_->InState(ppesInitialized | 16));
    // InState wants every bit it is given: ppesInitialized is set here, but ppesSecondPass is not,
    // so the answer is false.
    EXPECT_FALSE(engine_->InState(ppesInitialized | ppesSecondPass));

    engine_->IncludePendingBands(1 | 4 | 256);
    // Bit 8 was never pending, and excluding it has no effect: 1 + 4 + 256 loses only the 4.
    engine_->ExcludePendingBands(4 | 8);
    EXPECT_EQ(engine_->PendingBandKinds(), 1 | 256);
    EXPECT_TRUE(engine_->BandKindsPending(256));
    EXPECT_FALSE(engine_->BandKindsPending(4));
}

TEST_F(EngineTest, LayoutAreaTakesLeftTopRightBottomAndTheLeftMargin) {
    engine_->SetLayoutArea(1, 2, 3, 4);
    EXPECT_EQ(engine_->LayoutArea(), (TRect{1, 2, 3, 4}));
    // Only the left edge is replaced. It becomes 6350 although the right edge is 3, so the move
    // neither shifts nor checks the other edges.
    engine_->GetPage()->GetPageDef()->SetmmMarginLeft(6350);
    engine_->MoveToLeftMargin();
    EXPECT_EQ(engine_->LayoutArea(), (TRect{6350, 2, 3, 4}));
}

TEST_F(EngineTest, AfterSendPageAlwaysSendsItsEvent) {
    TOwned<TEventRecorder> listener(
        NewObject<TEventRecorder>(std::initializer_list<int>{ppevAfterSendPage}));
    engine_->AddEventSubscriber(listener.get());
    engine_->DoAfterSendPage();
    engine_->DoAfterSendPage();
    EXPECT_EQ(listener->heard, (std::vector<int>{ppevAfterSendPage, ppevAfterSendPage}));
}

TEST_F(EngineTest, AFreedGroupIsForgotten) {
    auto* group = NewObject<TStateCacheable>(report_, 24);
    auto* other = NewObject<TStateCacheable>(report_, 24);
    engine_->SetKeepTogetherGroup(group);
    engine_->SetPageNoResetGroup(group);
    // The second call replaces the first group in this role only, so freeing that group must clear
    // the keep-together pointer and leave this one alone.
    engine_->SetPageNoResetGroup(other);
    group->Free();
    EXPECT_EQ(engine_->KeepTogetherGroup(), nullptr);
    EXPECT_EQ(engine_->PageNoResetGroup(), other);
}

} // namespace
