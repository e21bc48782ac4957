// Bands and components by name: what the by-name classes found for them read, write and
// describe.

#include "band_fixtures.h"

#include "report/foundation/rtti.h"
#include "report/model/components/componentrtti.h"

namespace {

// Drives report objects through the by-name layer and compares the outcome with what their
// ordinary accessors say. The helpers look up the class description from the object's runtime
// class, so a memo and a band go through the same calls. Read reports an unknown name as a test
// failure, while Write hands back the answer because refusals are tested too. Method calls take
// their arguments as addresses in a parameter list.
class BandRTTI : public BandTest {
protected:
    const TraRTTI* For(TObject* obj) {
        return TraRTTIClassRegistry::GetRTTIClass(obj->ClassType());
    }
    TraValue Read(TObject* obj, const char* name) {
        TraValue value;
        EXPECT_TRUE(For(obj)->GetPropValue(obj, QLatin1String(name), value)) << name;
        return value;
    }
    bool Write(TObject* obj, const char* name, const TraValue& value) {
        return For(obj)->SetPropValue(obj, QLatin1String(name), value);
    }
};

TEST_F(BandRTTI, ComponentsReadAndWriteByName) {
    TtsBand* detail = AddBand(TtsDetailBand::StaticClass(), "Detail1", 20000);
    TtsMemo* memo = AddMemo(detail, "Memo1", 3000, 2);
    ASSERT_TRUE(For(memo)->InheritsFromRTTI(TraTppStretchableRTTI::Class()));

    // std::get must name the exact type the value holds. Another type throws, so these lines pin
    // the type of a property as well as its value.
    EXPECT_EQ(std::get<std::int32_t>(Read(memo, "mmTop")), 3000);
    EXPECT_EQ(std::get<TObject*>(Read(memo, "Band")), detail);
    EXPECT_EQ(std::get<std::uint8_t>(Read(memo, "BandType")), ppbtDetail);
    EXPECT_TRUE(std::get<bool>(Read(memo, "Stretch")));
    // Anchors by name: reads compare the exact set; any Boolean written sets it.
    EXPECT_TRUE(std::get<bool>(Read(memo, "AnchorLeftTop")));
    // Writing false does not clear the anchor: the write replaces the whole set, so left and top
    // become left alone.
    EXPECT_TRUE(Write(memo, "AnchorLeft", TraValue(false)));
    EXPECT_EQ(memo->Anchors(), TppAnchors{atLeft});
    // Read-only names have no write path.
    EXPECT_FALSE(Write(memo, "mmTop", TraValue(std::int32_t(5))));
    EXPECT_EQ(memo->mmTop(), 3000);
    EXPECT_TRUE(Write(memo, "Visible", TraValue(false)));
    EXPECT_FALSE(memo->Visible());

    TraPropDescription desc;
    // The name is given in lower case and still found; the description brings back the declared
    // spelling.
    ASSERT_TRUE(
        For(memo)->GetPropDescription(memo->ClassType(), QStringLiteral("resetgroup"), desc));
    EXPECT_EQ(desc.Name, QStringLiteral("ResetGroup"));
    EXPECT_TRUE(desc.ReadOnly);
    ASSERT_TRUE(For(memo)->GetPropDescription(memo->ClassType(),
                                              QStringLiteral("OnDrawCommandClick"), desc));
    EXPECT_EQ(desc.EventID, ppevDrawCommandClick);
}

TEST_F(BandRTTI, BandsListTheirObjectsAndTheirGenerationState) {
    TtsBand* detail = AddBand(TtsDetailBand::StaticClass(), "Detail1", 20000);
    AddBox(detail, "A", 0, 0, 1000, 1000);
    TtsBox* b = AddBox(detail, "B", 0, 0, 1000, 1000);

    std::unique_ptr<TraParamList> params = For(detail)->GetParams(QStringLiteral("Objects"));
    ASSERT_TRUE(params);
    std::int32_t index = 1;
    TObject* result = nullptr;
    // The list takes addresses, so index and result must stay alive until CallMethod returns; the
    // answer arrives in result.
    params->SetParamValueAddress(0, &index);
    params->SetParamValueAddress(1, &result);
    ASSERT_TRUE(For(detail)->CallMethod(detail, QStringLiteral("Objects"), params.get()));
    // The index counts from 0, so 1 gives B, the second box added.
    EXPECT_EQ(result, b);
    EXPECT_EQ(std::get<std::int32_t>(Read(detail, "ObjectCount")), 2);
    EXPECT_FALSE(std::get<bool>(Read(detail, "OverFlow")));

    // A negative height written by name is 0.
    EXPECT_TRUE(Write(detail, "Height", TraValue(-3.0f)));
    EXPECT_EQ(detail->mmHeight(), 0);
    // Described read-only, yet written.
    EXPECT_TRUE(Write(detail, "DrawPage", TraValue(true)));
    EXPECT_TRUE(detail->DrawPage());
}

} // namespace
