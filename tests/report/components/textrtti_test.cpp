// Labels, memos, shapes and lines by name, the names of a report's text components, and
// the tab stops of a layout read under another decimal separator.

#include "component_fixtures.h"

#include "platform/core/classes.h"
#include "platform/core/format.h"
#include "platform/core/lists.h"
#include "platform/graphics/graphics.h"
#include "report/components/shapes/line.h"
#include "report/components/shapes/shape.h"
#include "report/components/shapes/shapesrtti.h"
#include "report/components/text/dbmemo.h"
#include "report/components/text/label.h"
#include "report/components/text/textrtti.h"
#include "report/foundation/eventids.h"
#include "report/foundation/registries.h"
#include "report/foundation/reglist.h"
#include "report/foundation/rtti.h"

#include <QScopeGuard>
#include <gtest/gtest.h>

namespace {

// Drives labels, memos, shapes and lines through the by-name layer and checks the effect with
// their typed getters, or the other way round. The registry turns an object's class into the RTTI
// object, which then describes, reads or writes a property by its name. Values travel as a
// TraValue, so the type put in has to be the one the property expects. Further tests cover the
// palette registry, a listener that alters a label's text, the list of text component names and
// the reading of a layout under a changed global separator.
class TextRTTI : public ComponentTest {
protected:
    void SetUp() override {
        ComponentTest::SetUp();
        header = AddBand(TtsHeaderBand::StaticClass(), "Header1", 60000);
    }
    static const TraRTTI* For(TObject* obj) {
        return TraRTTIClassRegistry::GetRTTIClass(obj->ClassType());
    }
    // Uses EXPECT because ASSERT cannot be used in a function that returns a value. After a failed
    // read the caller gets whatever value holds, and a std::get for another type then throws.
    static TraValue Read(TObject* obj, const char* name) {
        TraValue value;
        EXPECT_TRUE(For(obj)->GetPropValue(obj, QLatin1String(name), value)) << name;
        return value;
    }
    // Hands back the outcome instead of checking it, because several tests expect a write to be
    // refused.
    static bool Write(TObject* obj, const char* name, const TraValue& value) {
        return For(obj)->SetPropValue(obj, QLatin1String(name), value);
    }
    // The description is asked of the class, not of the object, so it does not depend on the
    // object's current values.
    static TraPropDescription Describe(TObject* obj, const char* name) {
        TraPropDescription desc;
        EXPECT_TRUE(For(obj)->GetPropDescription(obj->ClassType(), QLatin1String(name), desc))
            << name;
        return desc;
    }
    TtsBand* header = nullptr;
};

TEST_F(TextRTTI, EachKindFindsItsOwnByNameClass) {
    struct Case {
        TClass cls;
        const TraRTTI* rtti;
    };
    // Class() results are compared by address, so each lookup must return the very same RTTI
    // object and not merely an equal one.
    const Case cases[] = {
        {TppLabel::StaticClass(), TraTppCustomTextRTTI::Class()},
        {TppMemo::StaticClass(), TraTppCustomMemoRTTI::Class()},
        {TppDBMemo::StaticClass(), TraTppDBMemoRTTI::Class()},
        {TppShape::StaticClass(), TraTppShapeRTTI::Class()},
        {TppLine::StaticClass(), TraTppLineRTTI::Class()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TraRTTIClassRegistry::GetRTTIClass(c.cls), c.rtti)
            << c.cls->ClassName().toStdString();
}

TEST_F(TextRTTI, ThePaletteOffersLabelsMemosShapesAndLines) {
    struct Case {
        TClass cls;
        const char* page;
        int position;
        int hint;
    };
    // Positions count within a palette page: TppMemo and TppDBMemo both hold position 1, on
    // different pages.
    const Case cases[] = {
        {TppLabel::StaticClass(), "Standard Components", 0, 172},
        {TppMemo::StaticClass(), "Standard Components", 1, 175},
        {TppShape::StaticClass(), "Standard Components", 6, 178},
        {TppLine::StaticClass(), "Standard Components", 7, 174},
        {TppDBMemo::StaticClass(), "Data Components", 1, 166},
    };
    TppRegList* palette = ppComponentRegistry();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cls->ClassName().toStdString());
        const int index = palette->IndexOf(c.cls->ClassName());
        // IndexOf gives a negative number for a missing class, so the test has to stop here before
        // the index is used. The cast after it is unchecked and relies on the registry holding
        // TppRegComponent entries.
        ASSERT_GE(index, 0);
        auto* entry = static_cast<TppRegComponent*>(palette->Objects(index));
        EXPECT_EQ(entry->PaletteName, c.page);
        EXPECT_EQ(entry->PalettePosition, c.position);
        EXPECT_EQ(entry->HintIndex, c.hint);
        // And streamable by class name.
        EXPECT_EQ(FindClass(c.cls->ClassName()), c.cls);
    }
}

TEST_F(TextRTTI, LabelsByName) {
    auto* label = Add<TppLabel>(header, "Amount", 0, 0, 20000, 5000);
    label->SetCaption(QStringLiteral("$0,000.00"));
    label->SetUserName(QStringLiteral("Amount"));

    // AutoSize is described read-only, yet written.
    EXPECT_TRUE(Describe(label, "AutoSize").ReadOnly);
    EXPECT_TRUE(Write(label, "AutoSize", TraValue(false)));
    EXPECT_FALSE(label->AutoSize());
    const TraPropDescription color = Describe(label, "Color");
    EXPECT_EQ(color.EnumTypeName, "TColor");
    // The colour has to go in as a 32-bit integer. "TColor" is merely the type name in its
    // description.
    EXPECT_TRUE(Write(label, "Color", TraValue(std::int32_t(clYellow))));
    EXPECT_EQ(label->Color(), clYellow);
    // The description joins the name and the caption, "Amount" and "$0,000.00", with a colon
    // between them.
    EXPECT_EQ(std::get<QString>(Read(label, "Description")), "Amount: $0,000.00");
    EXPECT_TRUE(Write(label, "Save", TraValue(true)));
    // Switching Save on gives the label a place in the save order. It is the sole component the
    // test has added, so it gets 0.
    EXPECT_EQ(std::get<std::int32_t>(Read(label, "SaveOrder")), 0);
    EXPECT_TRUE(Write(label, "Text", TraValue(QStringLiteral("$12.00"))));
    EXPECT_EQ(std::get<QString>(Read(label, "Text")), "$12.00");
    // The rotated origin can be looked up by name but takes no writes. Its counterpart
    // RotatedOriginTop still has to appear in the property list below.
    EXPECT_FALSE(Write(label, "RotatedOriginLeft", TraValue(std::int32_t(5))));

    const TraPropDescription getText = Describe(label, "OnGetText");
    EXPECT_EQ(getText.EventID, ppevGetText);
    // Stops the test before the parameter list is dereferenced. The by-reference flag checked
    // below is what lets a listener hand back a changed text.
    ASSERT_TRUE(getText.Params);
    EXPECT_EQ(getText.Params->GetParamRec(0).Name, "Text");
    EXPECT_TRUE(getText.Params->GetParamRec(0).IsVar);

    TraPropList props;
    For(label)->GetPropList(label, &props);
    // The lists are checked for membership and not for their full contents, so adding a property
    // or event does not break the test. Properties and events come from two separate calls.
    EXPECT_GE(props.IndexOf(QStringLiteral("RotatedOriginTop")), 0);
    TraPropList events;
    For(label)->GetEventList(label, &events);
    EXPECT_GE(events.IndexOf(QStringLiteral("OnFormat")), 0);
    EXPECT_GE(events.IndexOf(QStringLiteral("OnGetText")), 0);
}

TEST_F(TextRTTI, AListenerOfTheGetTextEventChangesThePrintedText) {
    auto* label = Add<TppLabel>(header, "Amount", 0, 0, 20000, 5000);
    label->SetCaption(QStringLiteral("$0,000.00"));
    struct TListener : TppCommunicator {
        explicit TListener(TComponent* owner) : TppCommunicator(owner) {}
        void EventNotify(TppCommunicator*, int eventID, TraParamList* params) override {
            // The handler takes any event number, so it filters for the one it understands, and it
            // needs the parameters to be there before it reads them.
            if (eventID != ppevGetText || !params) return;
            TraValue text;
            params->ReadParamValue(0, text);
            // Writing to parameter 0 changes the text the label goes on to return: "$0,000.00" is
            // read, " AUD" is added and the longer text is put back.
            params->WriteParamValue(0, TraValue(std::get<QString>(text) + QStringLiteral(" AUD")));
        }
    };
    // The form is passed as the owner, so the test does not delete the listener itself.
    auto* listener = new TListener(form.get());
    listener->EventMask().set(ppevGetText);
    label->AddEventSubscriber(listener);
    EXPECT_EQ(label->GetText(), "$0,000.00 AUD");
    // Not while it is designed.
    label->IncludeDesignState(pppcDesigning);
    EXPECT_EQ(label->GetText(), "$0,000.00");
}

TEST_F(TextRTTI, MemosByName) {
    auto* memo = Add<TppMemo>(header, "Notes", 0, 0, 20000, 5000);
    // Leading is given in the memo's units, so these must be set before the write below for 2.0 to
    // mean millimetres.
    memo->SetUnits(utMillimeters);
    TStringList lines;
    lines.Add(QStringLiteral("Deposit"));
    // Objects travel in a TraValue as TObject*, hence the cast; the by-name class works out the
    // real type again. The text that comes back ends each line with CR LF, the last one included.
    EXPECT_TRUE(Write(memo, "Lines", TraValue(static_cast<TObject*>(&lines))));
    EXPECT_EQ(memo->GetText(), "Deposit\r\n");
    EXPECT_EQ(Describe(memo, "Lines").PropClass, TStrings::StaticClass());
    // 2.0 mm is kept as 2000 thousandths. In pixels at 96 to the inch it is 2 / 25.4 * 96 = 7.56,
    // which reads back rounded to 8.
    EXPECT_TRUE(Write(memo, "Leading", TraValue(2.0f)));
    EXPECT_EQ(std::get<std::int32_t>(Read(memo, "mmLeading")), 2000);
    EXPECT_EQ(std::get<std::int32_t>(Read(memo, "spLeading")), 8); // 7.56 pixels
    // The same list was accepted for Lines, so the refusal is due to PrintLines and not to the
    // value.
    EXPECT_FALSE(Write(memo, "PrintLines", TraValue(static_cast<TObject*>(&lines))));
    TraPropList props;
    For(memo)->GetPropList(memo, &props);
    EXPECT_GE(props.IndexOf(QStringLiteral("Text")), 0);

    auto* dbMemo = Add<TppDBMemo>(header, "Remarks", 0, 0, 20000, 5000);
    const TraPropDescription getMemo = Describe(dbMemo, "OnGetMemo");
    EXPECT_EQ(getMemo.EventID, ppevGetMemo);
    ASSERT_TRUE(getMemo.Params);
    // The memo event passes a parameter called "Lines", where the label's event passes "Text".
    EXPECT_EQ(getMemo.Params->GetParamRec(0).Name, "Lines");
    EXPECT_TRUE(Write(dbMemo, "AutoDisplay", TraValue(false)));
    EXPECT_FALSE(dbMemo->AutoDisplay());
}

TEST_F(TextRTTI, ShapesAndLinesByName) {
    auto* shape = Add<TppShape>(header, "Box", 0, 0, 20000, 5000);
    EXPECT_EQ(Describe(shape, "Shape").EnumTypeName, "TShapeType");
    EXPECT_TRUE(Write(shape, "Shape", TraValue(std::uint8_t(stCircle))));
    EXPECT_EQ(shape->Shape(), stCircle);
    TOwned<TPen> pen(NewObject<TPen>());
    pen->SetWidth(4);
    // The shape's own pen takes over the width of 4. The pen written stays with its TOwned, so the
    // write does not pass on its ownership.
    EXPECT_TRUE(Write(shape, "Pen", TraValue(static_cast<TObject*>(pen.get()))));
    EXPECT_EQ(shape->Pen()->Width(), 4);
    // Compares addresses: reading an object property returns the shape's own brush and not a copy,
    // so changes made through the result would reach the shape.
    EXPECT_EQ(std::get<TObject*>(Read(shape, "Brush")), shape->Brush());

    auto* line = Add<TppLine>(header, "Rule", 0, 0, 20000, 5000);
    EXPECT_TRUE(Write(line, "Position", TraValue(std::uint8_t(lpLeft))));
    // Written as "Position" and read as "LinePosition": both names lead to the same value.
    EXPECT_EQ(std::get<std::uint8_t>(Read(line, "LinePosition")), lpLeft);
    EXPECT_TRUE(Write(line, "Style", TraValue(std::uint8_t(lsDouble))));
    EXPECT_EQ(line->Style(), lsDouble);
}

// Enumerated values the by-name classes describe themselves go as text by the names the
// stream writes: what undo keeps and puts back.
TEST_F(TextRTTI, EnumeratedValuesAsTextByTheirNames) {
    auto* shape = Add<TppShape>(header, "Box", 0, 0, 20000, 5000);
    auto* line = Add<TppLine>(header, "Rule", 0, 0, 20000, 5000);
    struct Case {
        TObject* object;
        const char* prop;
        const char* before;
        const char* written;  // written as text, then read back
        const char* readBack; // what reads back afterwards ("" when nothing is written)
    };
    // The rows depend on their order, because each starts from what the row before it left on the
    // same object. The shape goes from stRectangle to stEllipse to stRoundRect, and the line's
    // position from lpTop to lpLeft. "STROUNDRECT" shows that case is ignored on writing, while
    // reading gives the name in its proper case.
    const Case cases[] = {
        {shape, "Shape", "stRectangle", "stEllipse", "stEllipse"},
        {shape, "Shape", "stEllipse", "STROUNDRECT", "stRoundRect"},
        {shape, "Shape", "stRoundRect", "stNothing", ""},
        {line, "Style", "lsSingle", "lsDouble", "lsDouble"},
        {line, "Position", "lpTop", "lpLeft", "lpLeft"},
        // The old name reads as the new one; it takes no writes.
        {line, "LinePosition", "lpLeft", "lpBottom", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.prop) + " " + c.written);
        const TraRTTI* rtti = For(c.object);
        EXPECT_EQ(rtti->GetPropValueAsString(c.object, QLatin1String(c.prop)),
                  QLatin1String(c.before));
        const bool taken = *c.readBack != 0;
        EXPECT_EQ(
            rtti->SetPropValueFromString(c.object, QLatin1String(c.prop), QLatin1String(c.written)),
            taken);
        // A refused write must leave the earlier value alone: after "stNothing" the shape still
        // reads stRoundRect.
        EXPECT_EQ(rtti->GetPropValueAsString(c.object, QLatin1String(c.prop)),
                  QLatin1String(taken ? c.readBack : c.before));
    }
    // The typed getters confirm that the text route changed the components themselves. The
    // position is still lpLeft, since the write of lpBottom under the old name was refused.
    EXPECT_EQ(shape->Shape(), stRoundRect);
    EXPECT_EQ(line->Style(), lsDouble);
    EXPECT_EQ(line->Position(), lpLeft);
}

TEST_F(TextRTTI, TheReportNamesItsTextComponents) {
    Add<TppLabel>(header, "ppLabel1", 0, 0, 20000, 5000)->SetUserName(QStringLiteral("Vendor"));
    // The shape here and the memo in the footer are decoys: neither may turn up in the names,
    // where the two labels are expected in band order.
    Add<TppShape>(header, "ppShape1", 0, 0, 20000, 5000);
    TtsBand* footer = AddBand(TtsFooterBand::StaticClass(), "Footer1", 10000);
    Add<TppLabel>(footer, "ppLabel2", 0, 0, 20000, 5000)->SetUserName(QStringLiteral("Total"));
    Add<TppMemo>(footer, "ppMemo1", 0, 0, 20000, 5000);
    TStringList names;
    ppGetTextComponentNames(report, &names, false);
    EXPECT_EQ(names.CommaText(), "ppLabel1,ppLabel2");
    // Emptied between the calls, so the test does not rely on ppGetTextComponentNames doing it.
    // The last argument chooses user names over component names.
    names.Clear();
    ppGetTextComponentNames(report, &names, true);
    EXPECT_EQ(names.CommaText(), "Vendor,Total");
}

TEST_F(TextRTTI, ALayoutReadWithAnotherDecimalSeparatorConvertsTheMemosTabStops) {
    const QChar separator = FormatSettings().DecimalSeparator;
    // The separator is a global setting. The guard is made before the change, so the old value
    // comes back even when an assertion below leaves the test early.
    auto restore = qScopeGuard([separator] { FormatSettings().DecimalSeparator = separator; });
    FormatSettings().DecimalSeparator = QLatin1Char(',');
    // The tab stops are strings within the layout and are written with a point, whatever the
    // separator of the program that reads them.
    const QByteArray text = "object Form1: TPipelineForm\n"
                            "  object rptOld: TtsReport\n"
                            "    object Header1: TtsHeaderBand\n"
                            "      object Memo1: TppMemo\n"
                            "        TabStopPositions.Strings = (\n"
                            "          '12700.5'\n"
                            "          '25400')\n"
                            "      end\n"
                            "    end\n"
                            "  end\n"
                            "end\n";
    TOwned<TPipelineForm> read = ReadForm(text);
    auto* memo = dynamic_cast<TppMemo*>(read->FindComponent(QStringLiteral("Memo1")));
    ASSERT_NE(memo, nullptr);
    // "12700.5" has become "12700,5", which matches the separator in force. CommaText puts quotes
    // round it because the item now contains a comma, while 25400 needs none.
    EXPECT_EQ(memo->StoredTabStopPositions()->CommaText(), "\"12700,5\",25400");
}

} // namespace
