/*
 * Checks how a TDeviceMode is carried over to a QPrinter without needing a print server. Each test
 * of ApplyDeviceMode starts from a printer set to Letter, portrait, applies a mode and reads the
 * settings back from the printer. The central rule is that a value counts only when its bit is set
 * in Fields; the rest of the mode must leave the printer as it was.
 */
#include "platform/printing/cupsspooler.h"

#include <QPageLayout>
#include <QPainter>
#include <QPrinter>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The caller owns the printer. Letter and portrait are set outright so that an untouched setting
// can be told from an applied one, whatever the system's default paper is.
std::unique_ptr<QPrinter> PdfPrinter(const QString& file = {}) {
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setOutputFileName(file);
    printer->setPageSize(QPageSize(QPageSize::Letter));
    printer->setPageOrientation(QPageLayout::Portrait);
    return printer;
}

struct ApplyCase {
    const char* label;
    TDeviceMode mode;
    QPageLayout::Orientation orientation;
    QPageSize::PageSizeId paper;
    int copies;
};

// gtest finds this by its name and uses it to print a parameter, in place of a dump of the
// struct's bytes.
void PrintTo(const ApplyCase& c, std::ostream* os) {
    *os << c.label;
}

// Values are stored whether or not fields names them, which lets a case carry values that must be
// ignored.
TDeviceMode Mode(unsigned fields, int orientation, int paper, int copies, int duplex) {
    TDeviceMode mode;
    mode.Fields = fields;
    mode.Orientation = orientation;
    mode.PaperSize = paper;
    mode.Copies = copies;
    mode.Duplex = duplex;
    return mode;
}

class DeviceModeApply : public ::testing::TestWithParam<ApplyCase> {};

TEST_P(DeviceModeApply, SetsWhatTheFieldMaskNames) {
    const ApplyCase& c = GetParam();
    auto printer = PdfPrinter();
    ApplyDeviceMode(c.mode, *printer);
    EXPECT_EQ(printer->pageLayout().orientation(), c.orientation);
    EXPECT_EQ(printer->pageLayout().pageSize().id(), c.paper);
    EXPECT_EQ(printer->copyCount(), c.copies);
    // Qt's PDF engine keeps no duplex setting; the CUPS test checks it on a real queue.
}

constexpr unsigned All = DM_ORIENTATION | DM_PAPERSIZE | DM_COPIES | DM_DUPLEX;

// NothingMasked carries landscape, paper 9 and 4 copies with an empty mask, so Letter, portrait
// and one copy must remain. In the masked cases 9 is A4, 5 is Legal and 8 is A3.
// ZeroCopiesMeansOne names the copies alone: its 0 becomes 1, and its paper 0 is not looked at.
// Labels become part of the test names, so they must be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Modes, DeviceModeApply,
    ::testing::Values(ApplyCase{"NothingMasked", Mode(0, DMORIENT_LANDSCAPE, 9, 4, DMDUP_VERTICAL),
                                QPageLayout::Portrait, QPageSize::Letter, 1},
                      ApplyCase{"A4Landscape", Mode(All, DMORIENT_LANDSCAPE, 9, 1, DMDUP_SIMPLEX),
                                QPageLayout::Landscape, QPageSize::A4, 1},
                      ApplyCase{"LegalLongEdge", Mode(All, DMORIENT_PORTRAIT, 5, 1, DMDUP_VERTICAL),
                                QPageLayout::Portrait, QPageSize::Legal, 1},
                      ApplyCase{"ShortEdgeCopies",
                                Mode(All, DMORIENT_PORTRAIT, 8, 3, DMDUP_HORIZONTAL),
                                QPageLayout::Portrait, QPageSize::A3, 3},
                      ApplyCase{"ZeroCopiesMeansOne", Mode(DM_COPIES, DMORIENT_PORTRAIT, 0, 0, 0),
                                QPageLayout::Portrait, QPageSize::Letter, 1}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(DeviceModeApply, ResolutionOnlyWhenTheMaskNamesIt) {
    auto printer = PdfPrinter();
    const int before = printer->resolution();
    TDeviceMode mode;
    // Picks a value that differs from the current one, or the test could not tell an ignored
    // setting from an applied one: a start of 1200 gives 600, a start of 600 gives 300.
    mode.PrintQuality = before == 600 ? 300 : 600;
    ApplyDeviceMode(mode, *printer);
    EXPECT_EQ(printer->resolution(), before);
    mode.Fields = DM_PRINTQUALITY | DM_YRESOLUTION;
    mode.YResolution = mode.PrintQuality;
    ApplyDeviceMode(mode, *printer);
    EXPECT_EQ(printer->resolution(), mode.PrintQuality);
}

TEST(DeviceModeApply, CustomPaperTakesTheLengthsInPortraitTerms) {
    auto printer = PdfPrinter();
    TDeviceMode mode = Mode(All | DM_PAPERWIDTH | DM_PAPERLENGTH, DMORIENT_LANDSCAPE, DMPAPER_USER,
                            1, DMDUP_SIMPLEX);
    // Tenths of a millimetre: a sheet 100 mm wide and 150 mm long when upright. The page size
    // keeps these lengths in landscape too; only the layout turns.
    mode.PaperWidth = 1000;
    mode.PaperLength = 1500;
    ApplyDeviceMode(mode, *printer);
    const QPageLayout layout = printer->pageLayout();
    EXPECT_EQ(TenthsForPageSize(layout.pageSize()), QSize(1000, 1500));
    EXPECT_EQ(layout.orientation(), QPageLayout::Landscape);
    // Landscape turns the sheet: 150 mm across.
    EXPECT_NEAR(layout.fullRect(QPageLayout::Millimeter).width(), 150.0, 0.1);
}

TEST(DeviceModeApply, DeviceModeIsACopyableValue) {
    TDeviceMode a = Mode(All, DMORIENT_LANDSCAPE, 9, 1, DMDUP_VERTICAL);
    a.FormName = QStringLiteral("Custom");
    TDeviceMode b = a;
    EXPECT_EQ(a, b);
    // Changing the copy must make the two unequal and leave the first as it was.
    b.Orientation = DMORIENT_PORTRAIT;
    EXPECT_NE(a, b);
    EXPECT_EQ(a.Orientation, DMORIENT_LANDSCAPE);
}

} // namespace
