// Bands laid out on pages by the engine, positions in thousandths of a millimetre.
#include "engine_fixtures.h"

class PageLayout : public EngineTest {};

TEST_F(PageLayout, StacksHeaderDetailsAndFooterOnOnePage) {
    Records(3);
    auto* header = AddBand(TtsHeaderBand::StaticClass(), "Header", 20000);
    AddBox(header, "Title", 0, 5000, 50000, 10000);
    auto* detail = AddDetail("Detail", 8000);
    AddField(detail, "No", "No", 5000, 1000, 30000, 6000);
    auto* footer = AddBand(TtgFooterBand::StaticClass(), "Footer", 10000);
    AddField(footer, "Page", "#", 0, 2000, 20000, 5000);
    Print();
    ASSERT_EQ(device->drawn.size(), 1u);
    // Offsets add to the 10000 margins: the first detail starts at 10000 + 20000 = 30000, so its
    // field is at 31000 and the next ones follow 8000 apart. The footer ends at the bottom margin,
    // 287000, not right below the last detail at 54000.
    EXPECT_EQ(Page(1), (QStringList{"Title 10000,15000,50000,10000", "No 1 15000,31000,30000,6000",
                                    "No 2 15000,39000,30000,6000", "No 3 15000,47000,30000,6000",
                                    "Page 1 10000,279000,20000,5000"}));
}
