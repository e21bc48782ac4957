// A page break in the real report's detail band: what stands before it in the band's order
// prints on the first page, what comes after it on the next; a component placed above the
// break but made after it is carried over too, and prints at the top of the band's part on
// that page, never above it.

#include "fullreport_fixtures.h"

#include "report/components/barcode/barcode.h"
#include "report/components/layout/pagebreak.h"
#include "report/components/shapes/shape.h"
#include "report/components/text/label.h"

#include <functional>
#include <gtest/gtest.h>

namespace {

// The page's printable area: A4 with 10 mm margins.
constexpr int kPageTop = 10000;
constexpr int kPageBottom = 287000;

struct CarriedCase {
    const char* Name;
    // The component placed at top on band, after the break; its command's text.
    std::function<TppComponent*(TComponent* owner, TppBand* band, int top)> Place;
    const char* Shown;
};

void PrintTo(const CarriedCase& c, std::ostream* os) {
    *os << c.Name;
}

template <class T> T* Placed(TComponent* owner, TppBand* band, int top, int height) {
    auto* c = NewObject<T>(owner);
    c->SetName(QStringLiteral("Carried"));
    c->SetBand(band);
    c->SetBounds(20000, top, 50000, height);
    return c;
}

class PageBreakCarries : public FullReportTest,
                         public ::testing::WithParamInterface<CarriedCase> {};

// A 200 mm detail band: "Above" at 20 mm, the break at 150 mm, the carried component at
// 120 mm (made after the break) and "Below" at 160 mm.
TEST_P(PageBreakCarries, AComponentMadeAfterTheBreakPrintsAtTheTopOfTheNextPage) {
    Records(1);
    TppBand* detail = Band(ppbtDetail, 200000);
    AddLabel(detail, "Above", "Above", 0, 20000);
    auto* pageBreak = NewObject<TppPageBreak>(form.get());
    pageBreak->SetName(QStringLiteral("Break"));
    pageBreak->SetBand(detail);
    pageBreak->SetmmTop(150000);
    TppComponent* carried = GetParam().Place(form.get(), detail, 120000);
    ASSERT_GT(detail->IndexOfObject(carried), detail->IndexOfObject(pageBreak));
    AddLabel(detail, "Below", "Below", 0, 160000);

    Print();
    ASSERT_EQ(device->drawn.size(), 2u);
    const QString shown = QString::fromLatin1(GetParam().Shown);
    EXPECT_EQ(Texts(1), QStringList{"Above"});
    EXPECT_EQ(Texts(2), QStringList({shown, "Below"}));
    EXPECT_EQ(Top(2, shown), kPageTop);
    EXPECT_EQ(Top(2, "Below"), kPageTop + 10000);
    for (const QString& command : Page(2)) {
        const QStringList box = command.section(QLatin1Char(' '), -1).split(QLatin1Char(','));
        ASSERT_EQ(box.size(), 4) << command.toStdString();
        EXPECT_GE(box[1].toInt(), kPageTop) << command.toStdString();
        EXPECT_LE(box[1].toInt() + box[3].toInt(), kPageBottom) << command.toStdString();
    }
    // The same from the page-state cache.
    const QStringList second = Page(2);
    Print(psSinglePage, 2);
    EXPECT_EQ(Page(2), second);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, PageBreakCarries,
    ::testing::Values(CarriedCase{"BarCode",
                                  [](TComponent* owner, TppBand* band, int top) {
                                      return Placed<TppBarCode>(owner, band, top, 15000);
                                  },
                                  "TppDrawBarCode"},
                      CarriedCase{"Shape",
                                  [](TComponent* owner, TppBand* band, int top) {
                                      return Placed<TppShape>(owner, band, top, 15000);
                                  },
                                  "TppDrawShape"}),
    [](const auto& info) { return std::string(info.param.Name); });

} // namespace
