// Paper and margins typed into the page setup dialog reach the printed page: a report printed
// on the private print server's PDF queue has the paper size pdfinfo reports, and a label at
// the band's corner lands at the margins pdftotext -bbox measures.

#include "devices_fixtures.h"

#include "designer/dialogs/pagesetup/pagesetupdialog.h"
#include "report/foundation/printersetup.h"
#include "report/model/bands/band.h"
#include "report/model/report/report.h"
#include "tests/designer/dialogs/dialog_support.h"

#include <gtest/gtest.h>

namespace {

class PageSetupPrint : public DeviceReportTest {
protected:
    void SetUp() override {
        DeviceReportTest::SetUp();
        queue_.ReceiveOrSkip(report);
    }
    TMarginsQueue queue_;
};

TEST_F(PageSetupPrint, PaperAndMarginsTypedInTheDialogShapeThePrintedPage) {
    report->SetUnits(utInches);
    report->PrinterSetup()->SetUnits(utInches);
    AddLabel(Band(ppbtHeader, 10000), "lblCorner", QStringLiteral("Corner"), 0, 0);

    auto* dialog = NewObject<TppPageSetupDialog>(nullptr);
    dialog->SetReport(report);
    ModalDriver driver([&](QWidget* w) {
        TypeInto(dialog, w, "edtPaperWidth", QStringLiteral("8.5"), "edtPaperHeight");
        TypeInto(dialog, w, "edtPaperHeight", QStringLiteral("11"), "edtMarginLeft");
        TypeInto(dialog, w, "edtMarginLeft", QStringLiteral("1"), "edtMarginTop");
        TypeInto(dialog, w, "edtMarginTop", QStringLiteral("1.5"));
        Click(w, "btnOK");
    });
    EXPECT_EQ(dialog->ShowModal(), mrOk);
    dialog->Free();

    report->Print();
    const QString pdf = queue_.WaitForPdf();
    ASSERT_FALSE(pdf.isEmpty());
    EXPECT_TRUE(PdfInfo(pdf, QStringLiteral("Page size")).contains(QStringLiteral("612 x 792")))
        << PdfInfo(pdf, QStringLiteral("Page size")).toStdString();
    bool found = false;
    for (const TPdfWord& word : PdfWords(pdf, 1)) {
        if (word.Text != QLatin1String("Corner")) continue;
        found = true;
        // 1 in = 72 pt from the left; 1.5 in = 108 pt from the top, the glyphs a little lower.
        EXPECT_NEAR(word.Left, 72, 2);
        EXPECT_GE(word.Top, 107);
        EXPECT_LE(word.Top, 113);
    }
    EXPECT_TRUE(found);
}

} // namespace
