// Labels: sizing to their text by alignment and border, fixed sizes, word wrap on the page,
// angles, save order, and the caption following the user name.

#include "component_fixtures.h"
#include "image_devices.h"

#include "platform/core/lists.h"
#include "platform/graphics/canvas.h"
#include "report/components/text/label.h"
#include "report/foundation/borders.h"
#include "report/foundation/units.h"
#include "report/model/draw/drawtext.h"
#include "report/model/groups/group.h"

#include <gtest/gtest.h>

namespace {

// The extent of text on the screen in thousandths of a millimetre, as a label measures it.
TSize Measured(TFont* font, const QString& text, unsigned flags = 0, int widthPixels = 0) {
    // A canvas of its own with the label's font, so the expected size comes from a measurement
    // made apart from the label.
    TScreenCanvas canvas;
    canvas.SetFont(font);
    // The width matters only with DT_WORDBREAK, where it is the room a line may fill. Otherwise
    // DT_CALCRECT moves the right edge out to the end of the text, so 0 will do.
    TRect r{0, 0, widthPixels, 0};
    // DT_CALCRECT paints nothing and writes the extent back into r. As r starts at 0, 0, its Right
    // and Bottom are then the width and height in pixels.
    canvas.DrawText(text, r,
                    DT_CALCRECT | DT_EXPANDTABS | DT_NOPREFIX | DT_EXTERNALLEADING | flags);
    // The second argument picks the axis, 0 across and 1 down. Tests compare these values exactly,
    // so the pixels must be converted the way the label converts them.
    return TSize{ppUnitsToMMThousandths(utScreenPixels, 0, nullptr, static_cast<float>(r.Right)),
                 ppUnitsToMMThousandths(utScreenPixels, 1, nullptr, static_cast<float>(r.Bottom))};
}

class Label : public ComponentTest {
protected:
    void SetUp() override {
        ComponentTest::SetUp();
        header = AddBand(TtsHeaderBand::StaticClass(), "Header1", 60000);
    }

    // The font is set before the caption, so the text is measured in Arial at the wanted size when
    // it arrives. The width and height given to Add are only a start, as a label that sizes itself
    // replaces them.
    TppLabel* AddLabel(const char* name, const char* caption, int size = 10) {
        auto* label = Add<TppLabel>(header, name, 20000, 5000, 30000, 5000);
        label->Font()->SetName(QStringLiteral("Arial"));
        label->Font()->SetSize(size);
        label->SetCaption(QString::fromLatin1(caption));
        return label;
    }

    TtsBand* header = nullptr;
};

TEST_F(Label, AutoSizeFitsTheTextAndKeepsTheEdgeItsAlignmentNames) {
    struct Case {
        TAlignment alignment;
        bool border;
        // The left edge after the caption grew from "Receipt" to "Receipt Date".
        int (*left)(int before, int widthBefore, int widthAfter);
    };
    // With a left edge of 20000 and a text growing from 10000 to 16000, the left edge stays at
    // 20000 for left alignment, moves to 14000 for right and to 17000 for centred.
    const Case cases[] = {
        {taLeftJustify, false, [](int before, int, int) { return before; }},
        {taRightJustify, false, [](int before, int w0, int w1) { return before + w0 - w1; }},
        {taCenter, false, [](int before, int w0, int w1) { return before + (w0 - w1) / 2; }},
        {taLeftJustify, true, [](int before, int, int) { return before; }},
    };
    for (const Case& c : cases) {
        // Twice the alignment plus the border flag gives each case a number of its own in a
        // failure message.
        SCOPED_TRACE(static_cast<int>(c.alignment) * 2 + c.border);
        TppLabel* label = AddLabel("Amount", "Receipt");
        label->SetAlignment(c.alignment);
        // Two sides of 1 point each.
        if (c.border) label->Border()->SetBorderPositions({bpLeft, bpRight});
        // Only the left and right sides are shown, so the border adds two weights to the width and
        // nothing to the height.
        const int border = c.border ? 2 * label->Border()->GetMMWeight() : 0;
        const TSize first = Measured(label->Font(), QStringLiteral("Receipt"));
        EXPECT_EQ(label->mmWidth(), first.cx + border);
        EXPECT_EQ(label->mmHeight(), first.cy);
        const int left = label->mmLeft();
        const int width = label->mmWidth();

        label->SetCaption(QStringLiteral("Receipt Date"));

        const TSize second = Measured(label->Font(), QStringLiteral("Receipt Date"));
        EXPECT_EQ(label->mmWidth(), second.cx + border);
        // The border is in the label's width before and after, so it cancels out of the shift.
        // Both widths are therefore passed without it.
        EXPECT_EQ(label->mmLeft(), c.left(left, width - border, second.cx));
        EXPECT_EQ(label->mmTop(), 5000);
        // The next case adds a label with the same name to the same band, so this one has to go
        // first.
        label->Free();
    }
}

TEST_F(Label, ARightAlignedLabelKeepsItsLeftEdgeOnceAfterItsBorderSidesChanged) {
    TppLabel* label = AddLabel("Amount", "$0,000.00");
    label->SetAlignment(taRightJustify);
    // Top and bottom sides add height but no width, so this edge, taken before the border, is
    // still the right one to compare with after the caption grows.
    const int right = label->mmLeft() + label->mmWidth();
    const int left = label->mmLeft();

    label->Border()->SetBorderPositions({bpTop, bpBottom});
    EXPECT_EQ(label->mmLeft(), left);
    EXPECT_EQ(label->mmHeight(),
              Measured(label->Font(), label->Caption()).cy + 2 * label->Border()->GetMMWeight());

    // The next growth keeps the right edge again.
    label->SetCaption(QStringLiteral("$10,000.00"));
    EXPECT_EQ(label->mmLeft() + label->mmWidth(), right);
}

TEST_F(Label, WithAPrinterALabelMeasuresItselfInThePrintersPixels) {
    // The printer is in place before the label exists, so the label's first measurement already
    // uses it.
    UsePrinter(300);
    TppLabel* label = AddLabel("Amount", "Sales Trust Account Receipt Number");
    // Eight pixels square is enough, because the canvas is only asked to measure and never paints.
    TImagePage printer(8, 8, 300);
    printer.Canvas()->SetFont(label->Font());
    TRect r;
    printer.Canvas()->DrawText(label->Caption(), r,
                               DT_CALCRECT | DT_EXPANDTABS | DT_NOPREFIX | DT_EXTERNALLEADING);
    // At 300 pixels per inch one pixel is about 85 thousandths of a millimetre, against about 265
    // for a screen pixel at 96. The two measurements of a long caption therefore differ.
    EXPECT_EQ(label->mmWidth(), ppPixelsToMMThousandths(static_cast<float>(r.Right), 300));
    EXPECT_EQ(label->mmHeight(), ppPixelsToMMThousandths(static_cast<float>(r.Bottom), 300));
    // Finer than the screen's whole pixels.
    EXPECT_NE(label->mmWidth(), Measured(label->Font(), label->Caption()).cx);
}

TEST_F(Label, AFixedSizeLabelTakesTheTextHeightUnlessABorderIsShown) {
    TppLabel* label = AddLabel("Name", "Vendor");
    label->SetAutoSize(false);
    label->SetBounds(20000, 5000, 40000, 9000);
    // Assigning the label its own font leaves the text extent as it was, so a changed height can
    // come only from the label's sizing rule.
    label->SetFont(label->Font());
    // Without a border the height follows the text; the width stays.
    EXPECT_EQ(label->mmWidth(), 40000);
    EXPECT_EQ(label->mmHeight(), Measured(label->Font(), label->Caption()).cy);

    // The height shrank to the text above, so 9000 is set again before the same step is tried with
    // a border.
    label->SetBounds(20000, 5000, 40000, 9000);
    label->Border()->SetBorderPositions({bpLeft, bpTop, bpRight, bpBottom});
    label->SetFont(label->Font());
    EXPECT_EQ(label->mmWidth(), 40000);
    EXPECT_EQ(label->mmHeight(), 9000);
}

TEST_F(Label, AWordWrappedLabelSizedToItsTextPrintsEveryLine) {
    struct Case {
        const char* caption;
        int size;
        int lines;
    };
    // Arial 10 has no external leading: a label exactly as high as its lines.
    const Case cases[] = {
        {"Receipt", 10, 1},
        {"Received from the vendor of the property", 10, 3},
        {"Receipt", 12, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption);
        // The caption starts empty. Word wrap and width are set before the real text, so its
        // height is measured with the lines already broken at the final width.
        TppLabel* label = AddLabel("Wrapped", "", c.size);
        label->SetWordWrap(true);
        label->SetmmWidth(30000);
        label->SetCaption(QString::fromLatin1(c.caption));
        // Whole pixels, cut off rather than rounded: 30000 * 96 / 25400 is 113.4, which gives 113.
        const int widthPixels = 30000 * 96 / 25400;
        EXPECT_EQ(label->mmHeight(),
                  Measured(label->Font(), label->Caption(), DT_WORDBREAK, widthPixels).cy);

        auto* text = CommandOf<TppDrawText>(Generate(), label);
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(text->WrappedText()->Count(), c.lines);
        // simplified() turns each line break into one space and drops the last, so the result
        // equals the caption only if no word was lost or repeated.
        EXPECT_EQ(text->WrappedText()->Text().simplified(), label->Caption());
        EXPECT_EQ(text->Height(), label->mmHeight());
        label->Free();
    }
}

TEST_F(Label, AStoredWordWrappedLabelLowerThanItsLineStillPrintsIt) {
    // Sized by a measure with less room than this one's 17-pixel Arial 12.
    TppLabel* label = AddLabel("Date", "ppLabTransactionDate", 12);
    label->SetWordWrap(true);
    label->SetAutoSize(false);
    // 4400 thousandths are 16.6 screen pixels, just short of the 17 the line needs. Automatic
    // sizing is off by now, so the label keeps this height.
    label->SetBounds(106363, 23019, 53975, 4400);
    auto* text = CommandOf<TppDrawText>(Generate(), label);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->WrappedText()->Text(), "ppLabTransactionDate\r\n");
}

TEST_F(Label, AnglesAreKeptWithinOneTurnAndSwitchWordWrapOff) {
    TppLabel* label = AddLabel("Turned", "Original");
    label->SetWordWrap(true);
    struct Case {
        int set;
        int angle;
    };
    // The order matters, since a refused value leaves the angle of the case before: 400 keeps the
    // 270 that -90 gave, and -360 keeps 0. Accepted negative angles gain 360, so -359 becomes 1.
    const Case cases[] = {{-90, 270}, {400, 270}, {359, 359}, {-359, 1}, {0, 0}, {-360, 0}};
    // The range the property declares (the inspector's and the dialogs') is what it keeps.
    TValueRange range;
    ASSERT_TRUE(label->ClassType()->FindProperty(QStringLiteral("Angle"))->Range(label, range));
    EXPECT_EQ(range, (TValueRange{-359, 359}));
    for (const Case& c : cases) {
        const int before = label->Angle();
        label->SetAngle(c.set);
        EXPECT_EQ(label->Angle(), c.angle) << c.set;
        // The declared range must agree with the setter: a value it holds changes the angle, one
        // outside does not. Zero is expected to be in the range whatever the angle was before.
        EXPECT_EQ(range.Holds(c.set), c.set == 0 || label->Angle() != before) << c.set;
        EXPECT_FALSE(label->WordWrap()) << c.set;
    }
    // Word wrap is refused while the label is turned and accepted again at angle 0.
    label->SetAngle(90);
    label->SetWordWrap(true);
    EXPECT_FALSE(label->WordWrap());
    label->SetAngle(0);
    label->SetWordWrap(true);
    EXPECT_TRUE(label->WordWrap());

    // Word wrap is on and the angle is 0 here, yet full justification still comes out as left.
    label->SetTextAlignment(taFullJustified);
    EXPECT_EQ(label->TextAlignment(), taLeftJustified);
}

TEST_F(Label, ARotatedLabelWithoutTextKeepsItsBounds) {
    TppLabel* label = AddLabel("Turned", "Original");
    label->SetAngle(90);
    // The rectangle just carries four numbers to compare: its last two are the width and height,
    // not the right and bottom edges.
    const TRect before{label->mmLeft(), label->mmTop(), label->mmWidth(), label->mmHeight()};
    label->SetCaption(QString());
    label->SetFont(label->Font());
    EXPECT_EQ(TRect(label->mmLeft(), label->mmTop(), label->mmWidth(), label->mmHeight()), before);
}

TEST_F(Label, TheSaveOrderIsThePlaceInTheBandsSaveList) {
    TppLabel* a = AddLabel("A", "a");
    TppLabel* b = AddLabel("B", "b");
    TppLabel* c = AddLabel("C", "c");
    EXPECT_EQ(a->GetSaveOrder(), -1);
    for (TppLabel* l : {a, b, c})
        l->SetSave(true);
    EXPECT_EQ(c->GetSaveOrder(), 2);
    // Places outside the list are brought to its nearest end. From a, b, c, the value -5 gives c,
    // a, b, and 99 gives a, b, c again.
    c->SetSaveOrder(-5);
    EXPECT_EQ(header->GetSaves(0), c);
    c->SetSaveOrder(99);
    EXPECT_EQ(header->GetSaves(2), c);
    // Leaving the list closes the gap: b reports -1 and c moves from 2 to 1, the number its draw
    // command then carries.
    b->SetSave(false);
    EXPECT_EQ(header->GetSaveCount(), 2);
    EXPECT_EQ(b->GetSaveOrder(), -1);
    EXPECT_EQ(c->GetSaveOrder(), 1);

    auto* text = CommandOf<TppDrawText>(Generate(), c);
    ASSERT_NE(text, nullptr);
    EXPECT_TRUE(text->ComponentSave());
    EXPECT_EQ(text->ComponentSaveNo(), 1);
    EXPECT_EQ(text->TextComponent(), c);
}

// A group made on a label breaks on it and follows its new name; whichever of the two goes
// first, the other is left without a reference to it.
TEST_F(Label, AGroupBreaksOnALabelAndEitherMayGoFirst) {
    TppLabel* label = AddLabel("Agent", "Agent");
    // The report is set before the break name, because the group finds the label of that name
    // through its report.
    auto group = [this](const char* breakName) {
        auto* g = NewObject<TppGroup>(form.get());
        g->SetReport(report);
        g->SetBreakType(btCustomField);
        g->SetBreakName(QLatin1String(breakName));
        return g;
    };
    TppGroup* first = group("Agent");
    EXPECT_EQ(first->BreakName(), QStringLiteral("Agent"));
    EXPECT_EQ(first->GetBreakComponent(), label);
    EXPECT_EQ(label->BreakGroupCount(), 1);
    label->SetName(QStringLiteral("AgentName"));
    EXPECT_EQ(first->BreakName(), QStringLiteral("AgentName"));

    // Without its report the group cannot find the label to leave it; the label lets it go.
    first->SetReport(nullptr);
    first->Free();
    EXPECT_EQ(label->BreakGroupCount(), 0);
    // The old name is restored so that the second group finds the label under "Agent".
    label->SetName(QStringLiteral("Agent"));

    TppGroup* second = group("Agent");
    EXPECT_EQ(label->BreakGroupCount(), 1);
    // The other order: the label goes while the group still breaks on it, and the group's break
    // name becomes empty.
    label->Free();
    EXPECT_EQ(second->BreakName(), QString());
}

TEST_F(Label, TheCaptionFollowsTheUserNameWhileItShowsIt) {
    TppLabel* label = AddLabel("ppLabel1", "");
    label->SetUserName(QStringLiteral("Label1"));
    // The caption now equals the user name, which is what makes it follow the next rename. With
    // the colon added below it differs, so the rename to "Purchaser" leaves it alone.
    label->SetCaption(QStringLiteral("Label1"));
    label->SetUserName(QStringLiteral("Vendor"));
    EXPECT_EQ(label->Caption(), "Vendor");
    label->SetCaption(QStringLiteral("Vendor:"));
    label->SetUserName(QStringLiteral("Purchaser"));
    EXPECT_EQ(label->Caption(), "Vendor:");
    EXPECT_EQ(label->GetDescription(), "Purchaser: Vendor:");
}

TEST_F(Label, OnGetTextChangesThePrintedTextOnly) {
    TppLabel* label = AddLabel("Amount", "$0,000.00");
    struct TFill : TObject {
        void Fill(TObject*, QString& text) { text = QStringLiteral("$1,250.00"); }
    } fill;
    // The event points at the handler object, which therefore has to live until the page has been
    // generated.
    label->OnGetText = TppGetTextEvent(&fill, &TFill::Fill);
    auto* text = CommandOf<TppDrawText>(Generate(), label);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->Text(), "$1,250.00");
    EXPECT_EQ(label->Caption(), "$0,000.00");
}

} // namespace
