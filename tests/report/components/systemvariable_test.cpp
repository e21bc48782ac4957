// System variables and the older calculation component outside generation: kinds, their
// names and data types, what choosing a kind does to the report, by-name access, and old
// layouts whose calculations are read and replaced.

#include "component_fixtures.h"

#include "platform/core/datetime.h"
#include "platform/core/lists.h"
#include "report/components/data/calc.h"
#include "report/components/data/systemvariable.h"
#include "report/components/data/variable.h"
#include "report/foundation/rtti.h"
#include "report/foundation/utils.h"
#include "report/model/draw/drawtext.h"

#include <QDateTime>
#include <gtest/gtest.h>

namespace {

// Pins the clock to one moment and puts every component on a single header band, so that a
// component's text can be compared with exact strings. Most tests set a kind and ask the component
// for its text, type or report setting directly; one generates a page and looks at the draw
// command instead. By-name access goes through the registry's entry for the object's class. The
// last two tests read layouts from text, where a calculation either stays a TppCalc or is
// replaced, and look the results up by component name.
class SystemVariables : public ComponentTest {
protected:
    void SetUp() override {
        ComponentTest::SetUp();
        // A fixed moment gives date texts one right answer: 14 March 2026 must come out as
        // "14.03.2026" in one format and "3/14/2026" in another.
        SetClockFunction([] { return QDateTime(QDate(2026, 3, 14), QTime(9, 26, 53)); });
        header = AddBand(TtsHeaderBand::StaticClass(), "Header", 20000);
    }
    void TearDown() override {
        ComponentTest::TearDown();
        // The clock function is set outside the fixture object, so it has to be emptied here or
        // the fixed moment would carry over into later tests of the same run.
        SetClockFunction({});
    }
    // The one string serves as component name and user name. Components share the same corner and
    // size and so overlap, which does no harm because the tests compare texts and types, not where
    // these are placed.
    template <class T> T* Make(const char* name) {
        auto* c = Add<T>(header, name, 0, 0, 30000, 5000);
        c->SetUserName(QString::fromLatin1(name));
        return c;
    }
    static const TraRTTI* For(TObject* obj) {
        return TraRTTIClassRegistry::GetRTTIClass(obj->ClassType());
    }
    TtsBand* header = nullptr;
};

TEST_F(SystemVariables, EachKindHasItsDataTypeAndName) {
    const struct {
        TppVarType kind;
        TppDataType dataType;
        const char* name;
    } cases[] = {
        {vtDate, dtDate, "Date"},
        {vtDateTime, dtDateTime, "DateTime"},
        {vtDocumentName, dtString, "DocumentName"},
        {vtPrintDateTime, dtDateTime, "PrintDateTime"},
        {vtPageCount, dtInteger, "PageCount"},
        {vtPageSet, dtString, "PageSet"},
        {vtPageSetDesc, dtString, "PageSetDesc"},
        {vtPageNo, dtInteger, "PageNo"},
        {vtPageNoDesc, dtString, "PageNoDesc"},
        {vtTime, dtTime, "Time"},
    };
    auto* v = Make<TppSystemVariable>("SysVar");
    TStringList choices;
    v->GetDefaultPropEnumNames(&choices);
    // An assertion rather than an expectation, because the loop below indexes this list by kind.
    // It also fails when a kind is added without a row in the table.
    ASSERT_EQ(choices.Count(), static_cast<int>(std::size(cases)));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        v->SetVarType(c.kind);
        EXPECT_EQ(v->GetDataType(), c.dataType);
        EXPECT_EQ(v->GetDescription(), QStringLiteral("SysVar: ") + QLatin1String(c.name));
        // The numeric value of the kind is the index into the list, so the enumeration and the
        // names must keep the same order: vtPageNo is 7 and "PageNo" has to be the eighth entry.
        EXPECT_EQ(choices.Strings(c.kind), QLatin1String(c.name));
        // By name: the data type is read, never written; the kind is described read-only.
        TraValue type;
        ASSERT_TRUE(For(v)->GetPropValue(v, QStringLiteral("DataType"), type));
        EXPECT_EQ(std::get<std::uint8_t>(type), c.dataType);
    }
    // The value is a byte, the same type the read above returned, so the refusal comes from the
    // property and not from a mismatched value type.
    EXPECT_FALSE(For(v)->SetPropValue(v, QStringLiteral("DataType"), TraValue(std::uint8_t{4})));
    TraPropDescription desc;
    ASSERT_TRUE(For(v)->GetPropDescription(v->ClassType(), QStringLiteral("VarType"), desc));
    // The read-only flag only describes the property. The write by name that follows still
    // succeeds, and byte 7 arrives as vtPageNo.
    EXPECT_TRUE(desc.ReadOnly);
    EXPECT_EQ(desc.EnumTypeName, "TppVarType");
    EXPECT_TRUE(For(v)->SetPropValue(v, QStringLiteral("VarType"), TraValue(std::uint8_t{7})));
    EXPECT_EQ(v->VarType(), vtPageNo);
}

TEST_F(SystemVariables, PageSetKindsMakeTheReportTwoPass) {
    const struct {
        TppVarType kind;
        TppPassSettingType pass;
    } cases[] = {{vtPageCount, psOnePass},
                 {vtPageNo, psOnePass},
                 {vtPageSet, psTwoPass},
                 {vtPageSetDesc, psTwoPass}};
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.kind));
        // Each case starts from one pass again. Without this the setting left by vtPageSet would
        // let the vtPageSetDesc case pass even if that kind did nothing.
        report->SetPassSetting(psOnePass);
        Make<TppSystemVariable>(qPrintable(QStringLiteral("Kind%1").arg(c.kind)))
            ->SetVarType(c.kind);
        // No report is generated here: choosing the kind is enough to change the setting.
        EXPECT_EQ(report->PassSetting(), c.pass);
    }
}

TEST_F(SystemVariables, TheDrawCommandCarriesTheKindAndDataType) {
    auto* v = Make<TppSystemVariable>("PageNo");
    v->SetVarType(vtPageNo);
    v->SetDisplayFormat(QStringLiteral("000"));
    TppPage* page = Generate();
    // The command is looked up by the component it was drawn for. Its text is already formatted:
    // page number 1 through "000" gives "001".
    auto* command = CommandOf<TppDrawVar>(page, v);
    ASSERT_TRUE(command);
    EXPECT_EQ(command->VarType(), vtPageNo);
    EXPECT_EQ(command->DataType(), dtInteger);
    EXPECT_EQ(command->Text(), "001");
}

TEST_F(SystemVariables, OnFormatSeesEveryKindAndTextKindsIgnoreTheFormat) {
    auto* v = Make<TppSystemVariable>("Today");
    v->SetVarType(vtDate);
    v->SetDisplayFormat(QStringLiteral("dd.mm.yyyy"));
    EXPECT_EQ(v->GetText(), "14.03.2026");
    v->SetVarType(vtPageSetDesc);
    EXPECT_EQ(v->GetText(), "Page 1 of 1");
    QStringList seen;
    // The handler records what it is given and then overwrites the text, so one call shows both
    // the incoming arguments and that the handler has the last word.
    v->OnFormat = TppFormatEvent::FromFunction(
        [&](TObject*, const QString& format, TppDataType type, const Variant&, QString& text) {
            seen << QStringLiteral("%1 %2 %3").arg(format).arg(type).arg(text);
            text = "x";
        });
    EXPECT_EQ(v->GetText(), "x");
    v->SetVarType(vtDate);
    // With OnFormat the display format is left to the handler.
    v->GetText();
    // The text argument comes in already filled. For the date it is "3/14/2026" and not
    // "14.03.2026", so the display format was handed over but not applied. The numbers are the
    // data types, 10 for dtString and 1 for dtDate.
    EXPECT_EQ(seen, (QStringList{"dd.mm.yyyy 10 Page 1 of 1", "dd.mm.yyyy 1 3/14/2026"}));
}

// --- the older calculation component -----------------------------------------------------------

TEST_F(SystemVariables, ACalcShowsWhatTheSystemVariableOfItsKindShows) {
    auto* calc = Make<TppCalc>("Calc");
    auto* system = Make<TppSystemVariable>("System");
    for (TppCalcType kind : {ctPageSet, ctPageSetDesc, ctPageNoDesc, ctPageNo, ctDate}) {
        SCOPED_TRACE(static_cast<int>(kind));
        calc->SetCalcType(kind);
        // The mapping function ties the two enumerations together, so the comparison covers the
        // mapping as well as the text. For a kind other than ctCustom, CustomType reports the type
        // that belongs to the kind.
        system->SetVarType(ppCalcTypeToVarType(kind));
        EXPECT_EQ(calc->GetText(), system->GetText());
        EXPECT_EQ(calc->CustomType(), system->GetDataType());
    }
}

TEST_F(SystemVariables, ACalcTakesItsCustomTypeOnlyForCustomValues) {
    auto* calc = Make<TppCalc>("Calc");
    calc->SetCalcType(ctPageNo);
    // Has no effect while the kind is ctPageNo: the type stays dtInteger, which belongs to page
    // numbers. The same setter works once the kind is ctCustom.
    calc->SetCustomType(dtString);
    EXPECT_EQ(calc->CustomType(), dtInteger);
    calc->SetCalcType(ctCustom);
    calc->SetCustomType(dtDouble);
    EXPECT_EQ(calc->CustomType(), dtDouble);
    calc->SetDoubleValue(2.5);
    EXPECT_EQ(calc->GetText(), "2.5");
    // Setting a text also changes the type, here from dtDouble to dtString, so the earlier 2.5 no
    // longer shows.
    calc->SetText(QStringLiteral("typed"));
    EXPECT_EQ(calc->CustomType(), dtString);
    EXPECT_EQ(calc->GetText(), "typed");
    // In design state the stored value is hidden behind the fixed word "Custom", although "typed"
    // was set just before.
    calc->IncludeDesignState(pppcDesigning);
    EXPECT_EQ(calc->GetText(), "Custom");
}

TEST_F(SystemVariables, AnOldLayoutsDataTypeIdentifierSetsTheCustomType) {
    const struct {
        const char* ident;
        TppDataType type;
    } cases[] = {{"ftString", dtString},     {"ftSmallint", dtInteger}, {"ftWord", dtInteger},
                 {"ftBytes", dtInteger},     {"ftFloat", dtDouble},     {"ftCurrency", dtDouble},
                 {"ftBoolean", dtBoolean},   {"ftDate", dtDate},        {"ftTime", dtTime},
                 {"ftDateTime", dtDateTime}, {"ftBlob", dtDateTime}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ident);
        // The identifier is spliced in without quotes, as the text form of a layout writes
        // enumerated values. Several share a type: ftSmallint, ftWord and ftBytes all become
        // dtInteger, and ftBlob reads as dtDateTime.
        const QByteArray text = QByteArray(R"(object Form1: TPipelineForm
  object rptOld: TtsReport
    Version = '9.01'
    object Header1: TtsHeaderBand
      object ppCalc1: TppCalc
        CalcType = ctCustom
        DataType = )") + c.ident +
                                R"(
      end
    end
  end
end
)";
        TOwned<TPipelineForm> read = ReadForm(text);
        // In this layout, marked '9.01', the calculation is still a TppCalc after reading. In the
        // next test, marked '3.80', the calculations have been replaced.
        auto* calc = dynamic_cast<TppCalc*>(read->FindComponent("ppCalc1"));
        ASSERT_TRUE(calc);
        EXPECT_EQ(calc->CustomType(), c.type);
    }
}

TEST_F(SystemVariables, AnOldLayoutsCalcsBecomeSystemVariablesAndVariables) {
    const char* text = R"(object Form1: TPipelineForm
  object rptOld: TtsReport
    Version = '3.80'
    object Header1: TppHeaderBand
      object Label1: TppLabel
        Caption = 'Before'
      end
      object ppPage: TppCalc
        UserName = 'PageNumber'
        CalcType = ctPageNo
        AutoSize = False
        DisplayFormat = '000'
        mmLeft = 2000
        mmTop = 3000
        mmWidth = 20000
      end
      object ppTotal: TppCalc
        UserName = 'Total'
        CalcType = ctCustom
        CustomType = dtDouble
      end
      object Label2: TppLabel
        Caption = 'After'
      end
    end
  end
end
)";
    TOwned<TPipelineForm> read = ReadForm(text);
    // The replacement keeps the component name, so it is found under the old one. The
    // calculation's kind picks the class: ctPageNo gives a system variable, ctCustom gives a
    // variable.
    auto* page = dynamic_cast<TppSystemVariable*>(read->FindComponent("ppPage"));
    auto* total = dynamic_cast<TppVariable*>(read->FindComponent("ppTotal"));
    ASSERT_TRUE(page);
    ASSERT_TRUE(total);
    EXPECT_EQ(page->VarType(), vtPageNo);
    EXPECT_EQ(page->GetUserName(), "PageNumber");
    EXPECT_EQ(page->DisplayFormat(), "000");
    // A text takes the height of its font.
    EXPECT_EQ((QList<int>{page->mmLeft(), page->mmTop(), page->mmWidth()}),
              (QList<int>{2000, 3000, 20000}));
    // The calculation's CustomType carries over as the data type of the variable.
    EXPECT_EQ(total->DataType(), dtDouble);
    EXPECT_EQ(total->GetUserName(), "Total");
    // In place of the calculations, in the drawing order.
    TppBand* band = page->Band();
    QStringList order;
    for (int i = 0; i < band->GetObjectCount(); ++i)
        order << band->GetObjects(i)->Name();
    EXPECT_EQ(order, (QStringList{"Label1", "ppPage", "ppTotal", "Label2"}));
    // The band counts ppTotal alone. A system variable is not among its variables, even though
    // ppPage also began as a calculation.
    EXPECT_EQ(band->GetVariableCount(), 1);
}

} // namespace
