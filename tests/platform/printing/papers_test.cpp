/*
 * Checks the numbering that ties paper sizes and paper sources to the codes of a device mode. A
 * standard size with a platform code uses that code, a standard size without one gets a number
 * above DMPAPER_USER that leads back to it, and a size of the printer's own is numbered from 512
 * by its position in the list. The tests go both ways, from size to number and back, and then let
 * a whole device mode choose between a number and given lengths.
 */
#include "platform/printing/cupsspooler.h"

#include <QPageSize>
#include <gtest/gtest.h>

namespace {

struct PaperCase {
    const char* label;
    QPageSize size;
    int number;
    QSize tenths;
};

void PrintTo(const PaperCase& c, std::ostream* os) {
    *os << c.label;
}

class PaperNumbering : public ::testing::TestWithParam<PaperCase> {};

TEST_P(PaperNumbering, GivesThePlatformCodeAndTenths) {
    const PaperCase& c = GetParam();
    // The position 3 is passed for each size but may affect only the custom one, which becomes
    // 515.
    EXPECT_EQ(PaperNumberForPageSize(c.size, 3), c.number);
    // Lengths are rounded to the nearest tenth of a millimetre: 4 1/8 in is 104.775 mm, which
    // gives 1048, and 9 1/2 in is 241.3 mm, which gives 2413.
    EXPECT_EQ(TenthsForPageSize(c.size), c.tenths);
}

// ExactMatch keeps Qt from taking the 100 x 150 mm card for a standard size of nearly the same
// lengths, which would give it that size's identity.
INSTANTIATE_TEST_SUITE_P(
    Sizes, PaperNumbering,
    ::testing::Values(PaperCase{"Letter", QPageSize(QPageSize::Letter), 1, {2159, 2794}},
                      PaperCase{"A4", QPageSize(QPageSize::A4), 9, {2100, 2970}},
                      PaperCase{"Legal", QPageSize(QPageSize::Legal), 5, {2159, 3556}},
                      PaperCase{"A3", QPageSize(QPageSize::A3), 8, {2970, 4200}},
                      // 4 1/8 x 9 1/2 in
                      PaperCase{"Envelope10", QPageSize(QPageSize::Envelope10), 20, {1048, 2413}},
                      // Not a standard size: a number of its own from its position.
                      PaperCase{"Custom",
                                QPageSize(QSizeF(100, 150), QPageSize::Millimeter,
                                          QStringLiteral("Card"), QPageSize::ExactMatch),
                                512 + 3,
                                {1000, 1500}}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(PaperNumbering, StandardSizesWithoutACodeGetDistinctNumbersAbove256) {
    // A6 has a code; these do not, and must not all collapse into "custom".
    const QList<QPageSize::PageSizeId> ids = {QPageSize::A0, QPageSize::A1, QPageSize::B0,
                                              QPageSize::B1};
    QList<int> numbers;
    for (QPageSize::PageSizeId id : ids) {
        // Makes sure that the chosen sizes really have no code; otherwise the test would not reach
        // the numbering it is about.
        ASSERT_EQ(QPageSize::windowsId(id), 0) << QPageSize::name(id).toStdString();
        // The position is 0 each time, so the numbers can differ only through the size itself.
        const int number = PaperNumberForPageSize(QPageSize(id), 0);
        EXPECT_GT(number, DMPAPER_USER);
        EXPECT_FALSE(numbers.contains(number));
        numbers << number;
        // And they lead back to the same size.
        EXPECT_EQ(PageSizeForPaperNumber(number).id(), id);
    }
}

TEST(PaperNumbering, CodesLeadBackToTheirSizes) {
    EXPECT_EQ(PageSizeForPaperNumber(1).id(), QPageSize::Letter);
    EXPECT_EQ(PageSizeForPaperNumber(9).id(), QPageSize::A4);
    EXPECT_EQ(PageSizeForPaperNumber(20).id(), QPageSize::Envelope10);
    EXPECT_FALSE(PageSizeForPaperNumber(DMPAPER_USER).isValid());
    EXPECT_FALSE(PageSizeForPaperNumber(0).isValid());
    // This is 513, a number given by position. It means something only together with a printer's
    // list, so on its own it leads to no size.
    EXPECT_FALSE(PageSizeForPaperNumber(2 * DMPAPER_USER + 1).isValid());
}

TEST(PaperNumbering, DeviceModeSizeComesFromTheNumberOrTheGivenLengths) {
    TDeviceMode mode;
    mode.Fields = DM_PAPERSIZE;
    mode.PaperSize = 9;
    EXPECT_EQ(PageSizeForDeviceMode(mode).id(), QPageSize::A4);

    // The printer's own list wins over the standard codes.
    TPrinterTables tables;
    tables.Papers << QPageSize(QSizeF(90, 200), QPageSize::Millimeter, "Ticket",
                               QPageSize::ExactMatch);
    // Papers and PaperNumbers run in parallel: the index of 512 here picks the Ticket size above.
    tables.PaperNumbers << 512;
    mode.PaperSize = 512;
    EXPECT_EQ(PageSizeForDeviceMode(mode, &tables).name(), QStringLiteral("Ticket"));

    // Custom: the lengths in tenths, named by the form name.
    mode.Fields = DM_PAPERSIZE | DM_PAPERWIDTH | DM_PAPERLENGTH;
    // DMPAPER_USER has no size of its own, so the result comes from the lengths: 1000 x 1500
    // tenths is 100 x 150 mm.
    mode.PaperSize = DMPAPER_USER;
    mode.PaperWidth = 1000;
    mode.PaperLength = 1500;
    mode.FormName = QStringLiteral("Custom");
    const QPageSize custom = PageSizeForDeviceMode(mode);
    EXPECT_EQ(TenthsForPageSize(custom), QSize(1000, 1500));
    EXPECT_EQ(custom.name(), QStringLiteral("Custom"));

    // Lengths that agree with the numbered paper keep the paper.
    mode.PaperSize = 9;
    // The form name is still set to Custom here, yet A4 must win because 2100 x 2970 are its own
    // lengths.
    mode.PaperWidth = 2100;
    mode.PaperLength = 2970;
    EXPECT_EQ(PageSizeForDeviceMode(mode).id(), QPageSize::A4);

    // The number, the lengths and the name are all still filled in, but with an empty mask none of
    // them counts.
    mode.Fields = 0;
    EXPECT_FALSE(PageSizeForDeviceMode(mode).isValid());
}

TEST(BinNumbering, KnownSourcesTakeThePlatformCodesOthersTheirPosition) {
    QList<int> taken;
    const QStringList sources = {"auto", "manual", "tray-1", "top", "main", "envelope"};
    const QList<int> expected = {DMBIN_AUTO,  DMBIN_MANUAL,   DMBIN_USER + 2,
                                 DMBIN_UPPER, DMBIN_USER + 4, DMBIN_ENVELOPE};
    // Each call is given the numbers of the sources before it, and its result is added afterwards.
    // "tray-1" at position 2 and "main" at position 4 have no platform code here and become
    // DMBIN_USER + 2 and DMBIN_USER + 4.
    for (int i = 0; i < sources.size(); ++i)
        taken << BinNumberForMediaSource(sources.at(i), i, taken);
    EXPECT_EQ(taken, expected);
}

} // namespace
