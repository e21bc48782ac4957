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
#include <map>
#include <random>

namespace {

// Puts a publisher between recording devices and a scripted page generator. A test attaches
// devices, calls RequestPages or a similar method, and the publisher either answers from its cache
// or calls the request handler, which may publish pages back into it. What reached each side is
// then read from requests, the devices' records and the listener.
class PublisherTest : public ::testing::Test {
protected:
    void SetUp() override {
        owner_ = NewObject<TComponent>(nullptr);
        publisher_ = NewObject<TppPublisher>(owner_);
        // Each request that gets past the cache is noted first. With generate left empty no pages
        // follow, which lets a test look at the request alone.
        publisher_->GenerateRequestHandler =
            TppGenerateRequestEvent::FromFunction([this](TObject*, TppPageRequest* request) {
                requests.push_back(request->PageSetting());
                if (generate) generate(request);
            });
        // The recorder hears just these three events, so the exact comparisons of heard are not
        // disturbed by others.
        listener_ = NewObject<TEventRecorder>(
            std::initializer_list<int>{ppevPagePublished, ppevPagesRequested, ppevPublisherReset});
        publisher_->AddEventSubscriber(listener_);
    }
    void TearDown() override {
        // The listener has no owner and is freed by hand, while the publisher and the attached
        // devices go with owner_.
        listener_->Free();
        owner_->Free();
    }

    TRecordingDevice* Device(TppPageSettingType setting = psAll, int page = 1) {
        auto* d = NewObject<TRecordingDevice>(owner_);
        // The request is filled in before the device is attached, so the publisher sees the
        // finished request from the start.
        d->PageRequest()->SetPageSetting(setting);
        d->PageRequest()->SetPageRequested(page);
        d->SetPublisher(publisher_);
        return d;
    }
    // Publishes final pages first..last of a report of count pages.
    void Publish(int first, int last, int count, bool final = true) {
        for (int no = first; no <= last; ++no) {
            // The page is freed at the end of each turn, so whatever the cache is to keep has to
            // be a copy.
            TOwned<TppPage> page(NewObject<TppPage>(nullptr));
            page->SetAbsolutePageNo(no);
            page->SetAbsolutePageCount(count);
            page->SetPageCount(count);
            page->SetFirstPage(no == 1);
            // The last-page flag depends on count and not on the end of the range: Publish(1, 2,
            // 3) marks no page as the last.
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
    // Two single-page requests cannot be expressed as one, so they are turned into a list holding
    // 2 and 3.
    EXPECT_EQ(publisher_->MergedRequest()->PageSetting(), psPageList);
    EXPECT_EQ(publisher_->MergedRequest()->PageList()->ToStringList(), QStringList({"2", "3"}));

    Device(psAll);
    publisher_->RequestPages();
    // One device that wants everything outweighs the two that want single pages.
    EXPECT_EQ(publisher_->MergedRequest()->PageSetting(), psAll);
    // The generator is asked once for each RequestPages call, however many devices are attached.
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
    // Called directly and not from within RequestPages, so nothing is merged: the result is page 5
    // alone and not a list of 2 and 5.
    publisher_->AddPageRequest(first.get());
    publisher_->AddPageRequest(second.get());
    EXPECT_EQ(publisher_->MergedRequest()->PageSetting(), psSinglePage);
    EXPECT_EQ(publisher_->MergedRequest()->PageRequested(), 5);
}

TEST_F(PublisherTest, CachedPagesAnswerARequestWithoutGenerating) {
    publisher_->SetCachePages(true);
    Publish(1, 3, 3);
    EXPECT_EQ(publisher_->GetCachedPageCount(), 3);
    // Filling the cache has already raised events; they are dropped so that the last check sees
    // only those of the request.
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
    // The pages say that the report has three, but only two of them are stored.
    Publish(1, 2, 3);
    TRecordingDevice* d = Device(psAll);
    publisher_->RequestPages();
    EXPECT_EQ(requests.size(), 1u) << "page 3 is missing";
    // For a request of all pages a partial cache sends nothing in advance, unlike a page list,
    // which is served as far as it goes.
    EXPECT_TRUE(d->pages.empty());

    Publish(3, 3, 3);
    // Page 3 went straight to the device as it was published, so the record is emptied before the
    // run from the cache.
    d->pages.clear();
    requests.clear();
    // The device stopped waiting when it got the last page and has to wait again to receive the
    // cached ones.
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
    // Only the missing page is made, and it is published while RequestPages is still running.
    generate = [this](TppPageRequest*) { Publish(4, 4, 5); };
    publisher_->RequestPages();
    EXPECT_EQ(requests, std::vector<TppPageSettingType>{psPageList});
    EXPECT_EQ(two->pages, std::vector<int>{2});
    // Published pages go to every device that is still waiting, so this one also gets page 2 on
    // the way to its own page 4. The other was done after page 2 and does not see page 4.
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
        // Being final is not enough: a calculation page stays out of the cache too.
        calc->SetCalculation(true);
        publisher_->ReceivePage(calc.get());
    }
    EXPECT_EQ(publisher_->GetCachedPageCount(), 0);

    Publish(2, 2, 2);
    TOwned<TppPage> again(NewObject<TppPage>(nullptr));
    // The copy takes over the number of page 2, which is what makes it replace the stored page
    // instead of joining it.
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
    // The variable is put on the cached page itself, so that the new count has a text to show up
    // in.
    auto* count = NewObject<TppDrawVar>(first);
    count->SetVarType(vtPageCount);
    count->SetPage(first);
    Publish(2, 2, 4);
    // As every reader of the cache does, through the publisher.
    ASSERT_EQ(publisher_->FindCachedPage(1), first);
    EXPECT_EQ(first->AbsolutePageCount(), 4);
    EXPECT_EQ(first->PageCount(), 4);
    EXPECT_EQ(count->Text(), "4");
}

// Counts its updates; otherwise the page count variable's command.
class TCountingDrawVar : public TppDrawVar {
    RL_CLASS(TCountingDrawVar, TppDrawVar)
public:
    explicit TCountingDrawVar(TComponent* owner) : TppDrawVar(owner) {}
    // Counts the call whether or not the text changes, then leaves the result to the base class.
    bool Update() override {
        ++updates;
        return TppDrawVar::Update();
    }
    // Shared by all instances because the cache works on its own copies of the page, which the
    // test has no pointers to. It has to be set to zero before each measurement.
    static inline int updates = 0;
};
RL_DEFINE_CLASS(TCountingDrawVar) {}

// One page's numbers, used both for what is published and for what is expected to be shown. The
// absolute count spans the report; the page count belongs to the section named by breakNo.
struct PageCounts {
    int no, absoluteCount, breakNo, pageCount;
    // Its count texts were recomputed.
    bool updated = false;
    // Compares updated as well, so a page whose counts are right but whose text was not recomputed
    // still differs.
    bool operator==(const PageCounts&) const = default;
};

// What every cached page shows when each new page is handed on to all the pages before it
// at once, step by step as the rule reads.
std::map<int, PageCounts> CountsHandedOnAtOnce(const std::vector<PageCounts>& published) {
    // Ordered by page number, which is also the order of the publisher's cache indexes.
    std::map<int, PageCounts> cache;
    for (const PageCounts& p : published) {
        // A page made again replaces the whole entry, so its updated mark starts as false once
        // more.
        cache[p.no] = p;
        for (auto& [no, cached] : cache) {
            // Counts only ever grow here. The new page is in the map already and is skipped by
            // this test because its count equals itself.
            if (cached.absoluteCount >= p.absoluteCount) continue;
            cached.absoluteCount = p.absoluteCount;
            // The page count stays within its section. With page 1 at {1, 1, 0, 1} and a new {2,
            // 2, 1, 1}, page 1 gets the absolute count 2 but keeps page count 1, and is still
            // marked as updated.
            if (cached.breakNo == p.breakNo && cached.pageCount < p.pageCount)
                cached.pageCount = p.pageCount;
            cached.updated = true;
        }
    }
    return cache;
}

TEST_F(PublisherTest, CachedPagesTakeTheCountsOfLaterPagesWhenEverTheyAreRead) {
    publisher_->SetCachePages(true);
    auto publish = [this](const PageCounts& p) {
        TOwned<TppPage> page(NewObject<TppPage>(nullptr));
        page->SetAbsolutePageNo(p.no);
        page->SetAbsolutePageCount(p.absoluteCount);
        page->SetControlGroupBreakNo(p.breakNo);
        page->SetPageCount(p.pageCount);
        page->SetFinal(true);
        // The text is left empty on purpose: shown takes a filled text as the sign that the page
        // was updated.
        auto* count = NewObject<TppDrawVar>(page.get());
        count->SetVarType(vtPageCount);
        count->SetPage(page.get());
        publisher_->ReceivePage(page.get());
    };
    auto shown = [](TppPage* page) {
        auto* text = dynamic_cast<TppDrawVar*>(page->GetDrawCommand(0));
        return PageCounts{page->AbsolutePageNo(), page->AbsolutePageCount(),
                          page->ControlGroupBreakNo(), page->PageCount(),
                          text && !text->Text().isEmpty()};
    };
    // Random reports: counts that grow (one pass), stay (two passes), fall (a page made
    // again after a reset of the counts), sections of page numbering, pages made again,
    // and reads at random moments in between.
    std::mt19937 random(57);
    // The seed is fixed, so the rounds are the same on each run and a failure can be repeated by
    // its round number.
    for (int round = 0; round < 60; ++round) {
        SCOPED_TRACE(round);
        publisher_->ClearPageCache();
        std::vector<PageCounts> published;
        int absoluteCount = 0;
        int breakNo = 0;
        int pageCount = 0;
        for (int step = 0; step < 40; ++step) {
            // 0 to 3 add a page, with 0 also opening a new section, 4 makes an existing page
            // again, 5 lowers the count, and 6 to 9 read from the cache.
            const unsigned kind = random() % 10;
            if (kind < 6) {
                if (kind < 4) ++absoluteCount;
                if (kind == 0) {
                    ++breakNo;
                    // Back to 0 because the increment below runs for this kind too and makes the
                    // section start at 1.
                    pageCount = 0;
                }
                if (kind < 4) ++pageCount;
                // Takes off one or two, and only above 2, so the count never drops below 1.
                if (kind == 5 && absoluteCount > 2) absoluteCount -= 1 + int(random() % 2);
                // With a count of 8, kind 4 picks a page from 1 to 8, while the other kinds
                // publish the page whose number is the count. The max covers a start with kind 4
                // or 5, when the count is still 0.
                const int no = kind == 4 && absoluteCount > 1
                                   ? 1 + int(random() % unsigned(absoluteCount))
                                   : std::max(absoluteCount, 1);
                published.push_back({no, absoluteCount, breakNo, pageCount});
                publish(published.back());
            } else if (publisher_->GetCachedPageCount() > 0) {
                // The result is not needed. The read itself may bring a page up to date early, and
                // that must not change what it shows in the end.
                publisher_->GetCachedPage(
                    int(random() % unsigned(publisher_->GetCachedPageCount())));
            }
        }
        // The model knows only what was published and nothing of the reads, so agreement shows
        // that their timing made no difference.
        const std::map<int, PageCounts> want = CountsHandedOnAtOnce(published);
        ASSERT_EQ(publisher_->GetCachedPageCount(), int(want.size()));
        int index = 0;
        for (const auto& [no, counts] : want) {
            TppPage* page = publisher_->GetCachedPage(index++);
            ASSERT_EQ(shown(page), counts) << "page " << no;
            if (counts.updated) {
                // Pages that were never updated have an empty text, so only the updated ones can
                // be held against a number.
                EXPECT_EQ(dynamic_cast<TppDrawVar*>(page->GetDrawCommand(0))->Text(),
                          QString::number(counts.pageCount))
                    << "page " << no;
            }
        }
    }
}

// The work of handing counts on, counted as the updates of the pages' count texts: a page
// kept updates when it is read, not each time a page joins.
TEST_F(PublisherTest, HandingCountsOnGrowsWithThePagesKept) {
    publisher_->SetCachePages(true);
    auto updatesFor = [this](int pages) {
        publisher_->ClearPageCache();
        TCountingDrawVar::updates = 0;
        for (int no = 1; no <= pages; ++no) {
            TOwned<TppPage> page(NewObject<TppPage>(nullptr));
            page->SetAbsolutePageNo(no);
            // Each new page raises the count and so outdates all the pages before it. Updating
            // them at once would take 4950 updates for 100 pages and 319600 for 800.
            page->SetAbsolutePageCount(no);
            page->SetPageCount(no);
            page->SetFinal(true);
            auto* count = NewObject<TCountingDrawVar>(page.get());
            count->SetVarType(vtPageCount);
            // No later page updates the last one, so it has to show the right total from the
            // beginning.
            count->SetText(QString::number(no));
            count->SetPage(page.get());
            publisher_->ReceivePage(page.get());
        }
        // Read twice, as a search and a print of the whole report would.
        for (int round = 0; round < 2; ++round)
            for (int i = 0; i < publisher_->GetCachedPageCount(); ++i)
                EXPECT_EQ(
                    dynamic_cast<TppDrawText*>(publisher_->GetCachedPage(i)->GetDrawCommand(0))
                        ->Text(),
                    QString::number(pages));
        return TCountingDrawVar::updates;
    };
    const int small = updatesFor(100);
    const int large = updatesFor(800);
    // The limit covers both rounds of reading, so the second has to find the pages already up to
    // date; an update on each read would give 200.
    EXPECT_LE(small, 100);
    EXPECT_LE(large, 800) << "one update a page kept, not one for each page after it";
}

TEST_F(PublisherTest, DevicesGetOnlyTheBroadcastsTheyWaitFor) {
    TRecordingDevice* waiting = Device(psSinglePage, 1);
    TRecordingDevice* inactive = Device();
    // Switched off before the job starts, since the change would be ignored once the device is in
    // a running job.
    inactive->SetActive(false);
    publisher_->StartJob();
    waiting->SetActive(false);
    EXPECT_TRUE(waiting->Active()) << "ignored while its job runs";

    // Both pages are broadcast, but the device asked for page 1 only and has stopped waiting when
    // page 2 comes.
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
    // The page is not final. The plain recording device treats it as a message page, the
    // screen-like one as a page like any other.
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
    // Differs from the first name only in case, which still counts as the same stack.
    second->SetStackName(QStringLiteral("printer"));
    second->SetPublisher(publisher_);
    // The lower device is set aside while the upper one is attached, so the count stays at 1.
    ASSERT_EQ(publisher_->GetDeviceCount(), 1);
    EXPECT_EQ(publisher_->GetDevice(0), second);
    second->SetStackName(QStringLiteral("other"));
    EXPECT_EQ(second->StackName(), "printer") << "fixed while attached";

    // Freeing the upper device has to bring the lower one back without any call by the test.
    second->Free();
    ASSERT_EQ(publisher_->GetDeviceCount(), 1);
    EXPECT_EQ(publisher_->GetDevice(0), first);
}

TEST_F(PublisherTest, FreeingThePublisherDetachesItsDevices) {
    TRecordingDevice* d = Device();
    int changes = 0;
    d->PublisherChangedHandler = TNotifyEvent::FromFunction([&](TObject*) { ++changes; });
    // The device belongs to owner_ and outlives the publisher, so its pointer has to be cleared
    // and its handler told exactly once.
    publisher_->Free();
    publisher_ = nullptr;
    EXPECT_EQ(d->Publisher(), nullptr);
    EXPECT_EQ(changes, 1);
    TppPublisher* other = NewObject<TppPublisher>(owner_);
    other->AddEventSubscriber(listener_);
    // The fixture gets a live publisher again in place of the freed one.
    publisher_ = other;
}

TEST_F(PublisherTest, RequestPageRunsAJobAndEndsItWhenThePagesCame) {
    TRecordingDevice* d = Device(psSinglePage, 2);
    generate = [this](TppPageRequest*) { Publish(1, 2, 3); };
    d->RequestPage();
    // Page 1 is passed on as well, since the device waits until page 2 has come. The job then
    // closes with an end and not a cancel, although page 3 was never made.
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
    // Only the last event is checked because publishing the two pages was heard before the reset.
    EXPECT_EQ(listener_->heard.back(), ppevPublisherReset);
}

TEST_F(PublisherTest, StatusAndScreenOnlyOutput) {
    // With no devices attached the answer is true; the two recording devices then turn it to
    // false.
    EXPECT_TRUE(publisher_->OnlyScreenDevices());
    TRecordingDevice* a = Device();
    TRecordingDevice* b = Device();
    b->SetStatus(QStringLiteral("Printing page 2"));
    // Status travels both ways: what one device reports becomes the publisher's, and what the
    // publisher is given reaches the devices.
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
    // Lies exactly on the page's limits and is still drawn. Only the top left corner is tested, so
    // it does not matter that the shape reaches past the edge.
    add(210000, 297000);
    // One unit beyond the height, and the next one beyond the width: either is enough to skip a
    // command.
    add(0, 297001);
    add(210001, 0);
    TOwned<TRecordingDevice> device(NewObject<TRecordingDevice>(nullptr));
    device->DrawPage(page.get());
    EXPECT_EQ(device->calls, QStringList({"draw TppDrawShape", "draw TppDrawShape"}));
}

TEST(DeviceRegistry, ClassesByNameWithoutRegardToCase) {
    ppRegisterDeviceClass(TRecordingDevice::StaticClass(), QStringLiteral("Screen"));
    ppRegisterDeviceClass(TScreenLikeDevice::StaticClass(), QStringLiteral("TextFile"));
    // A null class is ignored, as the list of names below shows.
    ppRegisterDeviceClass(nullptr, QStringLiteral("Nothing"));
    EXPECT_EQ(ppFindDeviceClass(QStringLiteral("screen")), TRecordingDevice::StaticClass());
    EXPECT_EQ(ppFindDeviceClass(QStringLiteral("Archive")), nullptr);
    TStringList names;
    ppGetDeviceNames(&names);
    EXPECT_EQ(names.ToStringList(), QStringList({"Screen", "TextFile"}));
    TOwned<TScreenLikeDevice> d(NewObject<TScreenLikeDevice>(nullptr));
    // The name comes from the registry through the object's class, which is why it changes once
    // the class is unregistered.
    EXPECT_EQ(d->DeviceName(), "TextFile");
    EXPECT_TRUE(ppClassDescendsFrom(TScreenLikeDevice::StaticClass(), "TRecordingDevice"));
    EXPECT_FALSE(ppClassDescendsFrom(TRecordingDevice::StaticClass(), "TScreenLikeDevice"));
    // The registry outlives the test, so classes left in it would be found by the tests that
    // follow.
    ppUnRegisterDeviceClass(TScreenLikeDevice::StaticClass());
    ppUnRegisterDeviceClass(TRecordingDevice::StaticClass());
    EXPECT_EQ(ppFindDeviceClass(QStringLiteral("Screen")), nullptr);
    // Without an entry the device falls back to its class name.
    EXPECT_EQ(d->DeviceName(), "TScreenLikeDevice");
}

TEST(DeviceSubstitutions, ScreenFontsBecomePrintableOnes) {
    struct Case {
        const char* name;
        const char* want;
    };
    // Names are matched with regard to case, so "ms sans serif" comes back unchanged although "MS
    // Sans Serif" becomes Arial. A name that needs no replacement, such as Arial, is returned as
    // it is.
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
