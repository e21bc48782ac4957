// The publisher, the device protocol and the device class registry.
#include "fixtures.h"

#include "platform/core/lists.h"
#include "report/foundation/eventids.h"
#include "report/foundation/pagedef.h"
#include "report/model/devices/publisher.h"
#include "report/model/draw/drawshape.h"
#include "report/model/draw/drawtext.h"
#include "report/model/pages/page.h"
#include "report/model/pages/pagerequest.h"

#include <functional>
#include <gtest/gtest.h>

namespace {

class PublisherTest : public ::testing::Test {
protected:
    void SetUp() override {
        owner_ = NewObject<TComponent>(nullptr);
        publisher_ = NewObject<TppPublisher>(owner_);
        publisher_->GenerateRequestHandler =
            TppGenerateRequestEvent::FromFunction([this](TObject*, TppPageRequest* request) {
                requests.push_back(request->PageSetting());
                if (generate) generate(request);
            });
        listener_ = NewObject<TEventRecorder>(
            std::initializer_list<int>{ppevPagePublished, ppevPagesRequested, ppevPublisherReset});
        publisher_->AddEventSubscriber(listener_);
    }
    void TearDown() override {
        listener_->Free();
        owner_->Free();
    }

    TRecordingDevice* Device(TppPageSettingType setting = psAll, int page = 1) {
        auto* d = NewObject<TRecordingDevice>(owner_);
        d->PageRequest()->SetPageSetting(setting);
        d->PageRequest()->SetPageRequested(page);
        d->SetPublisher(publisher_);
        return d;
    }
    // Publishes final pages first..last of a report of count pages.
    void Publish(int first, int last, int count, bool final = true) {
        for (int no = first; no <= last; ++no) {
            TOwned<TppPage> page(NewObject<TppPage>(nullptr));
            page->SetAbsolutePageNo(no);
            page->SetAbsolutePageCount(count);
            page->SetPageCount(count);
            page->SetFirstPage(no == 1);
            page->SetLastPage(no == count);
            page->SetFinal(final);
            publisher_->ReceivePage(page.get());
        }
    }

    TComponent* owner_ = nullptr;
    TppPublisher* publisher_ = nullptr;
    TEventRecorder* listener_ = nullptr;
    std::vector<TppPageSettingType> requests;
    std::function<void(TppPageRequest*)> generate;
};

TEST_F(PublisherTest, RequestsOfOneCycleAreMerged) {
    Device(psSinglePage, 2);
    Device(psSinglePage, 3);
    publisher_->RequestPages();
    EXPECT_EQ(publisher_->MergedRequest()->PageSetting(), psPageList);
    EXPECT_EQ(publisher_->MergedRequest()->PageList()->ToStringList(), QStringList({"2", "3"}));

    Device(psAll);
    publisher_->RequestPages();
    EXPECT_EQ(publisher_->MergedRequest()->PageSetting(), psAll);
    EXPECT_EQ(requests.size(), 2u);
    EXPECT_EQ(listener_->heard, (std::vector<int>{ppevPagesRequested, ppevPagesRequested}));
}

TEST_F(PublisherTest, ARequestOutsideACycleReplacesTheOldOne) {
    TOwned<TppPageRequest> first(NewObject<TppPageRequest>());
    first->SetPageSetting(psSinglePage);
    first->SetPageRequested(2);
    TOwned<TppPageRequest> second(NewObject<TppPageRequest>());
    second->SetPageSetting(psSinglePage);
    second->SetPageRequested(5);
    publisher_->AddPageRequest(first.get());
    publisher_->AddPageRequest(second.get());
    EXPECT_EQ(publisher_->MergedRequest()->PageSetting(), psSinglePage);
    EXPECT_EQ(publisher_->MergedRequest()->PageRequested(), 5);
}

TEST_F(PublisherTest, CachedPagesAnswerARequestWithoutGenerating) {
    publisher_->SetCachePages(true);
    Publish(1, 3, 3);
    EXPECT_EQ(publisher_->GetCachedPageCount(), 3);
    listener_->heard.clear();

    TRecordingDevice* d = Device(psSinglePage, 2);
    publisher_->RequestPages();
    EXPECT_TRUE(requests.empty());
    EXPECT_EQ(d->pages, std::vector<int>{2});
    EXPECT_TRUE(publisher_->RequestSatisfied());
    EXPECT_EQ(listener_->heard, std::vector<int>{ppevPagePublished}) << "no ppevPagesRequested";
}

TEST_F(PublisherTest, AllPagesComeFromTheCacheOnlyWhenTheWholeReportIsThere) {
    publisher_->SetCachePages(true);
    Publish(1, 2, 3);
    TRecordingDevice* d = Device(psAll);
    publisher_->RequestPages();
    EXPECT_EQ(requests.size(), 1u) << "page 3 is missing";
    EXPECT_TRUE(d->pages.empty());

    Publish(3, 3, 3);
    d->pages.clear();
    requests.clear();
    d->SetAwaitingPages(true);
    publisher_->RequestPages();
    EXPECT_TRUE(requests.empty());
    EXPECT_EQ(d->pages, (std::vector<int>{1, 2, 3}));
}

TEST_F(PublisherTest, APageListPublishesWhatIsCachedThenAsksForTheRest) {
    publisher_->SetCachePages(true);
    Publish(1, 2, 5);
    TRecordingDevice* two = Device(psSinglePage, 2);
    TRecordingDevice* four = Device(psSinglePage, 4);
    generate = [this](TppPageRequest*) { Publish(4, 4, 5); };
    publisher_->RequestPages();
    EXPECT_EQ(requests, std::vector<TppPageSettingType>{psPageList});
    EXPECT_EQ(two->pages, std::vector<int>{2});
    EXPECT_EQ(four->pages, (std::vector<int>{2, 4}));
}

TEST_F(PublisherTest, OnlyFinalPagesAreCachedAndARepublishedPageReplacesItsCopy) {
    publisher_->SetCachePages(true);
    Publish(1, 1, 2, false);
    EXPECT_EQ(publisher_->GetCachedPageCount(), 0);
    {
        TOwned<TppPage> calc(NewObject<TppPage>(nullptr));
        calc->SetAbsolutePageNo(1);
        calc->SetFinal(true);
        calc->SetCalculation(true);
        publisher_->ReceivePage(calc.get());
    }
    EXPECT_EQ(publisher_->GetCachedPageCount(), 0);

    Publish(2, 2, 2);
    TOwned<TppPage> again(NewObject<TppPage>(nullptr));
    again->Assign(publisher_->FindCachedPage(2));
    again->SetDocumentName(QStringLiteral("second run"));
    publisher_->ReceivePage(again.get());
    EXPECT_EQ(publisher_->GetCachedPageCount(), 1);
    ASSERT_NE(publisher_->FindCachedPage(2), nullptr);
    EXPECT_EQ(publisher_->FindCachedPage(2)->DocumentName(), "second run");
}

TEST_F(PublisherTest, ALaterPageUpdatesTheCountsOfCachedPages) {
    publisher_->SetCachePages(true);
    Publish(1, 1, 1);
    TppPage* first = publisher_->FindCachedPage(1);
    auto* count = NewObject<TppDrawVar>(first);
    count->SetVarType(vtPageCount);
    count->SetPage(first);
    Publish(2, 2, 4);
    EXPECT_EQ(first->AbsolutePageCount(), 4);
    EXPECT_EQ(first->PageCount(), 4);
    EXPECT_EQ(count->Text(), "4");
}

TEST_F(PublisherTest, DevicesGetOnlyTheBroadcastsTheyWaitFor) {
    TRecordingDevice* waiting = Device(psSinglePage, 1);
    TRecordingDevice* inactive = Device();
    inactive->SetActive(false);
    publisher_->StartJob();
    waiting->SetActive(false);
    EXPECT_TRUE(waiting->Active()) << "ignored while its job runs";

    Publish(1, 2, 2);
    EXPECT_EQ(waiting->pages, std::vector<int>{1}) << "done after its last requested page";
    EXPECT_FALSE(waiting->AwaitingPages());
    publisher_->CancelJob();
    EXPECT_FALSE(waiting->calls.contains("cancel")) << "no longer waiting";
    EXPECT_TRUE(inactive->calls.isEmpty()) << "an inactive device hears nothing, not even cancel";
}

TEST_F(PublisherTest, ADeviceMarksProgressPagesAndSendsEvent98) {
    TRecordingDevice* printer = Device();
    TScreenLikeDevice* screen = NewObject<TScreenLikeDevice>(owner_);
    screen->SetPublisher(publisher_);
    Publish(1, 1, 2, false);
    EXPECT_TRUE(printer->MessagePage());
    EXPECT_FALSE(screen->MessagePage());
    EXPECT_TRUE(printer->PageWasRequested());
    EXPECT_TRUE(printer->AwaitingPages()) << "a draft page does not count";
}

TEST_F(PublisherTest, AStackedDeviceTakesThePlaceOfTheOneBelow) {
    auto* first = NewObject<TRecordingDevice>(owner_);
    first->SetStackable(true);
    first->SetStackName(QStringLiteral("Printer"));
    first->SetPublisher(publisher_);
    auto* second = NewObject<TRecordingDevice>(owner_);
    second->SetStackable(true);
    second->SetStackName(QStringLiteral("printer"));
    second->SetPublisher(publisher_);
    ASSERT_EQ(publisher_->GetDeviceCount(), 1);
    EXPECT_EQ(publisher_->GetDevice(0), second);
    second->SetStackName(QStringLiteral("other"));
    EXPECT_EQ(second->StackName(), "printer") << "fixed while attached";

    second->Free();
    ASSERT_EQ(publisher_->GetDeviceCount(), 1);
    EXPECT_EQ(publisher_->GetDevice(0), first);
}

TEST_F(PublisherTest, FreeingThePublisherDetachesItsDevices) {
    TRecordingDevice* d = Device();
    int changes = 0;
    d->PublisherChangedHandler = TNotifyEvent::FromFunction([&](TObject*) { ++changes; });
    publisher_->Free();
    publisher_ = nullptr;
    EXPECT_EQ(d->Publisher(), nullptr);
    EXPECT_EQ(changes, 1);
    TppPublisher* other = NewObject<TppPublisher>(owner_);
    other->AddEventSubscriber(listener_);
    publisher_ = other;
}

TEST_F(PublisherTest, RequestPageRunsAJobAndEndsItWhenThePagesCame) {
    TRecordingDevice* d = Device(psSinglePage, 2);
    generate = [this](TppPageRequest*) { Publish(1, 2, 3); };
    d->RequestPage();
    EXPECT_EQ(d->calls, QStringList({"start", "page 1", "page 2", "end"}));
}

TEST_F(PublisherTest, ResetClearsCompletionCacheAndRequestWithEvent109) {
    publisher_->SetCachePages(true);
    Publish(1, 2, 2);
    EXPECT_TRUE(publisher_->LastPagePublished());
    EXPECT_EQ(publisher_->PublishedPageCount(), 2);
    publisher_->Reset();
    EXPECT_FALSE(publisher_->LastPagePublished());
    EXPECT_EQ(publisher_->PublishedPageCount(), 0);
    EXPECT_EQ(publisher_->GetCachedPageCount(), 0);
    EXPECT_EQ(listener_->heard.back(), ppevPublisherReset);
}

TEST_F(PublisherTest, StatusAndScreenOnlyOutput) {
    EXPECT_TRUE(publisher_->OnlyScreenDevices());
    TRecordingDevice* a = Device();
    TRecordingDevice* b = Device();
    b->SetStatus(QStringLiteral("Printing page 2"));
    EXPECT_EQ(publisher_->GetStatus(), "Printing page 2");
    publisher_->SetStatus(QStringLiteral("Done"));
    EXPECT_EQ(a->Status(), "Done");
    EXPECT_FALSE(publisher_->OnlyScreenDevices());
}

TEST(Device, DrawPageSkipsCommandsThatStartOutsideThePage) {
    TOwned<TppPage> page(NewObject<TppPage>(nullptr));
    page->GetPageDef()->SetmmWidth(210000);
    page->GetPageDef()->SetmmHeight(297000);
    auto add = [&](int left, int top) {
        auto* c = NewObject<TppDrawShape>(page.get());
        c->SetBounds(left, top, 1000, 1000);
        c->SetPage(page.get());
    };
    add(0, 0);
    add(210000, 297000);
    add(0, 297001);
    add(210001, 0);
    TOwned<TRecordingDevice> device(NewObject<TRecordingDevice>(nullptr));
    device->DrawPage(page.get());
    EXPECT_EQ(device->calls, QStringList({"draw TppDrawShape", "draw TppDrawShape"}));
}

TEST(DeviceRegistry, ClassesByNameWithoutRegardToCase) {
    ppRegisterDeviceClass(TRecordingDevice::StaticClass(), QStringLiteral("Screen"));
    ppRegisterDeviceClass(TScreenLikeDevice::StaticClass(), QStringLiteral("TextFile"));
    ppRegisterDeviceClass(nullptr, QStringLiteral("Nothing"));
    EXPECT_EQ(ppFindDeviceClass(QStringLiteral("screen")), TRecordingDevice::StaticClass());
    EXPECT_EQ(ppFindDeviceClass(QStringLiteral("Archive")), nullptr);
    TStringList names;
    ppGetDeviceNames(&names);
    EXPECT_EQ(names.ToStringList(), QStringList({"Screen", "TextFile"}));
    TOwned<TScreenLikeDevice> d(NewObject<TScreenLikeDevice>(nullptr));
    EXPECT_EQ(d->DeviceName(), "TextFile");
    EXPECT_TRUE(ppClassDescendsFrom(TScreenLikeDevice::StaticClass(), "TRecordingDevice"));
    EXPECT_FALSE(ppClassDescendsFrom(TRecordingDevice::StaticClass(), "TScreenLikeDevice"));
    ppUnRegisterDeviceClass(TScreenLikeDevice::StaticClass());
    ppUnRegisterDeviceClass(TRecordingDevice::StaticClass());
    EXPECT_EQ(ppFindDeviceClass(QStringLiteral("Screen")), nullptr);
    EXPECT_EQ(d->DeviceName(), "TScreenLikeDevice");
}

TEST(DeviceSubstitutions, ScreenFontsBecomePrintableOnes) {
    struct Case {
        const char* name;
        const char* want;
    };
    const Case cases[] = {
        {"MS Sans Serif", "Arial"}, {"MS Serif", "Courier New"}, {"Courier", "Courier New"},
        {"Small Fonts", "Arial"},   {"System", "Arial"},         {"ms sans serif", "ms sans serif"},
        {"Arial", "Arial"},         {"Terminal", "Arial"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TppDeviceSubstitutions::SubstituteFontName(QString::fromLatin1(c.name)),
                  QString::fromLatin1(c.want))
            << c.name;
}

} // namespace
