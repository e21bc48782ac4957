// Data-aware texts and calculations stored in a layout and read back, and reached by name.

#include "data_report.h"

#include "report/components/data/dbcalc.h"
#include "report/foundation/eventids.h"
#include "report/foundation/rtti.h"
#include "report/model/bands/detailband.h"
#include "report/model/groups/group.h"

#include <gtest/gtest.h>

namespace {

// Checks two routes to the settings of data-aware components: the stored layout and access by name
// through the runtime type information. The first test configures a text and a calculation that
// share a reset group, writes the form as text, reads it into a second form and compares the
// settings there. The second looks up members by name on a calculation that has no data field,
// then reads, writes and calls through the same lookup. Neither test prints, so the values seen
// are those set by hand or present before a run.
class DataComponents : public DataReportTest {};

TEST_F(DataComponents, ALayoutKeepsEverySetting) {
    Receipts({});
    TppGroup* group = AddGroup("grpClient", "Client");
    TppDBText* text = AddText(AddBand<TppDetailBand>(), "txtClient", "Client");
    text->SetBlankWhenZero(true);
    text->SetSuppressRepeatedValues(true);
    text->SetReprintOnSubsequent(true);
    text->SetResetGroup(group);
    text->SetDisplayFormat(QStringLiteral("#,0.00"));
    TppDBCalc* calc = AddCalc(group->FooterBand(), "calcTotal", dcAverage, "Amount");
    calc->SetResetGroup(group);
    calc->SetLookAhead(true);

    const QByteArray stored = ToText(form.get());
    // These are plain substring searches over the whole layout, so a match does not show which
    // object wrote it: both the text and the calculation store ResetGroup = grpClient. The checks
    // on the form read back tie each setting to its object.
    for (const char* line :
         {"object txtClient: TppDBText", "BlankWhenZero = True", "ResetGroup = grpClient",
          "DataPipeline = plReceipts", "DBCalcType = dcAverage", "LookAhead = True"})
        EXPECT_TRUE(stored.contains(line)) << line;
    EXPECT_FALSE(stored.contains("AutoSize")) << "AutoSize off is the default";

    TOwned<TPipelineForm> read = ReadForm(stored);
    auto* readText = dynamic_cast<TppDBText*>(read->FindComponent(QStringLiteral("txtClient")));
    auto* readCalc = dynamic_cast<TppDBCalc*>(read->FindComponent(QStringLiteral("calcTotal")));
    // A cast gives null when the object is missing or came back as another class, so the test
    // stops here before using either pointer.
    ASSERT_TRUE(readText && readCalc);
    EXPECT_TRUE(readText->BlankWhenZero());
    EXPECT_TRUE(readText->SuppressRepeatedValues());
    EXPECT_TRUE(readText->ReprintOnSubsequent());
    EXPECT_EQ(readText->DisplayFormat(), "#,0.00");
    EXPECT_EQ(readText->DataField(), "Client");
    ASSERT_NE(readText->ResetGroup(), nullptr);
    EXPECT_EQ(readText->ResetGroup()->Name(), "grpClient");
    EXPECT_EQ(readCalc->DBCalcType(), dcAverage);
    EXPECT_TRUE(readCalc->LookAhead());
    // Both references must resolve to the one group object in the new form, not merely to groups
    // of equal name.
    EXPECT_EQ(readCalc->ResetGroup(), readText->ResetGroup());
}

TEST_F(DataComponents, ByNameTheCalculationDescribesReadsAndWrites) {
    TppDBCalc* calc = AddCalc(AddBand<TppDetailBand>(), "calcTotal", dcSum, "");
    const TraRTTI* rtti = TraRTTIClassRegistry::GetRTTIClass(calc->ClassType());
    ASSERT_NE(rtti, nullptr);
    struct Case {
        const char* name;
        TraDataType type;
        bool readOnly;
        int eventID;
    };
    // Methods and the event count as read-only, and only the event carries an event ID; the other
    // entries expect -1.
    const Case cases[] = {
        {"Value", daVariant, true, -1},          {"Divisor", daDouble, false, -1},
        {"DBCalcType", daEnumerated, false, -1}, {"OnCalc", daMethod, true, ppevCalc},
        {"Clear", daMethod, true, -1},           {"GetLookAheadKey", daMethod, true, -1},
        {"FieldValue", daVariant, true, -1},     {"PriorValue", daString, true, -1},
        {"BlankWhenZero", daBoolean, false, -1}, {"FirstPage", daInteger, true, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TraPropDescription desc;
        ASSERT_TRUE(ppGetPropDescriptionForObject(rtti, calc, QLatin1String(c.name), desc));
        EXPECT_EQ(desc.DataType, c.type);
        EXPECT_EQ(desc.ReadOnly, c.readOnly);
        EXPECT_EQ(desc.EventID, c.eventID);
    }
    TraPropDescription lookAhead;
    ASSERT_TRUE(rtti->GetPropDescription(calc->ClassType(), QStringLiteral("GetLookAheadValue"),
                                         lookAhead));
    ASSERT_TRUE(lookAhead.Params);
    EXPECT_EQ(lookAhead.Params->Names(0), "aLookAheadKey");
    EXPECT_TRUE(lookAhead.Params->GetParamRec(0).IsConst);

    TraPropList names;
    rtti->GetPropList(calc, &names);
    for (const char* n : {"FieldValue", "Value", "Clear", "GetLookAheadKey", "GetLookAheadValue"})
        EXPECT_GE(names.IndexOf(QLatin1String(n)), 0) << n;

    // The value goes in as text and is read back as a number.
    EXPECT_TRUE(rtti->SetPropValue(calc, QStringLiteral("Value"), TraValue(Variant("12.5"))));
    EXPECT_EQ(calc->Value(), 12.5);
    EXPECT_TRUE(rtti->SetPropValue(calc, QStringLiteral("Divisor"), TraValue(4.0)));
    // An enumerated property is written as its ordinal in a byte; 4 selects dcAverage.
    EXPECT_TRUE(rtti->SetPropValue(calc, QStringLiteral("DBCalcType"), TraValue(std::uint8_t(4))));
    EXPECT_EQ(calc->DBCalcType(), dcAverage);
    // An average prints the value over the divisor: 12.5 / 4 = 3.125.
    EXPECT_EQ(calc->PrintedValue(), 3.125);
    // An ordinal outside the enumeration is refused, and the kind set before stays.
    EXPECT_FALSE(rtti->SetPropValue(calc, QStringLiteral("DBCalcType"), TraValue(std::uint8_t(9))))
        << "no such kind";
    EXPECT_EQ(calc->DBCalcType(), dcAverage);

    QString key;
    std::unique_ptr<TraParamList> params = rtti->GetParams(QStringLiteral("GetLookAheadKey"));
    // The result's slot follows the arguments; this method takes none, so the result is at index
    // 0.
    params->SetParamValueAddress(0, &key);
    ASSERT_TRUE(rtti->CallMethod(calc, QStringLiteral("GetLookAheadKey"), params.get()));
    // Before any run both numbers are 0, each padded with spaces to eight characters.
    EXPECT_EQ(key, "       0|       0");
}

} // namespace
