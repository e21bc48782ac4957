/*
 * Exercises a data view together with the pipelines attached to it and the report it is given. The
 * fixture builds one view on the form with one pipeline attached, and tests add more through
 * AddTo. A report without a pipeline takes the view's first one, and a report that is freed leaves
 * no link behind in the view. The last test makes the same links from form text instead of calls.
 */
#include "report_fixtures.h"

#include "platform/core/classes.h"
#include "platform/core/streams.h"
#include "platform/streaming/componentstream.h"

#include "report/model/data/datapipeline.h"
#include <QByteArray>

namespace {

class DataView : public ReportTest {
protected:
    void SetUp() override {
        ReportTest::SetUp();
        view = NewObject<TTestDataView>(form.get());
        view->SetName("dvCustomers");
        first = AddTo(view, "plCustomers");
    }
    TppTestPipeline* AddTo(TdaDataView* v, const char* name) {
        TppTestPipeline* p = Make(name, {{"Name"}}, {});
        p->SetDataView(v);
        return p;
    }
    TTestDataView* view = nullptr;
    TppTestPipeline* first = nullptr;
};

TEST_F(DataView, HandsItsFirstPipelineOnlyToAReportWithoutOne) {
    view->SetReport(report);
    EXPECT_EQ(report->DataPipeline(), first);

    TtsReport* other = MakeReport("rptOther");
    TppTestPipeline* own = Make("plOwn", {{"Name"}}, {});
    other->SetDataPipeline(own);
    // This report already has plOwn, so joining the view must leave that choice in place.
    view->SetReport(other);
    EXPECT_EQ(other->DataPipeline(), own);
}

TEST_F(DataView, ForgetsAReportThatIsFreed) {
    TtsReport* other = MakeReport("rptOther");
    view->SetReport(other);
    EXPECT_EQ(other->EventSubscriberCount(), 1);
    other->Free();
    EXPECT_EQ(view->Report(), nullptr);
    EXPECT_EQ(view->NotifyLinkCount(), 0);
}

TEST_F(DataView, CaptionIsTheOnlyPipelinesName) {
    first->SetUserName("Customers");
    EXPECT_EQ(view->GetCaption(), "Customers");
    AddTo(view, "plOrders");
    // With two pipelines no single name can stand for the view, so the caption is empty.
    EXPECT_EQ(view->GetCaption(), "");
}

TEST_F(DataView, ValueAIsAnnouncedOutsideStreaming) {
    EXPECT_EQ(view->ValueA(), 766);
    EXPECT_EQ(view->ValueB(), 766);
    std::vector<int> heard;
    view->OnChange = TdaDataViewChangeEvent::FromFunction(
        [&heard](TObject*, std::int16_t value) { heard.push_back(value); });
    view->SetValueA(3);
    // While csReading is set a new value is stored but not announced, so heard ends as 3 alone
    // although ValueA is 4.
    view->IncludeState(csReading);
    view->SetValueA(4);
    view->ExcludeState(csReading);
    EXPECT_EQ(heard, std::vector<int>({3}));
    EXPECT_EQ(view->ValueA(), 4);
}

TEST_F(DataView, PipelinesReadUnderAViewJoinIt) {
    // The reader looks classes up by name, so TTestDataView must be registered before the text is
    // read.
    RegisterClass(TTestDataView::StaticClass());
    const char* text = R"(object Form1: TPipelineForm
  object dvOrders: TTestDataView
    Report = rptOrders
    object plOrders: TppTestPipeline
    end
  end
end
)";
    TOwned<TPipelineForm> read = ReadForm(text);
    auto* readView = dynamic_cast<TdaDataView*>(read->FindComponent("dvOrders"));
    auto* readPipeline = dynamic_cast<TppDataPipeline*>(read->FindComponent("plOrders"));
    ASSERT_TRUE(readView && readPipeline);
    EXPECT_EQ(readPipeline->GetDataView(), readView);
    EXPECT_EQ(readView->GetDataPipelineCount(), 1);
    EXPECT_EQ(readView->Report(), nullptr) << "the stored report is read and dropped";
    UnRegisterClass(TTestDataView::StaticClass());
}

} // namespace
