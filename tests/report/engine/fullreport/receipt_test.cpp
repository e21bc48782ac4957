// The receipt layout of the stored main window, read into the real report classes and
// generated through the engine: its texts and line stand where the stored layout puts them,
// and its page drawn as the screen shows it at 100 % matches the reference picture.

#include "fullreport_fixtures.h"
#include "page_device.h"

#include "report/components/text/memo.h"
#include "report/model/pages/page.h"
#include "report/model/report/report.h"
#include "tests/support/reference_image.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

class Receipt : public ::testing::Test {
protected:
    void SetUp() override {
        QStringList skipped;
        form = ReadStoredMainWindow(skipped);
        // The window's own classes and properties belong to the application: passed over.
        static const QRegularExpression windowOnly(
            QStringLiteral("^(Class (TPanel|TButton|TppDesigner) not found|Error reading "
                           "Form1\\.[A-Za-z.]+: Property [A-Za-z]+ does not exist)$"));
        for (const QString& message : skipped)
            EXPECT_TRUE(windowOnly.match(message).hasMatch()) << message.toStdString();
        report = dynamic_cast<TppReport*>(form->FindComponent(QStringLiteral("rptReceipt")));
        ASSERT_NE(report, nullptr);
        device = NewObject<TtgPageDevice>(form.get());
        device->SetPublisher(report->Publisher());
    }

    TNoPrinters noPrinters_;
    TOwned<TPipelineForm> form;
    TppReport* report = nullptr;
    TtgPageDevice* device = nullptr;
};

// The stored places are within the header band, which starts at the 6350 top margin; the page's
// left margin is 6350 too.
TEST_F(Receipt, ThePageShowsTheStoredLayout) {
    auto* from = dynamic_cast<TppMemo*>(form->FindComponent(QStringLiteral("ppMemoReceiptFrom")));
    ASSERT_NE(from, nullptr);
    from->SetText(QStringLiteral("J and M Citizen\r\n14 Harbour Street\r\nPort Arlen 4870"));
    // A4 at 96 pixels per inch, drawn as the screen shows the final page.
    TOwned<TPageImageDevice> screen(NewObject<TPageImageDevice>(794, 1123));
    device->PageReceivedHandler = TppPageEvent::FromFunction([&screen](TObject*, TppPage* page) {
        if (page->Final() && !page->Calculation()) screen->DrawPage(page);
    });
    device->Print();

    // Two passes: the page as a draft, then final.
    ASSERT_EQ(device->order, (QStringList{"1", "1f"}));
    const QStringList page = device->Page(1);
    // Every one of the header's 41 components.
    EXPECT_EQ(page.size(), 41);
    for (const char* command : {
             // mmLeft 1588, mmTop 16140, auto-sized to the stored width
             "Sales Trust Account Receipt Number 7938,22490,74083,5027",
             // mmLeft 0, mmTop 143404, centred in a fixed box
             "Duplicate 6350,149754,196057,5292",
             // mmLeft 1588, mmTop 248444, a fixed box
             "ppLabReceiptAgentAddress1 7938,254794,189971,4022",
             // mmLeft 106363, mmTop 213255
             "Amount : 112713,219605,19579,5821",
             // mmLeft 1588, mmTop 173832: the three lines given, in the stored box
             "J and M Citizen|14 Harbour Street|Port Arlen 4870 7938,180182,102659,37571",
             // mmLeft 265, mmTop 141552, mmWidth 202407, mmHeight 1588
             "TppDrawLine 6615,147902,202407,1588",
         })
        EXPECT_TRUE(page.contains(QString::fromLatin1(command))) << command;
    ExpectMatchesReference(screen->page.Image(), QStringLiteral("report/receipt-page.png"));
}

} // namespace
