// Variables outside generation: typed values and their conversions, blanking and the
// designer's text, calculation order, by-name access, and the component stream.

#include "component_fixtures.h"

#include "platform/core/format.h"
#include "platform/core/lists.h"
#include "platform/core/streams.h"
#include "report/components/data/variable.h"
#include "report/foundation/eventids.h"
#include "report/foundation/rtti.h"
#include "report/model/cache/cacheable.h"
#include "report/model/cache/cachemanager.h"

#include <gtest/gtest.h>

namespace {

// Exercises variables on a detail band without generating a report. The data type decides how a
// value is converted, so the tests set the type first and the value after it, except through the
// typed by-name writers, which switch the type themselves. Other tests follow the calculation
// order from the band to the subscriber list of a shared source. The last two take a variable
// through its stored forms: the component text, which keeps settings and pipeline names, and the
// fixed-size cache record, which keeps values for each page.
class Variables : public ComponentTest {
protected:
    void SetUp() override {
        ComponentTest::SetUp();
        detail = AddBand(TtsDetailBand::StaticClass(), "Detail", 20000);
    }
    // The default name suits tests with one variable. Those with several pass names of their own,
    // which the stream test later uses to find the copies.
    TppVariable* Var(const char* name = "Variable1") {
        auto* v = Add<TppVariable>(detail, name, 0, 0, 30000, 5000);
        v->SetUserName(QString::fromLatin1(name));
        return v;
    }
    static const TraRTTI* For(TObject* obj) {
        return TraRTTIClassRegistry::GetRTTIClass(obj->ClassType());
    }
    TtsBand* detail = nullptr;
};

// One typed writer: the property name, the value to write, the data type the variable must have
// afterwards, and the stored value as text.
struct WriterCase {
    const char* name;
    TraValue value;
    TppDataType dataType;
    const char* text;
};

TEST_F(Variables, TypedWritersByNameSwitchTheDataType) {
    // AsDate and AsTime both give dtDateTime, not dtDate or dtTime. Day number 46095 is 14 March
    // 2026 and 0.5 of a day is noon. A raw currency value counts ten-thousandths, so 123456 is
    // 12.3456.
    const WriterCase cases[] = {
        {"AsBoolean", TraValue(true), dtBoolean, "True"},
        {"AsChar", TraValue(QChar('x')), dtChar, "x"},
        {"AsCurrency", TraValue(Currency::FromRaw(123456)), dtCurrency, "12.3456"},
        {"AsDate", TraValue(46095.0), dtDateTime, "2026-03-14"},
        {"AsTime", TraValue(0.5), dtDateTime, "12:00"},
        {"AsDouble", TraValue(2.5), dtDouble, "2.5"},
        {"AsExtended", TraValue(-1.25), dtExtended, "-1.25"},
        {"AsInteger", TraValue(std::int32_t{42}), dtInteger, "42"},
        {"AsSingle", TraValue(0.75f), dtSingle, "0.75"},
        {"AsString", TraValue(QStringLiteral("abc")), dtString, "abc"},
    };
    TppVariable* v = Var();
    for (const WriterCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Goes back to dtString for every case, so that the type left by one writer cannot satisfy
        // the next, as with AsDate and AsTime. For AsString the type does not change and the value
        // is what counts.
        v->SetDataType(dtString);
        ASSERT_TRUE(For(v)->SetPropValue(v, QLatin1String(c.name), c.value));
        EXPECT_EQ(v->DataType(), c.dataType);
        TraValue back;
        ASSERT_TRUE(For(v)->GetPropValue(v, QLatin1String(c.name), back));
        // Compares the kind of value held, not the value: a property must read back as the same
        // type it was written with.
        EXPECT_EQ(back.index(), c.value.index());
        const Variant value = v->GetValue();
        QString text = value.AsString();
        // A date value has no single text, so the expected text picks the format: a colon, as in
        // "12:00", selects the time and otherwise the date is used. In these formats nn stands for
        // minutes.
        if (c.dataType == dtDateTime)
            text = FormatDateTime(
                QString::fromLatin1(c.text).contains(':') ? "hh:nn" : "yyyy-mm-dd", value.AsDate());
        EXPECT_EQ(text, QLatin1String(c.text));
    }
    // A value of another type than the name's is refused.
    EXPECT_FALSE(For(v)->SetPropValue(v, QStringLiteral("AsInteger"), TraValue(1.5)));
}

struct ValueCase {
    TppDataType dataType;
    Variant value;
    Variant expected;
};

TEST_F(Variables, ValuesAreConvertedToTheDataType) {
    // Currency is rounded to four decimals: 1.234567 becomes 1.2346, raw 12346. A dtChar value
    // keeps the first character, so "Quote" gives "Q". A dtDate value keeps its time part, the .5
    // in 46095.5.
    const ValueCase cases[] = {
        {dtInteger, Variant(QStringLiteral("17")), Variant(17)},
        {dtCurrency, Variant(1.234567), Variant(Currency::FromRaw(12346))},
        {dtChar, Variant(QStringLiteral("Quote")), Variant(QStringLiteral("Q"))},
        {dtChar, Variant(QString()), Variant(QString())},
        {dtString, Variant(12), Variant(QStringLiteral("12"))},
        {dtBoolean, Variant(1), Variant(true)},
        {dtDate, Variant(46095.5), Variant::FromDate(46095.5)},
        {dtSingle, Variant(0.5), Variant(0.5)},
    };
    int n = 0;
    for (const ValueCase& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.dataType));
        TppVariable* v = Var(qPrintable(QStringLiteral("V%1").arg(++n)));
        v->SetDataType(c.dataType);
        v->SetValue(c.value);
        EXPECT_TRUE(v->GetValue().SameAs(c.expected)) << v->GetValue().AsString().toStdString();
        // Unassigned and Null change nothing.
        v->SetValue(Variant());
        v->SetValue(Variant::Null());
        EXPECT_TRUE(v->GetValue().SameAs(c.expected));
    }
    TppVariable* bad = Var("Bad");
    bad->SetDataType(dtInteger);
    // A text that is no number raises an error for an integer variable instead of turning into
    // zero.
    EXPECT_ANY_THROW(bad->SetValue(Variant(QStringLiteral("not a number"))));
    // Types beyond the value types are refused.
    bad->SetDataType(dtMemo);
    // This refusal is silent: nothing is thrown and the earlier dtInteger stays, so a caller has
    // to read the type back to notice.
    EXPECT_EQ(bad->DataType(), dtInteger);
}

TEST_F(Variables, BlankWhenZeroBlanksNumericZerosOnly) {
    const struct {
        TppDataType dataType;
        const char* text;
    } cases[] = {{dtInteger, ""},  {dtSingle, ""},   {dtDouble, ""},
                 {dtExtended, ""}, {dtCurrency, ""}, {dtString, "0"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.dataType));
        TppVariable* v = Var(qPrintable(QStringLiteral("V%1").arg(c.dataType)));
        v->SetDataType(c.dataType);
        // The zero goes in as text and is converted to each case's type. For dtString it remains
        // the text "0", which is not a numeric zero and so stays visible.
        v->SetValue(Variant(QStringLiteral("0")));
        v->SetBlankWhenZero(true);
        EXPECT_EQ(v->GetText(), QLatin1String(c.text));
        v->SetBlankWhenZero(false);
        EXPECT_FALSE(v->GetText().isEmpty());
    }
}

TEST_F(Variables, TheDesignerShowsTheUserNamePassedThroughOnFormat) {
    TppVariable* v = Var("Total");
    v->SetDataType(dtInteger);
    v->SetValue(Variant(5));
    v->SetDisplayFormat(QStringLiteral("000"));
    EXPECT_EQ(v->GetText(), "005");
    v->IncludeDesignState(pppcDesigning);
    // The user name replaces the value, and the display format is not applied to it.
    EXPECT_EQ(v->GetText(), "Total");
    EXPECT_EQ(v->Caption(), "Total");
    v->OnFormat = TppFormatEvent::FromFunction(
        [](TObject*, const QString& format, TppDataType, const Variant&, QString& text) {
            text = "[" + text + "|" + format + "]";
        });
    // The handler runs in design state too. It gets the user name as its text and the unused
    // format beside it, and what it returns is shown.
    EXPECT_EQ(v->GetText(), "[Total|000]");
}

TEST_F(Variables, CalcOrderMovesWithinTheBandAndSortsTheListeners) {
    TppVariable* a = Var("A");
    TppVariable* b = Var("B");
    TppVariable* c = Var("C");
    EXPECT_EQ(a->CalcOrder(), 0);
    // Out-of-range positions are brought to the nearest end: -5 becomes 0, and 99 further down
    // becomes 2, the last of three. The others close up, so A, B, C go from 0, 1, 2 to 1, 2, 0.
    c->SetCalcOrder(-5);
    EXPECT_EQ((QList<int>{a->CalcOrder(), b->CalcOrder(), c->CalcOrder()}), (QList<int>{1, 2, 0}));
    a->SetCalcOrder(99);
    EXPECT_EQ((QList<int>{a->CalcOrder(), b->CalcOrder(), c->CalcOrder()}), (QList<int>{2, 1, 0}));
    // The key is the band's rank followed by the order padded to eight characters, so that
    // comparing keys as text agrees with the numbers: 2 sorts before 10.
    EXPECT_EQ(a->GetEventSubscriberSortKey(), detail->GetRank() + QStringLiteral("       2"));
    // The listeners hear them in calculation order.
    auto* source = NewObject<TppCommunicator>(form.get());
    for (TppVariable* v : {a, b, c}) {
        v->SetCalcType(veDataPipelineTraversal);
        v->SetCalcComponent(source);
    }
    // They subscribed as A, B, C, but the list runs C, B, A by calculation order.
    EXPECT_EQ(source->GetEventSubscriber(0), c);
    EXPECT_EQ(source->GetEventSubscriber(2), a);
    // Changing the order re-sorts subscriptions that already exist, with no need to set the
    // calculation component again.
    b->SetCalcOrder(0);
    EXPECT_EQ(source->GetEventSubscriber(0), b);
}

TEST_F(Variables, ByNameTheEventsCarryTheValueAndSaveToCacheIsAMethod) {
    TppVariable* v = Var();
    TraPropDescription desc;
    ASSERT_TRUE(For(v)->GetPropDescription(v->ClassType(), QStringLiteral("OnCalc"), desc));
    EXPECT_EQ(desc.EventID, ppevCalc);
    ASSERT_TRUE(desc.Params);
    EXPECT_EQ(desc.Params->Names(0), "Value");
    EXPECT_TRUE(desc.Params->GetParamRec(0).IsVar);
    TraPropDescription reset;
    // The lower-case spelling is deliberate: property names are matched without regard to case.
    ASSERT_TRUE(For(v)->GetPropDescription(v->ClassType(), QStringLiteral("onreset"), reset));
    EXPECT_EQ(reset.EventID, ppevReset);
    TraPropList events;
    For(v)->GetEventList(v, &events);
    EXPECT_GE(events.IndexOf(QStringLiteral("OldOnCalc")), 0);
    std::unique_ptr<TraParamList> params = For(v)->GetParams(QStringLiteral("SaveToCache"));
    ASSERT_TRUE(params);
    std::int32_t page = 0;
    // The parameter holds the address of the local variable, which therefore has to outlive the
    // call below.
    params->SetParamValueAddress(0, &page);
    EXPECT_TRUE(For(v)->CallMethod(v, QStringLiteral("SaveToCache"), params.get()));
    // These are the events of a variable whose calculation and reset types have not been touched.
    EXPECT_EQ(v->CalcEventID(), ppevTraversal);
    EXPECT_EQ(v->ResetEventID(), ppevReportEnd);
    v->SetResetType(veGroupBeforeFooter);
    EXPECT_EQ(v->ResetEventID(), ppevBeforeFooter);
    // Changing the reset type swaps the bits in the event mask: the new event is added and the old
    // one dropped, so the variable does not react to both.
    EXPECT_TRUE(v->EventMask().test(ppevBeforeFooter));
    EXPECT_FALSE(v->EventMask().test(ppevReportEnd));
}

TEST_F(Variables, TheStreamKeepsChosenPipelinesByNameAndNeverTheEngineLinks) {
    TppTestPipeline* pipeline = Make("plOrders", {{"No", dtInteger}}, {}, false);
    TppVariable* a = Var("A");
    TppVariable* b = Var("B");
    a->SetCalcType(veDataPipelineTraversal);
    a->SetCalcComponent(pipeline);
    a->SetDataType(dtCurrency);
    a->SetLookAhead(true);
    a->SetBlankWhenZero(true);
    // Puts B before A, against the order in which they were made, so that the order after reading
    // has to come from the stream.
    b->SetCalcOrder(0);
    // An engine link as Init makes it.
    b->SetResetComponent(report->Engine());
    const QByteArray text = ToText(form.get());
    EXPECT_TRUE(text.contains("CalcDataPipelineName = 'plOrders'")) << text.constData();
    // B's reset component is the engine and not a pipeline, so the text holds neither the link nor
    // a pipeline name for it.
    EXPECT_FALSE(text.contains("ResetComponent")) << text.constData();
    EXPECT_FALSE(text.contains("ResetDataPipelineName"));
    TOwned<TPipelineForm> copy = ReadForm(text);
    auto* r = dynamic_cast<TppCustomReport*>(copy->FindComponent(report->Name()));
    ASSERT_TRUE(r);
    // The stream holds just the pipeline's name, so this step has to run before CalcComponent is
    // checked.
    r->ResolveDataPipelines();
    auto* a2 = dynamic_cast<TppVariable*>(copy->FindComponent("A"));
    auto* b2 = dynamic_cast<TppVariable*>(copy->FindComponent("B"));
    ASSERT_TRUE(a2 && b2);
    // The link leads to the pipeline inside the copied form, not to the one of the original.
    EXPECT_EQ(a2->CalcComponent(), copy->FindComponent("plOrders"));
    EXPECT_EQ(a2->DataType(), dtCurrency);
    EXPECT_TRUE(a2->LookAhead());
    EXPECT_TRUE(a2->BlankWhenZero());
    EXPECT_EQ(b2->CalcOrder(), 0);
    EXPECT_EQ(a2->CalcOrder(), 1);
}

TEST_F(Variables, ThePageRecordHoldsEachValueAtItsOffset) {
    TppVariable* v = Var();
    auto* cache = NewObject<TppCacheManager>(form.get());
    cache->Initialize({v});
    // Later page positions follow from this size: page n starts at n * 56, so page 1 is at 56 and
    // page 2 at 112.
    ASSERT_EQ(cache->StreamRecordSize(0), 56);
    // Fills the first 56 bytes of the stream, so that the record written by hand below lands
    // directly behind page 0.
    cache->SavePage(0);
    // Page 1's record, little-endian, as another run of the program would have written it.
    TppCacheRecord record(56);
    record.SetBoolean(0, true);
    record.SetBoolean(1, true);
    record.SetBoolean(2, true);
    record.SetByte(3, 'Z');
    // The gaps between fields matter: the character at 3 is followed by unused bytes 4 to 7, and
    // the integer at 16 by 20 to 23. The raw currency value -25000 stands for -2.5.
    record.SetInt64(8, -25000);
    record.SetInteger(16, -7);
    record.SetDouble(24, 46095.25);
    record.SetDouble(32, 1.5);
    record.SetExtended(40, 2.5);
    record.SetSingle(52, 0.25f);
    TStream* stream = cache->GetStream(0);
    stream->SetPosition(56);
    stream->WriteBuffer(record.Data(), 56);
    cache->RestorePage(1);
    const TppVariable::TValues& values = v->Values();
    EXPECT_TRUE(v->DrawComponent());
    EXPECT_TRUE(v->ResetOnCompute());
    EXPECT_TRUE(values.Boolean);
    EXPECT_EQ(values.Char, QChar('Z'));
    EXPECT_EQ(values.CurrencyValue.Value, -25000);
    EXPECT_EQ(values.Integer, -7);
    EXPECT_EQ(values.DateTime, 46095.25);
    EXPECT_EQ(values.Double, 1.5);
    EXPECT_EQ(values.Extended, 2.5);
    EXPECT_EQ(values.Single, 0.25f);
    // Written back byte for byte, the bytes that carry nothing as zeros.
    cache->SavePage(2);
    // Three records of 56 bytes: page 0 as saved, page 1 as written by hand and page 2 as saved
    // from the restored values.
    ASSERT_EQ(stream->Size(), 168);
    stream->SetPosition(112);
    EXPECT_EQ(stream->ReadByteArray(56), QByteArray(record.Data(), 56));
}

} // namespace
