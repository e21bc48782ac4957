// A page list typed into the page setting dialog reaches the printed job: an eight-page
// report whose page style band is set to "3,1,5-7" through the dialog, printed on the private
// print server's PDF queue, shows the band's text on pages 1, 3, 5, 6 and 7 only, as
// pdftotext reads each page.

#include "devices_fixtures.h"

#include "designer/dialogs/newitems/pagesettingdialog.h"
#include "report/model/bands/detailband.h"
#include "report/model/bands/pagestyle.h"
#include "report/model/report/report.h"
#include "tests/designer/dialogs/dialog_support.h"

#include <QRadioButton>
#include <gtest/gtest.h>

namespace {

class PageSettingPrint : public DeviceReportTest {
protected:
    void SetUp() override {
        DeviceReportTest::SetUp();
        queue_.ReceiveOrSkip(report);
    }
    TMarginsQueue queue_;
};

TEST_F(PageSettingPrint, ThePageListTypedInTheDialogChoosesThePrintedPages) {
    TppTestPipeline* records = Numbers("plRecords", 8);
    report->SetDataPipeline(records);
    // One record per page.
    auto* detail = AddBand<TppDetailBand>(report, "Detail", 200000);
    AddLabel(detail, "lblRecord", QStringLiteral("Record"), 0, 0);
    auto* style = AddBand<TppPageStyle>(report, "PageStyle", 250000);
    AddLabel(style, "lblStyled", QStringLiteral("Styled"), 0, 230000);

    auto* dialog = NewObject<TppPageSettingDialog>(nullptr);
    dialog->PageSetting = style->PageSetting();
    dialog->PageListText = style->ValidPages();
    ModalDriver driver([&](QWidget* w) {
        auto* pages = Child<QRadioButton>(w, "rdbPages");
        QTest::mouseClick(pages, Qt::LeftButton, {}, QPoint(6, pages->height() / 2));
        TypeInto(dialog, w, "edtPages", QStringLiteral("3,1,5-7"));
        Click(w, "btnOK");
    });
    ASSERT_EQ(dialog->ShowModal(), mrOk);
    // As the band's popup menu takes the dialog's answer.
    style->SetPageSetting(static_cast<TppPageSettingType>(dialog->PageSetting));
    style->SetValidPages(dialog->PageListText);
    dialog->Free();

    report->Print();
    const QString pdf = queue_.WaitForPdf();
    ASSERT_FALSE(pdf.isEmpty());
    ASSERT_EQ(PdfInfo(pdf, QStringLiteral("Pages")).trimmed(), "8");
    QList<int> styled;
    for (int page = 1; page <= 8; ++page) {
        const QString text = QString::fromUtf8(
            RunTool(QStringLiteral("pdftotext"),
                    {QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"),
                     QString::number(page), pdf, QStringLiteral("-")}));
        EXPECT_TRUE(text.contains(QLatin1String("Record"))) << page;
        if (text.contains(QLatin1String("Styled"))) styled << page;
    }
    EXPECT_EQ(styled, (QList<int>{1, 3, 5, 6, 7}));
}

} // namespace
