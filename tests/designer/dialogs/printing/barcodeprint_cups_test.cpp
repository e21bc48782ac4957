// A bar code changed to Code 128 through the bar code dialog (keys on its type box, then OK)
// prints on the private print server's PDF queue; the page rendered by pdftoppm holds that
// symbol as the ZBar scanner reads it.

#include "barcode_support.h"
#include "devices_fixtures.h"

#include "designer/dialogs/barcode/barcodedialog.h"
#include "report/components/barcode/barcode.h"
#include "report/foundation/pagedef.h"
#include "report/foundation/papers.h"
#include "report/foundation/printer.h"
#include "report/foundation/printersetup.h"
#include "report/model/bands/band.h"
#include "report/model/report/report.h"
#include "tests/support/modal_driver.h"

#include <QComboBox>
#include <QTest>
#include <gtest/gtest.h>

extern "C" const char* __lsan_default_suppressions() {
    return "leak:_ppdCacheCreateWithPPD\n";
}

namespace {

class BarCodeDialogPrint : public DeviceReportTest {
protected:
    void SetUp() override {
        DeviceReportTest::SetUp();
        queue_.ReceiveOrSkip(report);
    }
    TMarginsQueue queue_;
};

TEST_F(BarCodeDialogPrint, Code128ChosenInTheDialogPrintsAndScansAsCode128) {
    TppBand* header = Band(ppbtHeader, 30000);
    auto* barCode = NewObject<TppBarCode>(form.get());
    barCode->SetName(QStringLiteral("BarCode1"));
    barCode->SetBand(header);
    barCode->SetBounds(10000, 5000, 60000, 15000);
    barCode->SetBarCodeType(bcCode39);

    auto* dialog = NewObject<TppBarCodeDialog>(nullptr);
    dialog->BarCodeType = barCode->BarCodeType();
    dialog->Units = barCode->Units();
    dialog->BarWidth = barCode->GetBarWidth();
    dialog->WideBarRatio = barCode->GetWideBarRatio();
    dialog->OnApply = TNotifyEvent::FromFunction([&](TObject*) {
        barCode->SetBarCodeType(static_cast<TppBarCodeType>(dialog->BarCodeType));
        barCode->SetBarWidth(dialog->BarWidth);
        barCode->SetAutoEncode(dialog->AutoEncode);
    });
    ModalDriver driver([](QWidget* w) {
        auto* type = w->findChild<QComboBox*>(QStringLiteral("cbxBarCodeType"));
        ASSERT_NE(type, nullptr);
        const int code128 = type->findText(QStringLiteral("Code 128"));
        type->setFocus();
        for (int step = 0; step < type->count() && type->currentIndex() != code128; ++step)
            QTest::keyClick(type, type->currentIndex() < code128 ? Qt::Key_Down : Qt::Key_Up);
        Press(w, "btnOK"); // closes also when the keys missed: the type is checked below
    });
    EXPECT_EQ(dialog->ShowModal(), mrOk);
    dialog->Free();
    ASSERT_EQ(barCode->BarCodeType(), bcCode128);
    // A new type brings its sample data; the user types the receipt's number after it.
    barCode->SetData(QStringLiteral("RL-2024-0042"));

    report->Print();
    const QString pdf = queue_.WaitForPdf();
    ASSERT_FALSE(pdf.isEmpty());
    const std::vector<ScannedSymbol> found = ScanBarCodes(PdfPageImage(pdf, 1, 300));
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].Type, "CODE-128");
    EXPECT_EQ(found[0].Data, "RL-2024-0042");
}

} // namespace
