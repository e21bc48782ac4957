// Pages kept in the publisher's cache, as the preview keeps them: each kept draw command
// links itself to its band and component, and each kept page hands its counts on to the pages
// before it. The work of both must grow with the pages kept, not with their square; it is
// counted, not timed.

#include "fullreport_fixtures.h"

#include "report/components/data/dbtext.h"
#include "report/components/data/systemvariable.h"
#include "report/components/text/label.h"
#include "report/model/devices/publisher.h"
#include "report/model/draw/drawtext.h"
#include "report/model/pages/page.h"
#include "report/model/report/report.h"

#include <gtest/gtest.h>

namespace {

class KeptPages : public FullReportTest {
protected:
    // Five records a page under a header of labels, a footer with "Page n of m"; every page
    // kept. The link work it took.
    std::uint64_t Generate(int pages) {
        Records(pages * 5);
        TppBand* header = Band(ppbtHeader, 30000);
        for (int i = 0; i < 6; ++i)
            AddLabel(header, qPrintable(QStringLiteral("Heading%1").arg(i)), "Receipt",
                     (i % 2) * 90000, (i / 2) * 8000);
        TppBand* detail = Band(ppbtDetail, 45000);
        for (int f = 0; f < 3; ++f) {
            auto* text = NewObject<TppDBText>(form.get());
            text->SetBand(detail);
            text->SetBounds(f * 60000, 0, 55000, 5000);
            text->SetDataPipeline(report->DataPipeline());
            text->SetDataField(f == 2 ? QStringLiteral("Text") : QStringLiteral("No"));
        }
        auto* count = NewObject<TppSystemVariable>(form.get());
        count->SetBand(Band(ppbtFooter, 10000));
        count->SetBounds(0, 0, 60000, 5000);
        count->SetVarType(vtPageSetDesc);
        report->SetCachePages(true);
        device->limit = 4 * pages;
        const std::uint64_t before = TComponent::LinkProbes();
        Print();
        return TComponent::LinkProbes() - before;
    }
};

TEST_F(KeptPages, LinkWorkGrowsWithThePagesKept) {
    const std::uint64_t small = Generate(30);
    const int smallPages = report->Publisher()->GetCachedPageCount();
    ASSERT_EQ(smallPages, 30);
    TearDown();
    SetUp();
    const std::uint64_t large = Generate(240);
    ASSERT_EQ(report->Publisher()->GetCachedPageCount(), 240);
    const double perPageSmall = static_cast<double>(small) / 30;
    const double perPageLarge = static_cast<double>(large) / 240;
    // Searching the band's list for each command linked made it about 8 times as much.
    EXPECT_LT(perPageLarge, perPageSmall * 1.5) << small << " then " << large;
}

TEST_F(KeptPages, EveryKeptPageShowsTheFinalCount) {
    Generate(12);
    TppPublisher* publisher = report->Publisher();
    ASSERT_EQ(publisher->GetCachedPageCount(), 12);
    for (int no : {1, 7, 12}) {
        TppPage* page = publisher->FindCachedPage(no);
        ASSERT_TRUE(page);
        EXPECT_EQ(page->AbsolutePageCount(), 12) << no;
        QStringList texts;
        for (int i = 0; i < page->GetDrawCommandCount(); ++i)
            if (auto* text = dynamic_cast<TppDrawText*>(page->GetDrawCommand(i)))
                texts << text->Text();
        EXPECT_TRUE(texts.contains(QStringLiteral("Page %1 of 12").arg(no)))
            << qPrintable(texts.join(QLatin1Char('|')));
    }
}

} // namespace
