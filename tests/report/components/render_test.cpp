// A generated page with every kind of label, memo, shape and line drawn as the screen shows it
// at 100 %, compared with its reference picture.

#include "component_fixtures.h"
#include "page_device.h"

#include "platform/graphics/canvas.h"
#include "platform/graphics/graphics.h"
#include "report/components/shapes/line.h"
#include "report/components/shapes/shape.h"
#include "report/components/text/label.h"
#include "report/components/text/memo.h"
#include "report/model/draw/drawtext.h"
#include "tests/support/reference_image.h"

#include <gtest/gtest.h>

namespace {

// Lays out one header band full of labels, shapes and lines and a stretching memo below it,
// generates the first page, paints it on an image and compares that with a stored picture.
// AddLabel gives the labels a common font and a settled position, so that the layout depends only
// on the numbers in the test. Before the picture is compared, the draw commands are checked for a
// split memo and for ink in each text's box, which narrows down a failure that the picture alone
// would only report as different.
class RenderedPage : public ComponentTest {
protected:
    // The position is set last because font, caption and angle can each resize the label. The
    // 30000 by 5000 box is only a starting size for labels that fit themselves to their text.
    TppLabel* AddLabel(TppBand* band, const char* name, const char* caption, int left, int top,
                       int angle = 0) {
        auto* label = Add<TppLabel>(band, name, left, top, 30000, 5000);
        label->Font()->SetName(QStringLiteral("Arial"));
        label->Font()->SetSize(10);
        label->SetCaption(QString::fromLatin1(caption));
        label->SetAngle(angle);
        label->SetTransparent(true);
        // A turned label grew from a corner of its first box: placed where asked.
        label->SetmmLeft(left);
        label->SetmmTop(top);
        return label;
    }
};

TEST_F(RenderedPage, LabelsMemoShapesAndLinesMatchTheReference) {
    // The header takes 62000 of these 105000, which leaves at most 43000 for the memo and forces
    // it onto a second page.
    Engine()->pageBottom = 105000;
    TtsBand* header = AddBand(TtsHeaderBand::StaticClass(), "Header1", 62000);

    // Fixed boxes of each alignment, framed by a shape.
    const struct {
        const char* name;
        const char* caption;
        TppTextAlignment alignment;
    } aligned[] = {{"Left", "Left aligned", taLeftJustified},
                   {"Centre", "Centred", taCentered},
                   {"Right", "Right aligned", taRightJustified}};
    int left = 0;
    for (const auto& a : aligned) {
        auto* frame = Add<TppShape>(header, "Frame", left, 0, 45000, 6000);
        // The name is cleared at once so that the next pass can use it again without two
        // components sharing it. The shapes and lines below do the same.
        frame->SetName(QString());
        frame->Brush()->SetStyle(bsClear);
        frame->Pen()->SetColor(clGray);
        TppLabel* label = AddLabel(header, a.name, a.caption, left + 500, 500);
        // Auto-size goes off before the bounds are set. Otherwise the box would shrink to its text
        // and the three alignments would look alike.
        label->SetAutoSize(false);
        label->SetBounds(left + 500, 500, 44000, 5000);
        label->SetTextAlignment(a.alignment);
        // Frames 45000 wide leave gaps of 2000 and start at 0, 47000 and 94000.
        left += 47000;
    }
    // Turned labels, sized to their text, and a word-wrapped one.
    AddLabel(header, "Up", "Ninety", 0, 10000, 90);
    AddLabel(header, "Over", "One eighty", 8000, 12000, 180);
    AddLabel(header, "Down", "Two seventy", 34000, 10000, 270);
    AddLabel(header, "Slope", "Forty-five", 42000, 10000, 45);
    TppLabel* shaded = AddLabel(header, "Shaded", "On a coloured ground", 0, 31000);
    shaded->SetTransparent(false);
    shaded->SetColor(clSilver);
    // The caption stays empty until wrapping and width are set, so the text is first laid out at
    // 40000 and never as one long line.
    TppLabel* wrapped = AddLabel(header, "Wrapped", "", 0, 40000);
    wrapped->SetWordWrap(true);
    wrapped->SetmmWidth(40000);
    wrapped->SetCaption(QStringLiteral("Received from the vendor of the property"));

    // Each shape, a grey brush on the square.
    const TShapeType shapes[] = {stRectangle, stRoundRect, stEllipse, stCircle, stSquare};
    // Five shapes 14000 wide at steps of 15000 run from 70000 to 144000, right of the turned
    // labels.
    left = 70000;
    for (TShapeType type : shapes) {
        auto* shape = Add<TppShape>(header, "Shape", left, 10000, 14000, 9000);
        shape->SetName(QString());
        shape->SetShape(type);
        shape->Pen()->SetWidth(2);
        if (type == stSquare) shape->Brush()->SetColor(clSilver);
        left += 15000;
    }
    // A line of each pen style, a double one, and one down the side.
    const TPenStyle styles[] = {psSolid, psDash, psDot, psDashDot, psDashDotDot};
    // The five styles take 22000 to 34000 in steps of 3000, which leaves top at 37000 for the
    // double line.
    int top = 22000;
    for (TPenStyle style : styles) {
        auto* line = Add<TppLine>(header, "Line", 70000, top, 70000, 3000);
        line->SetName(QString());
        line->Pen()->SetStyle(style);
        top += 3000;
    }
    auto* twice = Add<TppLine>(header, "Twice", 70000, top, 70000, 4000);
    twice->SetStyle(lsDouble);
    twice->SetWeight(1.5f);
    twice->SetPosition(lpBottom);
    // Positioned at the right of its box, the line is drawn at 142000 + 3000 = 145000.
    Add<TppLine>(header, "Side", 142000, 0, 3000, 60000)->SetPosition(lpRight);

    // A memo that the page bottom splits.
    TtsBand* detail = AddBand(TtsDetailBand::StaticClass(), "Detail1", 10000, phDynamic);
    auto* memo = Add<TppMemo>(detail, "Notes", 0, 0, 140000, 10000);
    memo->Font()->SetName(QStringLiteral("Times New Roman"));
    memo->Font()->SetSize(10);
    memo->SetTextAlignment(taFullJustified);
    QStringList paragraphs;
    // Six numbered paragraphs, so the picture shows where the first page stops.
    for (int i = 1; i <= 6; ++i)
        paragraphs << QStringLiteral(
                          "Condition %1: the deposit is held in trust by the agent until "
                          "settlement of the sale, and is released to the vendor only "
                          "when the purchaser has paid the balance of the price in "
                          "full.")
                          .arg(i);
    memo->SetText(paragraphs.join(QStringLiteral("\r\n")));
    memo->SetStretch(true);

    TppPage* page = Generate(1);
    // A count of two proves that the memo did not fit. The checks below would mean little on a
    // single page.
    ASSERT_EQ(pageCount, 2);
    auto* memoText = CommandOf<TppDrawText>(page, memo);
    ASSERT_NE(memoText, nullptr);
    EXPECT_GT(memoText->WrappedText()->Count(), 3);
    EXPECT_TRUE(memo->OverFlow());

    // 160 x 115 mm at 96 pixels per inch.
    TOwned<TPageImageDevice> device(NewObject<TPageImageDevice>(605, 435));
    // 160 / 25.4 x 96 gives 604.7 and 115 / 25.4 x 96 gives 434.6, hence 605 by 435 pixels.
    device->DrawPage(page);
    const QImage image = device->page.Image();
    // Every text put ink inside its box.
    for (int i = 0; i < page->GetDrawCommandCount(); ++i) {
        auto* text = dynamic_cast<TppDrawText*>(page->GetDrawCommand(i));
        if (!text) continue;
        // The start of the text is attached to a failure, since the loop would otherwise not tell
        // which command left its box empty.
        SCOPED_TRACE(text->Text().left(20).toStdString());
        // The box is widened by one pixel to the right and below, so ink on its far edges still
        // counts.
        const TRect box = text->GetDrawRect();
        EXPECT_FALSE(
            DarkBox(image, TRect{box.Left, box.Top, box.Right + 1, box.Bottom + 1}).IsEmpty());
    }
    ExpectMatchesReference(image, QStringLiteral("text/components-page.png"));
}

} // namespace
