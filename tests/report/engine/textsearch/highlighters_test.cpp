// Highlight commands for text matches: where they stand, what they show, and the registry.

#include "platform/core/lists.h"
#include "platform/core/streams.h"
#include "platform/graphics/canvas.h"
#include "platform/graphics/graphics.h"
#include "platform/richtext/richedit.h"
#include "platform/richtext/richeditattributes.h"
#include "report/components/richtext/drawrichtext.h"
#include "report/components/richtext/richeditclass.h"
#include "report/engine/textsearch/highlighters.h"
#include "report/engine/textsearch/searchresults.h"
#include "report/foundation/errors.h"
#include "report/foundation/units.h"
#include "report/model/draw/drawshape.h"
#include "report/model/draw/drawtext.h"

#include <QImage>
#include <QTextCharFormat>
#include <QTextCursor>
#include <gtest/gtest.h>

namespace {

// Expected positions go through the library's own unit conversion, so they carry its rounding to
// thousandths of a millimetre instead of a hand-worked figure.
int ToMM(int pixels) {
    return ppUnitsToMMThousandths(utScreenPixels, 0, nullptr, static_cast<float>(pixels));
}

// Holds one text command, one occurrence and the canvas they are measured on. The image stands
// before the canvas because the canvas is built on its address, so the image must be created first
// and destroyed last.
struct HighlightFixture {
    QImage image{400, 400, QImage::Format_RGB32};
    TOwned<TCanvas> canvas{new TCanvas(&image, 96, 96)};
    TOwned<TppDrawText> text{NewObject<TppDrawText>(nullptr)};
    TOwned<TppTextSearchOccurrence> occurrence{new TppTextSearchOccurrence()};
    TppTextSearchHighlighter highlighter;

    // A text as the screen device leaves it after drawing it at 100 %.
    explicit HighlightFixture(const QString& value) {
        text->SetText(value);
        text->Font()->SetName(QStringLiteral("Arial"));
        text->Font()->SetSize(10);
        text->Font()->SetColor(0x112233);
        text->SetColor(clWindow);
        text->SetLeft(10000);
        text->SetTop(20000);
        text->SetWidth(50000);
        // The highlighter takes a screen font height of 0 as a text that no screen device has
        // drawn and refuses it, so a real height has to be set here.
        text->SetScreenFontHeight(text->Font()->Height());
        text->SetLineHeight(4000);
        text->SetLayoutWidth(50000);
        // Occurrences within a line count from 1, so this picks the first match unless a test
        // changes it.
        occurrence->OccurrenceIndex = 1;
    }
    // Width in pixels of s in the command's font.
    int Width(const QString& s) {
        // Measuring on a canvas of its own leaves the font of the shared canvas alone, so a call
        // to Width cannot influence what the highlighter finds there.
        TOwned<TCanvas> c(new TCanvas(&image, 96, 96));
        c->Font()->Assign(text->Font());
        return c->TextWidth(s);
    }
    // The caller owns the returned command, hence the wrapper. The cast relies on the highlight of
    // a text being a text command itself; a null result stays null and can be tested.
    TOwned<TppDrawText> Highlight(const QString& search) {
        return TOwned<TppDrawText>(static_cast<TppDrawText*>(
            highlighter.CreateHighlight(text.get(), occurrence.get(), canvas.get(), search)));
    }
};

TEST(TextSearchHighlighter, LeftJustifiedMatchKeepsTheTextsOwnCase) {
    HighlightFixture f(QStringLiteral("Total due and due"));
    // The second "due" starts after the 14 characters of "Total due and ", and the width of
    // exactly that prefix gives the expected left edge below.
    f.occurrence->OccurrenceIndex = 2;
    auto h = f.Highlight(QStringLiteral("DUE"));
    ASSERT_TRUE(h);
    // The search was for "DUE", so the highlight's text has to be cut from the drawn text and not
    // copied from the search string.
    EXPECT_EQ(h->Text(), "due");
    EXPECT_EQ(h->Left(), 10000 + ToMM(f.Width(QStringLiteral("Total due and "))));
    EXPECT_EQ(h->Top(), 20000);
    // The highlight is 100 thousandths wider than the bare match.
    EXPECT_EQ(h->Width(), ToMM(f.Width(QStringLiteral("due"))) + 100);
    EXPECT_EQ(h->Height(), 4000);
    EXPECT_EQ(h->Color(), clHighlight);
    EXPECT_EQ(h->Font()->Color(), clHighlightText);
    EXPECT_TRUE(h->RedrawPage());
    // The text's colour was the system constant clWindow, but the occurrence stores it as plain
    // white.
    EXPECT_EQ(f.occurrence->SavedBackgroundColor(), 0xFFFFFF);
    EXPECT_EQ(f.occurrence->SavedTextColor(), 0x112233);
}

TEST(TextSearchHighlighter, AlignmentItalicAndMemoLines) {
    {
        HighlightFixture f(QStringLiteral("Total due"));
        f.text->SetTextAlignment(taRightJustified);
        f.text->Font()->SetStyle(TFontStyles{fsItalic});
        auto h = f.Highlight(QStringLiteral("Total"));
        // Right alignment is worked out in whole pixels, so the text's width is rounded first: at
        // 96 pixels per inch, 50 mm is 188.98 and becomes 189.
        const int box = static_cast<int>(
            std::lround(ppMMThousandthsToUnits(50000, utScreenPixels, 0, nullptr)));
        // A right-justified match is placed from the right edge: the box less the match and less
        // what follows it. The subtraction is done in pixels and converted once, because
        // converting each width separately could round differently.
        EXPECT_EQ(h->Left(), 10000 + ToMM(box - f.Width(QStringLiteral("Total")) -
                                          f.Width(QStringLiteral(" due"))));
        // This italic match gets 750 thousandths of extra width, where the upright one in the test
        // above got 100.
        EXPECT_EQ(h->Width(), ToMM(f.Width(QStringLiteral("Total"))) + 750);
    }
    {
        HighlightFixture f(QStringLiteral("first line second total"));
        f.text->SetIsMemo(true);
        // For a memo the wrapped lines decide where a match stands, so they are filled in by hand
        // as a drawing device would leave them.
        f.text->WrappedText()->Add(QStringLiteral("first line"));
        f.text->WrappedText()->Add(QStringLiteral("second total"));
        f.occurrence->LineNumber = 2;
        auto h = f.Highlight(QStringLiteral("total"));
        EXPECT_EQ(h->Top(), 20000 + 4000);
        EXPECT_EQ(h->Left(), 10000 + ToMM(f.Width(QStringLiteral("second "))));
        EXPECT_EQ(h->Text(), "total");
    }
}

TEST(TextSearchHighlighter, Errors) {
    {
        // More occurrences asked for than the text holds: an error, not a loop past the end.
        HighlightFixture f(QStringLiteral("one due"));
        f.occurrence->OccurrenceIndex = 3;
        EXPECT_THROW(f.Highlight(QStringLiteral("due")), ESearchHighlightError);
    }
    {
        HighlightFixture f(QStringLiteral("due"));
        f.text->SetScreenFontHeight(0);
        // The message is checked as well as the type, since the same exception class also reports
        // the other failures in this test. ADD_FAILURE catches the case where nothing is thrown.
        try {
            f.Highlight(QStringLiteral("due"));
            ADD_FAILURE();
        } catch (const ESearchHighlightError& e) {
            EXPECT_TRUE(e.Message().contains("Must use a screen device"))
                << e.Message().toStdString();
        }
    }
    {
        HighlightFixture f(QStringLiteral("due"));
        TOwned<TppDrawShape> shape(NewObject<TppDrawShape>(nullptr));
        // A command of the wrong class, a missing occurrence and a missing canvas are each
        // reported with the same exception class.
        EXPECT_THROW(f.highlighter.CreateHighlight(shape.get(), f.occurrence.get(), f.canvas.get(),
                                                   QStringLiteral("x")),
                     ESearchHighlightError);
        EXPECT_THROW(f.highlighter.CreateHighlight(f.text.get(), nullptr, f.canvas.get(),
                                                   QStringLiteral("x")),
                     ESearchHighlightError);
        EXPECT_THROW(f.highlighter.CreateHighlight(f.text.get(), f.occurrence.get(), nullptr,
                                                   QStringLiteral("x")),
                     ESearchHighlightError);
    }
}

// The colours the command's rich text has at a position, read back by a fresh rich edit.
struct RichColours {
    TColor text;
    // Invalid when the character has no background brush, which is kept apart from a white
    // background.
    QColor background;
};
RichColours ColoursAt(TppDrawRichText* rich, int position) {
    TOwned<TCustomRichEdit> edit(ppCreateHiddenRichEdit(nullptr));
    // Writing or an earlier load leaves the stream's position behind the data, so it must be
    // rewound before each read.
    rich->RichTextStream()->SetPosition(0);
    edit->Lines()->LoadFromStream(*rich->RichTextStream());
    // Positions count from 0. Selecting a single character makes the attributes those of that
    // character and not a blend over a range.
    edit->SetSelStart(position);
    edit->SetSelLength(1);
    QTextCursor c = edit->SelectionCursor();
    const QTextCharFormat format = c.charFormat();
    return {edit->SelAttributes()->Color(),
            format.background().style() == Qt::NoBrush ? QColor() : format.background().color()};
}

TEST(TextSearchRichTextHighlighter, ColoursTheMatchInsideTheTextAndPutsTheColoursBack) {
    QImage image(10, 10, QImage::Format_RGB32);
    TOwned<TCanvas> canvas(new TCanvas(&image, 96, 96));
    TOwned<TppDrawRichText> rich(NewObject<TppDrawRichText>(nullptr));
    // The blank that ends a control word is not text, so this reads "a total here": the match
    // covers positions 2 to 6 and the "h" stands at 8. Colour 1 of the table is blue.
    rich->RichTextStream()->WriteByteArray(
        "{\\rtf1{\\colortbl;\\red0\\green0\\blue255;}a \\cf1 total\\cf0  here}");
    TOwned<TppTextSearchOccurrence> occurrence(new TppTextSearchOccurrence());
    occurrence->StartPosition = 2;
    const QString search = QStringLiteral("total");
    TppTextSearchRichTextHighlighter highlighter;

    // Null is the success result here: the match is recoloured inside the command's own stream, so
    // there is no extra command to put on the page.
    EXPECT_EQ(highlighter.CreateHighlight(rich.get(), occurrence.get(), canvas.get(), search),
              nullptr);
    // Blue text on no background before; the highlight colours now; the rest untouched.
    EXPECT_EQ(occurrence->SavedTextColor(), 0xFF0000);
    // An occurrence with nothing saved holds -1. The text had no background, yet a real colour
    // must be stored for the removal to use.
    EXPECT_NE(occurrence->SavedBackgroundColor(), -1);
    // The first and last characters of the match, so that a range one too short at either end is
    // noticed.
    for (int at : {2, 6}) {
        const RichColours c = ColoursAt(rich.get(), at);
        // A TColor holds blue in its high byte and red in its low one, while the QColor in the
        // next check takes red, green, blue.
        EXPECT_EQ(c.text, 0xF0FBFF) << at;
        EXPECT_EQ(c.background, QColor(0x0A, 0x24, 0x6A)) << at;
    }
    EXPECT_EQ(ColoursAt(rich.get(), 8).text, clWindowText);
    EXPECT_FALSE(ColoursAt(rich.get(), 8).background.isValid());

    // Removal needs the same occurrence that was highlighted, because that object carries the
    // saved colours.
    highlighter.RemoveHighlight(rich.get(), occurrence.get(), canvas.get(), search);
    EXPECT_EQ(ColoursAt(rich.get(), 4).text, 0xFF0000);
    // The background comes back as a white brush and not as none, since the occurrence can hold
    // only a colour.
    EXPECT_EQ(ColoursAt(rich.get(), 4).background, QColor(Qt::white));

    // A match the text no longer holds and a command of another class are errors.
    occurrence->StartPosition = 9;
    // From position 9 the text reads "ere", so the search text is not found where the occurrence
    // says it is.
    EXPECT_THROW(highlighter.CreateHighlight(rich.get(), occurrence.get(), canvas.get(), search),
                 ERichTextHighlightError);
    TOwned<TppDrawText> text(NewObject<TppDrawText>(nullptr));
    EXPECT_THROW(highlighter.CreateHighlight(text.get(), occurrence.get(), canvas.get(), search),
                 ERichTextHighlightError);
    EXPECT_NE(dynamic_cast<TppTextSearchRichTextHighlighter*>(
                  TppTextSearchDrawCommandHighlightRegistry::GetHighlighter(rich.get())),
              nullptr);
}

TEST(TextSearchHighlightRegistry, DescendantsShareOneInstance) {
    using R = TppTextSearchDrawCommandHighlightRegistry;
    TOwned<TppDrawText> text(NewObject<TppDrawText>(nullptr));
    TOwned<TppDrawCalc> calc(NewObject<TppDrawCalc>(nullptr));
    TOwned<TppDrawShape> shape(NewObject<TppDrawShape>(nullptr));
    TppTextSearchDrawCommandHighlighter* forText = R::GetHighlighter(text.get());
    EXPECT_NE(dynamic_cast<TppTextSearchSelectionHighlighter*>(forText), nullptr);
    // Comparing pointers shows that the calc command is served by its ancestor's entry and that
    // repeated lookups create no second highlighter.
    EXPECT_EQ(R::GetHighlighter(calc.get()), forText);
    EXPECT_EQ(R::GetHighlighter(text.get()), forText);
    EXPECT_TRUE(R::IsRegistered(TppDrawCalc::StaticClass()));
    EXPECT_FALSE(R::IsRegistered(TppDrawShape::StaticClass()));
    // A class with neither an entry of its own nor a registered ancestor raises an error instead
    // of giving null.
    EXPECT_THROW(R::GetHighlighter(shape.get()), ESearchError);

    // A more special entry does not take over from the more general one.
    R::Register<TppTextSearchHighlighter>(TppDrawCalc::StaticClass());
    EXPECT_EQ(R::GetHighlighter(calc.get()), forText);
    // The registry is static and outlives the test, so the added entry has to be taken out again.
    R::UnRegister<TppTextSearchHighlighter>(TppDrawCalc::StaticClass());
}

} // namespace
