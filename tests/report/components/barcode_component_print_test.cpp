// Bar code components on a generated page: the data-aware one reading its field of the
// in-memory pipeline, the draw commands placed where the band put them, and the page's
// symbols printed through the painter at 300 pixels per inch and read back by ZBar.

#include "barcode_component_fixture.h"
#include "barcode_support.h"

#include "report/components/barcode/drawbarcode.h"
#include "report/foundation/eventids.h"
#include "report/model/pages/page.h"

#include <algorithm>
#include <set>

namespace {

class BarCodePrint : public BarCodeTest {
protected:
    TppTestPipeline* Orders() {
        return Make(
            "plOrders", {{"Code"}, {"Number", dtInteger}, {"Note"}},
            {{"RL-2024-0041", 40063813, "first"}, {"RL-2024-0042", 12345670, Variant::Null()}});
    }

    TppDBBarCode* AddField(const char* name, TppDataPipeline* pipeline, const char* field) {
        auto* c = Add<TppDBBarCode>(name);
        c->SetDataPipeline(pipeline);
        c->SetDataField(QString::fromLatin1(field));
        return c;
    }

    // The bar code commands of the page generated last.
    std::vector<TppDrawBarCode*> Commands() {
        std::vector<TppDrawBarCode*> found;
        TppPage* page = Engine()->GetPage();
        for (int i = 0; i < page->GetDrawCommandCount(); ++i)
            if (auto* c = dynamic_cast<TppDrawBarCode*>(page->GetDrawCommand(i)))
                found.push_back(c);
        return found;
    }
};

TEST_F(BarCodePrint, TheDataAwareBarCodeReadsItsFieldFormattedForItsType) {
    struct Case {
        const char* field;
        const char* data;
    };
    const Case cases[] = {
        {"Code", "RL-2024-0042"},
        {"Number", "12345670"},
        {"Note", ""},    // null
        {"Missing", ""}, // the pipeline cannot read it
    };
    TppTestPipeline* orders = Orders();
    orders->First();
    orders->Next();
    for (const Case& k : cases) {
        TppDBBarCode* c = AddField("DBBarCode1", orders, k.field);
        EXPECT_EQ(c->GetData(), QString::fromLatin1(k.data)) << k.field;
        c->Free();
    }

    // Without a field to read: the type's sample data, but nothing while printing.
    auto* unbound = Add<TppDBBarCode>("DBBarCode2");
    unbound->SetBarCodeType(bcUPC_E);
    EXPECT_EQ(unbound->GetData(), QStringLiteral("012345"));
    report->SetPrinting(true);
    EXPECT_EQ(unbound->GetData(), QString());
    report->SetPrinting(false);
    EXPECT_TRUE(Shown().isEmpty());
}

TEST_F(BarCodePrint, TheDesignerShowsTheSampleUntilItShowsData) {
    TppTestPipeline* orders = Orders();
    orders->First();
    auto* c = Add<TppDBBarCode>("DBBarCode1");
    c->IncludeDesignState(pppcDesigning);
    c->SetBarCodeType(bcCode128);
    c->SetDataPipeline(orders);
    c->SetDataField(QStringLiteral("Code"));
    EXPECT_EQ(c->Data(), TppCustomBarCode::SampleData(bcCode128, true, true));
    EXPECT_EQ(c->GetCaption(), c->Data());
    c->IncludeDesignState(pppcShowData);
    EXPECT_EQ(c->Data(), QStringLiteral("RL-2024-0041"));
    // A pipeline that goes takes the field with it.
    orders->Free();
    EXPECT_EQ(c->GetDataPipeline(), nullptr);
    EXPECT_EQ(c->Data(), TppCustomBarCode::SampleData(bcCode128, true, true));
}

// The page's symbols printed where the band placed them, at the printer's 300 pixels per
// inch, and read back: the computed check digit of the EAN-13 symbol, the Code 128 symbol
// of the current record, and no symbol for the data-aware bar code without a field.
TEST_F(BarCodePrint, AGeneratedPagesBarCodesScanBackToTheirData) {
    TppTestPipeline* orders = Orders();
    orders->First();
    orders->Next();
    TppBarCode* ean = Add("BarCode1", 5000, 4000);
    ean->SetBarCodeType(bcEAN_13);
    ean->SetData(QStringLiteral("400638133393"));
    TppDBBarCode* code = AddField("DBBarCode1", orders, "Code");
    code->SetBarCodeType(bcCode128);
    code->SetBounds(60000, 4000, code->mmWidth(), code->mmHeight());
    TppDBBarCode* unbound = Add<TppDBBarCode>("DBBarCode2", 5000, 36000);
    ASSERT_TRUE(Shown().isEmpty());

    report->SetPrinting(true);
    const std::vector<QStringList> pages = Engine()->Run();
    report->SetPrinting(false);
    ASSERT_EQ(pages.size(), 1u);
    const std::vector<TppDrawBarCode*> commands = Commands();
    ASSERT_EQ(commands.size(), 3u);
    EXPECT_TRUE(Shown().isEmpty()) << "a printing report shows no box";

    // Each command where the band put its component; a bar code of its own data has the
    // size of its symbol.
    const int left = Engine()->left;
    const int top = Engine()->pageTop;
    const TppCustomBarCode* components[] = {ean, code, unbound};
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ((std::pair{commands[i]->Left(), commands[i]->Top()}),
                  (std::pair{left + components[i]->mmLeft(), top + components[i]->mmTop()}))
            << i;
    EXPECT_EQ((std::pair{commands[0]->Width(), commands[0]->Height()}),
              (std::pair{ean->mmWidth(), ean->mmHeight()}));
    QString readable = commands[1]->Data();
    readable.removeIf([](QChar ch) { return ch.unicode() < 32 || ch.unicode() > 126; });
    EXPECT_EQ(readable, QStringLiteral("RL-2024-0042")) << "the current record's";
    EXPECT_FALSE(commands[2]->CodeOK()) << "nothing to print";
    EXPECT_FALSE(unbound->CodeOk()) << "the check follows the data the page was filled with";

    int right = 0;
    int bottom = 0;
    for (TppDrawBarCode* c : commands) {
        right = std::max(right, c->Left() + c->Width());
        bottom = std::max(bottom, c->Top() + c->Height());
    }
    const int margin = 5080; // white around the symbols
    TOwned<TImagePrinterDevice> printer(NewObject<TImagePrinterDevice>(
        MMToPixels(right + margin, kPrinterResolution),
        MMToPixels(bottom + margin, kPrinterResolution), kPrinterResolution));
    for (TppDrawBarCode* c : commands)
        EXPECT_TRUE(c->Draw(printer.get()));
    const QImage image = printer->page.Image();

    std::set<std::pair<QString, QByteArray>> scanned;
    for (const ScannedSymbol& s : ScanBarCodes(image))
        scanned.insert({s.Type, s.Data});
    EXPECT_EQ(scanned, (std::set<std::pair<QString, QByteArray>>{
                           {QStringLiteral("EAN-13"), "4006381333931"},
                           {QStringLiteral("CODE-128"), "RL-2024-0042"}}));
    // The bar code without a field printed its background only.
    const TRect empty = commands[2]->GetDrawRect();
    EXPECT_TRUE(DarkBox(image, empty).IsEmpty());
}

} // namespace
