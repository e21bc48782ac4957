// Bar code components in the component stream and by name: every setting read back as it
// was written, settings a stored layout holds against its type dropped without a word, and
// the by-name names written through the setters.

#include "barcode_component_fixture.h"

#include "platform/graphics/graphics.h"
#include "report/components/barcode/barcodertti.h"
#include "report/foundation/borders.h"
#include "report/foundation/language.h"
#include "report/foundation/rtti.h"

namespace {

// Writes a form holding bar codes to text with ToText, reads it back with ReadForm, and compares
// the components found by name with the ones written. The second test edits that text before
// reading it, so that it holds settings a designer could not have made. The last test leaves the
// stream and reaches the same properties by name through TraRTTI. The form, the detail band and
// the kept message texts come from the fixture. Since Shown() empties the kept texts, calling it
// before a step limits the next check to the boxes of that step.
class BarCodeStream : public BarCodeTest {
protected:
    // The cast gives null for a name that is not there and also for a component of another class,
    // so callers assert the result before using it.
    template <class T> T* Find(TComponent* root, const char* name) {
        return dynamic_cast<T*>(root->FindComponent(QString::fromLatin1(name)));
    }
};

// Takes the common base class, so it serves both the plain and the data-aware bar code. Pipeline,
// field and band are not compared here; the caller checks them itself. EXPECT is used throughout,
// so one run reports all settings that differ.
void ExpectSameSettings(TppCustomBarCode* read, TppCustomBarCode* written) {
    EXPECT_EQ(read->BarCodeType(), written->BarCodeType());
    EXPECT_EQ(read->Data(), written->Data());
    EXPECT_EQ(read->AddOnCode(), written->AddOnCode());
    EXPECT_EQ(read->AutoEncode(), written->AutoEncode());
    EXPECT_EQ(read->AutoSizeFont(), written->AutoSizeFont());
    EXPECT_EQ(read->BarColor(), written->BarColor());
    EXPECT_EQ(read->mmBarWidth(), written->mmBarWidth());
    EXPECT_EQ(read->mmWideBarRatio(), written->mmWideBarRatio());
    EXPECT_EQ(read->BearerBars(), written->BearerBars());
    EXPECT_EQ(read->CalcCheckDigit(), written->CalcCheckDigit());
    EXPECT_EQ(read->Orientation(), written->Orientation());
    EXPECT_EQ(read->PrintHumanReadable(), written->PrintHumanReadable());
    EXPECT_EQ(read->Alignment(), written->Alignment());
    EXPECT_EQ(read->AutoSize(), written->AutoSize());
    EXPECT_EQ(read->Color(), written->Color());
    EXPECT_EQ(read->Font()->Name(), written->Font()->Name());
    EXPECT_EQ(read->Font()->Size(), written->Font()->Size());
    EXPECT_EQ(read->Border()->BorderPositions(), written->Border()->BorderPositions());
    EXPECT_EQ(read->Anchors(), written->Anchors());
    EXPECT_EQ((std::vector<int>{read->mmLeft(), read->mmTop(), read->mmWidth(), read->mmHeight()}),
              (std::vector<int>{written->mmLeft(), written->mmTop(), written->mmWidth(),
                                written->mmHeight()}));
}

TEST_F(BarCodeStream, BarCodesReadBackAsTheyWereStreamed) {
    TppTestPipeline* codes = Make("plCodes", {{"Code"}}, {});
    TppBarCode* c = Add("BarCode1", 2000, 3000);
    c->SetBarCodeType(bcInt2of5);
    // With the check digit off, 2 of 5 takes an even number of digits only, so this must go with
    // the six digits set next.
    c->SetCalcCheckDigit(false);
    c->SetData(QStringLiteral("123456"));
    // Accepted only because the type is already 2 of 5; on Code 39 the setter would refuse it with
    // a box.
    c->SetBearerBars(true);
    c->SetBarWidth(0.02f);
    c->SetWideBarRatio(2.5f);
    c->SetOrientation(orTopToBottom);
    c->SetPrintHumanReadable(false);
    c->SetAlignment(taCenter);
    c->SetColor(clYellow);
    c->SetBarColor(clNavy);
    c->Font()->SetName(QStringLiteral("Arial"));
    c->Font()->SetSize(12);
    c->Border()->SetBorderPositions({bpLeft, bpBottom});
    c->SetAnchors({atRight, atBottom});
    // Must come before SetBounds: with AutoSize on, the component takes its size from its symbol,
    // and 25000 by 15000 would not be a size of its own to read back.
    c->SetAutoSize(false);
    c->SetBounds(2000, 3000, 25000, 15000);
    auto* db = Add<TppDBBarCode>("DBBarCode1", 30000, 0);
    db->SetBarCodeType(bcEAN_8);
    db->SetAddOnCode(QStringLiteral("12345"));
    db->SetDataPipeline(codes);
    db->SetDataField(QStringLiteral("Code"));
    db->SetParentDataPipeline(false);
    // A box here would mean that a setter above refused its value, and the comparison would then
    // prove less than it seems to.
    ASSERT_TRUE(Shown().isEmpty());

    const QByteArray text = ToText(form.get());
    // Lengths are stored in thousandths of a millimetre: 0.02 inch x 25400 = 508. The ratio uses
    // the same factor, 2.5 x 25400 = 63500.
    EXPECT_TRUE(text.contains("mmBarWidth = 508")) << text.constData();
    EXPECT_TRUE(text.contains("mmWideBarRatio = 63500")) << text.constData();
    TOwned<TPipelineForm> read = ReadForm(text);

    auto* readCode = Find<TppBarCode>(read.get(), "BarCode1");
    auto* readDB = Find<TppDBBarCode>(read.get(), "DBBarCode1");
    ASSERT_TRUE(readCode && readDB);
    ExpectSameSettings(readCode, c);
    ExpectSameSettings(readDB, db);
    // References must lead to the band and pipeline of the form just read, not to those of the
    // form that was written.
    EXPECT_EQ(readCode->Band(), Find<TppBand>(read.get(), "Detail1"));
    EXPECT_EQ(readDB->GetDataPipeline(), Find<TppDataPipeline>(read.get(), "plCodes"));
    EXPECT_EQ(readDB->DataField(), QStringLiteral("Code"));
    EXPECT_FALSE(readDB->ParentDataPipeline());
    EXPECT_TRUE(Shown().isEmpty()) << "reading shows nothing";
    // Written again, the layout reads the same.
    EXPECT_EQ(ToText(read.get()), text);
}

// A template edited by hand, or written by another program: the settings its type cannot
// have are dropped, as the designer would have refused them, but without boxes while it
// loads.
TEST_F(BarCodeStream, SettingsAStoredLayoutHoldsAgainstItsTypeAreDroppedWithoutAWord) {
    TppBarCode* c = Add("BarCode1");
    c->SetBarCodeType(bcCode39);
    QByteArray text = ToText(form.get());
    const QByteArray type = "BarCodeType = bcCode39";
    // Replacing a text that is not there changes nothing, so the test stops here rather than go on
    // with an unedited layout.
    ASSERT_TRUE(text.contains(type)) << text.constData();
    text.replace(type, type + "\n      AddOnCode = '12'\n      BearerBars = True\n"
                              "      AutoEncode = True");
    // A star inside the data breaks the rule of Code 39, which takes one only at the ends.
    text.replace("Data = 'Barcode'", "Data = 'lower*case'");
    Shown();

    TOwned<TPipelineForm> read = ReadForm(text);
    auto* readCode = Find<TppBarCode>(read.get(), "BarCode1");
    ASSERT_NE(readCode, nullptr);
    EXPECT_TRUE(Shown().isEmpty());
    EXPECT_TRUE(readCode->AddOnCode().isEmpty());
    EXPECT_FALSE(readCode->BearerBars());
    // What the stream may hold whatever the type is stored; the data is checked when used.
    EXPECT_TRUE(readCode->AutoEncode());
    EXPECT_EQ(readCode->Data(), QStringLiteral("lower*case"));
}

TEST_F(BarCodeStream, ByNameNamesGoThroughTheSetters) {
    TppBarCode* c = Add("BarCode1");
    const TraRTTI* rtti = TraRTTIClassRegistry::GetRTTIClass(c->ClassType());
    ASSERT_TRUE(rtti && rtti->InheritsFromRTTI(TraTppBarCodeRTTI::Class()));
    // A failed read is reported under the property's name, and the value is returned as it was
    // constructed.
    auto read = [&](const char* name) {
        TraValue value;
        EXPECT_TRUE(rtti->GetPropValue(c, QLatin1String(name), value)) << name;
        return value;
    };
    auto write = [&](const char* name, const TraValue& value) {
        return rtti->SetPropValue(c, QLatin1String(name), value);
    };

    // std::get throws for any other alternative, so these lines also fix the value types: a byte
    // for an enumeration, a float for a width, a string for the data.
    EXPECT_EQ(std::get<std::uint8_t>(read("BarCodeType")), bcCode39);
    EXPECT_FLOAT_EQ(std::get<float>(read("BarWidth")), 0.01f);
    EXPECT_FLOAT_EQ(std::get<float>(read("WideBarRatio")), 3.f);
    EXPECT_EQ(std::get<QString>(read("Data")), QStringLiteral("Barcode"));

    EXPECT_TRUE(write("BarCodeType", TraValue(std::uint8_t(bcInt2of5))));
    // The sample data of the new type shows that the write ran the setter and did not just store
    // the type.
    EXPECT_EQ(c->Data(), QStringLiteral("0123456789"));
    EXPECT_TRUE(write("BarWidth", TraValue(0.02f)));
    EXPECT_EQ(c->mmBarWidth(), 508);
    EXPECT_TRUE(write("WideBarRatio", TraValue(2.5f)));
    EXPECT_EQ(c->mmWideBarRatio(), 63500);
    EXPECT_TRUE(write("BarColor", TraValue(std::int32_t(clMaroon))));
    // The font follows the bar colour only when SetBarColor runs, so this too proves the way
    // through the setter.
    EXPECT_EQ(c->Font()->Color(), clMaroon);
    EXPECT_FALSE(write("Orientation", TraValue(std::uint8_t(4)))) << "beyond the last value";
    EXPECT_FALSE(write("Data", TraValue(true))) << "of another type";

    // Refusals come from the setters.
    EXPECT_TRUE(write("BarCodeType", TraValue(std::uint8_t(bcCode39))));
    Shown();
    // True although the setter refuses: the result tells that name and value type fitted, not that
    // the component kept the value. Callers have to read the property back to know.
    EXPECT_TRUE(write("BearerBars", TraValue(true)));
    EXPECT_FALSE(c->BearerBars());
    EXPECT_EQ(Shown(), QStringList{ppGetLanguageText(429)});

    TraPropDescription desc;
    // The name is given in lower case on purpose: the lookup does not depend on case.
    ASSERT_TRUE(rtti->GetPropDescription(c->ClassType(), QStringLiteral("barcolor"), desc));
    EXPECT_EQ(desc.EnumTypeName, QStringLiteral("TColor"));
    ASSERT_TRUE(rtti->GetPropDescription(c->ClassType(), QStringLiteral("Orientation"), desc));
    EXPECT_EQ(desc.DataType, daEnumerated);
    EXPECT_EQ(desc.EnumTypeName, QStringLiteral("TppBarCodeOrientation"));

    // The data-aware bar code is served by the component's by-name class.
    auto* db = Add<TppDBBarCode>("DBBarCode1");
    const TraRTTI* dbRTTI = TraRTTIClassRegistry::GetRTTIClass(db->ClassType());
    ASSERT_NE(dbRTTI, nullptr);
    EXPECT_FALSE(dbRTTI->InheritsFromRTTI(TraTppBarCodeRTTI::Class()));
}

} // namespace
