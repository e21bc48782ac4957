/*
 * Exercises the rich edit control through its public calls: RTF or plain text goes in, and the
 * tests read it back as text, positions, lines, attributes or saved RTF. Text, selection,
 * searching and line lookup share one numbering, where a paragraph end is a single "\r" and a line
 * break a single "\v", so the expected numbers follow from counting characters in the loaded text.
 * The attribute objects act on whatever is selected at the moment of the call, so a test has to
 * select first and then read or set. Parameterized cases cover the numbering itself, and the
 * fixture tests cover editing, streams, formatting and events.
 */
#include "platform/richtext/richedit.h"

#include "platform/core/exceptions.h"
#include "platform/core/lists.h"
#include "platform/core/streams.h"
#include "platform/richtext/richeditattributes.h"

#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextDocument>
#include <gtest/gtest.h>

namespace {

// gtest builds a new fixture for each test, so text, selection and the modified flag start afresh
// and tests can run in any order.
class RichEditTest : public ::testing::Test {
protected:
    void Load(const QByteArray& rtf) { edit_->LoadRtf(rtf); }
    // The start goes first because the length is counted from it.
    void Select(int start, int length) {
        edit_->SetSelStart(start);
        edit_->SetSelLength(length);
    }

    TOwned<TRichEdit> edit_{NewObject<TRichEdit>(nullptr)};
};

// Positions count as the rich edit control counts them: one per character, one per
// paragraph end, one per line break; the final mark is not part of the length.
struct PositionCase {
    const char* name;
    QByteArray rtf;
    QString text;
    int wordPosition; // where "w" stands
};

// gtest finds this by argument-dependent lookup, so it has to stay in the namespace of
// PositionCase. Failure messages then show the case name instead of a dump of the struct.
void PrintTo(const PositionCase& c, std::ostream* os) {
    *os << c.name;
}

class CharacterPositions : public ::testing::TestWithParam<PositionCase> {};

const PositionCase kPositionCases[] = {
    {"OneParagraph", R"({\rtf1 abc w})", QStringLiteral("abc w"), 4},
    {"ParagraphEnds", R"({\rtf1 ab\par cd\par w\par})", QStringLiteral("ab\rcd\rw"), 6},
    {"EmptyParagraphs", R"({\rtf1 \par\par w})", QStringLiteral("\r\rw"), 2},
    {"LineBreak", R"({\rtf1 ab\line w})", QStringLiteral("ab\vw"), 3},
    {"Tab", R"({\rtf1 a\tab w})", QStringLiteral("a\tw"), 2},
    {"SurrogatePairIsTwo", R"({\rtf1 \u-10179?\u-8704?w})", QStringLiteral(u"\U0001F600w"), 2},
    {"FormattingTakesNoPlace", R"({\rtf1 {\b a}{\i b}\par\pard\qc{\ul w}})",
     QStringLiteral("ab\rw"), 3},
};

// Text, length, search and selection must agree on the same number. If one of them counted a
// paragraph end as two, the cases with \par would fail there while "OneParagraph" still passed.
TEST_P(CharacterPositions, CountOnePerParagraphEnd) {
    const PositionCase& c = GetParam();
    TOwned<TRichEdit> edit(NewObject<TRichEdit>(nullptr));
    edit->LoadRtf(c.rtf);
    EXPECT_EQ(edit->Text(), c.text);
    EXPECT_EQ(edit->GetTextLen(), c.text.size());
    // A length of -1 searches to the end of the text. "w" occurs once in each case, so the
    // position found is unambiguous.
    EXPECT_EQ(edit->FindText(QStringLiteral("w"), 0, -1, {}), c.wordPosition);
    edit->SetSelStart(c.wordPosition);
    edit->SetSelLength(1);
    EXPECT_EQ(edit->SelText(), QStringLiteral("w"));
    // Select all takes the final mark too.
    edit->SelectAll();
    EXPECT_EQ(edit->SelStart(), 0);
    // For "abc w" the text length is 5 and the selection 6; the extra place is the final mark,
    // which SelText gives as a trailing "\r".
    EXPECT_EQ(edit->SelLength(), c.text.size() + 1);
    EXPECT_EQ(edit->SelText(), c.text + QLatin1Char('\r'));
}

// The case names become part of the test names, so they must be unique and made of letters and
// digits.
INSTANTIATE_TEST_SUITE_P(Texts, CharacterPositions, ::testing::ValuesIn(kPositionCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The text is "one\rtwo\r\rfour": the paragraph ends stand at 3, 7 and 8, so the paragraphs start
// at 0, 4, 8 and 9. An index past the last paragraph gives -1, while a position past the end is
// answered with the last paragraph.
TEST_F(RichEditTest, ParagraphsAndTheirFirstPositions) {
    Load(R"({\rtf1 one\par two\par\par four})");
    EXPECT_EQ(edit_->LineIndex(0), 0);
    EXPECT_EQ(edit_->LineIndex(1), 4);
    EXPECT_EQ(edit_->LineIndex(3), 9);
    EXPECT_EQ(edit_->LineIndex(4), -1);
    EXPECT_EQ(edit_->LineFromChar(0), 0);
    EXPECT_EQ(edit_->LineFromChar(3), 0); // the end of "one"
    EXPECT_EQ(edit_->LineFromChar(4), 1);
    EXPECT_EQ(edit_->LineFromChar(8), 2);
    EXPECT_EQ(edit_->LineFromChar(999), 3);
}

// "<Name>" covers 5 to 10. The "\r\n" put in becomes one paragraph end, so the new text takes 3 +
// 1 + 5 = 9 places and the caret ends at 5 + 9 = 14 with nothing selected.
TEST_F(RichEditTest, SelectionReplacesTextWithParagraphs) {
    Load(R"({\rtf1 Dear <Name>, welcome})");
    Select(5, 6);
    EXPECT_EQ(edit_->SelText(), QStringLiteral("<Name>"));
    edit_->SetSelText(QStringLiteral("Ann\r\nSmith"));
    EXPECT_EQ(edit_->Text(), QStringLiteral("Dear Ann\rSmith, welcome"));
    EXPECT_EQ(edit_->SelStart(), 14);
    EXPECT_EQ(edit_->SelLength(), 0);
    // Selections are kept inside the text and its final mark.
    Select(20, 100);
    // The text is now 23 long, so from 20 there are three characters and the final mark left,
    // whatever length is asked for.
    EXPECT_EQ(edit_->SelLength(), 4);
    EXPECT_EQ(edit_->SelText(), QStringLiteral("ome\r"));
    Select(-5, 2);
    // A negative start moves to 0 and the length still counts from there, giving two characters.
    EXPECT_EQ(edit_->SelStart(), 0);
    EXPECT_EQ(edit_->SelText(), QStringLiteral("De"));
}

// In "Total total\rTOTALS and total" the matches stand at 0, 6, 12 and 23. Without options case is
// ignored; with whole words "TOTALS" is passed over because of its last letter, so a search from 7
// goes on to 23. A range of 10 from 7 ends at 17, exactly where the match at 12 ends.
TEST_F(RichEditTest, FindTextForwardWithOptions) {
    Load(R"({\rtf1 Total total\par TOTALS and total})");
    struct Row {
        int start;
        int length;
        TSearchTypes options;
        int found;
    } rows[] = {
        {0, -1, {}, 0},
        {1, -1, {}, 6},
        {0, -1, {stMatchCase}, 6},
        {1, -1, {stWholeWord}, 6},
        {7, -1, {stWholeWord}, 23},
        {7, 5, {}, -1},  // "TOTALS" starts at 12, beyond the range
        {7, 10, {}, 12}, // ends inside the range
        {7, -1, {stMatchCase, stWholeWord}, 23},
        {24, -1, {}, -1},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.start);
        EXPECT_EQ(edit_->FindText(QStringLiteral("total"), r.start, r.length, r.options), r.found);
    }
    // An empty search text counts as not found, not as a match at the start.
    EXPECT_EQ(edit_->FindText(QString(), 0, -1, {}), -1);
}

TEST_F(RichEditTest, LinesAreParagraphs) {
    Load(R"({\rtf1 one\par two\line half\par\par})");
    TStrings* lines = edit_->Lines();
    // The empty last paragraph is not a line.
    ASSERT_EQ(lines->Count(), 2);
    EXPECT_EQ(lines->Get(0), QStringLiteral("one"));
    EXPECT_EQ(lines->Get(1), QStringLiteral("two\vhalf"));
    EXPECT_EQ(lines->Text(), QStringLiteral("one\r\ntwo\vhalf\r\n"));

    // The new line takes the place of the empty last paragraph, so no blank line appears between
    // "TWO" and "three" below.
    lines->Add(QStringLiteral("three"));
    lines->Insert(0, QStringLiteral("zero"));
    // After the insert at 0 the line with the break has moved to index 2. Replacing it removes the
    // break as well.
    lines->Put(2, QStringLiteral("TWO"));
    EXPECT_EQ(edit_->Text(), QStringLiteral("zero\rone\rTWO\rthree"));
    // Deleting the last line takes the paragraph end before it along, so the text ends in "TWO"
    // without a "\r". The higher index goes first, which leaves the lower one valid.
    lines->Delete(3);
    lines->Delete(0);
    EXPECT_EQ(edit_->Text(), QStringLiteral("one\rTWO"));
    EXPECT_THROW(lines->Delete(2), Exception);

    lines->Clear();
    EXPECT_EQ(lines->Count(), 0);
    EXPECT_EQ(edit_->GetTextLen(), 0);
    // Both "\r\n" and "\n" separate lines, and a separator at the very end adds no empty
    // paragraph.
    lines->SetText(QStringLiteral("a\r\nb\n"));
    EXPECT_EQ(edit_->Text(), QStringLiteral("a\rb"));
}

TEST_F(RichEditTest, LinesStreamRtfOrPlainText) {
    TBytesStream rtf(QByteArray("xx{\\rtf1{\\fonttbl{\\f0 Arial;}}\\b bold\\par}"));
    // Loading starts at the stream's current position. Read from 0, the content would begin with
    // "xx" and not with the RTF header.
    rtf.SetPosition(2);
    edit_->Lines()->LoadFromStream(rtf);
    EXPECT_EQ(edit_->Text(), QStringLiteral("bold"));
    edit_->SetSelStart(1);
    EXPECT_TRUE(edit_->SelAttributes()->Style().Contains(fsBold));

    TMemoryStream out;
    edit_->Lines()->SaveToStream(out);
    EXPECT_TRUE(out.Bytes().startsWith("{\\rtf1"));
    EXPECT_TRUE(out.Bytes().contains("\\b bold\\par"));

    // Not RTF: read as text.
    TBytesStream plain(QByteArray("first\r\nsecond {\\b not rtf}"));
    edit_->Lines()->LoadFromStream(plain);
    EXPECT_EQ(edit_->Text(), QStringLiteral("first\rsecond {\\b not rtf}"));

    // Plain text mode reads RTF as text and writes text.
    edit_->SetPlainText(true);
    TBytesStream again(QByteArray("{\\rtf1 x}"));
    edit_->Lines()->LoadFromStream(again);
    EXPECT_EQ(edit_->Text(), QStringLiteral("{\\rtf1 x}"));
    TMemoryStream text;
    edit_->Lines()->SaveToStream(text);
    // Each line is written with its ending, so "\r\n" follows even though the stream loaded had
    // none.
    EXPECT_EQ(text.Bytes(), QByteArray("{\\rtf1 x}\r\n"));
}

TEST_F(RichEditTest, LinesGoToAndFromFiles) {
    QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("letter.rtf"));
    Load(R"({\rtf1{\fonttbl{\f0 Arial;}}\qc\i Centred\par})");
    edit_->Lines()->SaveToFile(name);
    TOwned<TRichEdit> other(NewObject<TRichEdit>(nullptr));
    other->Lines()->LoadFromFile(name);
    EXPECT_EQ(other->Text(), QStringLiteral("Centred"));
    // The alignment survives the round trip, which shows that the file holds RTF and not just the
    // text.
    EXPECT_EQ(other->Paragraph()->Alignment(), taCenter);
    EXPECT_THROW(other->Lines()->LoadFromFile(dir.filePath(QStringLiteral("missing.rtf"))),
                 Exception);
    // A load that fails leaves the earlier content in place.
    EXPECT_EQ(other->Text(), QStringLiteral("Centred"));
}

TEST_F(RichEditTest, AssigningLinesCopiesTheFormatting) {
    Load(R"({\rtf1{\fonttbl{\f0 Arial;}}a\b b\par})");
    TOwned<TRichEdit> copy(NewObject<TRichEdit>(nullptr));
    copy->SetLines(edit_->Lines());
    // Comparing the saved RTF covers text and formatting in one step.
    EXPECT_EQ(copy->SaveRtf(), edit_->SaveRtf());
    // From a plain list: lines only.
    TStringList list;
    list.Add(QStringLiteral("x"));
    list.Add(QStringLiteral("y"));
    copy->SetLines(&list);
    EXPECT_EQ(copy->Text(), QStringLiteral("x\ry"));
}

TEST_F(RichEditTest, SelectionAttributesReadAndChangeTheSelection) {
    Load(
        R"({\rtf1{\fonttbl{\f0 Arial;}{\f1 Courier New;}}{\colortbl ;\red255\green0\blue0;}plain \b\f1\fs28\cf1 bold})");
    // "plain " takes 0 to 5, so "bold" starts at 6. RTF gives sizes in half points, hence \fs28
    // reads as 14.
    Select(6, 2);
    TTextAttributes* a = edit_->SelAttributes();
    EXPECT_EQ(a->Name(), QStringLiteral("Courier New"));
    EXPECT_EQ(a->Size(), 14);
    EXPECT_EQ(a->Style(), TFontStyles{fsBold});
    EXPECT_EQ(a->Color(), clRed);
    // The attribute object fetched above is kept and follows the new selection.
    Select(0, 5);
    EXPECT_EQ(a->Color(), clWindowText);
    EXPECT_EQ(a->Style(), TFontStyles{});

    a->SetStyle({fsItalic, fsUnderline});
    a->SetSize(20);
    a->SetColor(clBlue);
    a->SetName(QStringLiteral("Times New Roman"));
    Select(1, 1);
    EXPECT_EQ(a->Style(), (TFontStyles{fsItalic, fsUnderline}));
    EXPECT_EQ(a->Size(), 20);
    EXPECT_EQ(a->Color(), clBlue);
    EXPECT_EQ(a->Name(), QStringLiteral("Times New Roman"));
    // The space after "plain" was not selected.
    Select(5, 1);
    // Text without a size in the RTF has 24 half points, so 12 here means the change to 20 stopped
    // at the selection's end.
    EXPECT_EQ(a->Size(), 12);
    // Back to the automatic colour.
    Select(0, 5);
    a->SetColor(clWindowText);
    EXPECT_EQ(a->Color(), clWindowText);
    // With blue no longer used, red is the one colour left to number.
    EXPECT_FALSE(edit_->SaveRtf().contains("\\cf2"));
}

// The style set at the bare caret goes to the inserted "X" and leaves the "a" before it as it was.
TEST_F(RichEditTest, AttributesWithoutSelectionApplyToWhatIsTypedNext) {
    Load(R"({\rtf1{\fonttbl{\f0 Arial;}}ab})");
    edit_->SetSelStart(1);
    edit_->SelAttributes()->SetStyle({fsBold});
    edit_->SetSelText(QStringLiteral("X"));
    Select(1, 1);
    EXPECT_TRUE(edit_->SelAttributes()->Style().Contains(fsBold));
    Select(0, 1);
    EXPECT_FALSE(edit_->SelAttributes()->Style().Contains(fsBold));
}

TEST_F(RichEditTest, AttributesAssignFromAndToFonts) {
    Load(R"({\rtf1{\fonttbl{\f0 Arial;}}abc})");
    TOwned<TFont> font(NewObject<TFont>());
    font->SetName(QStringLiteral("Courier New"));
    font->SetSize(15);
    font->SetStyle({fsStrikeOut});
    font->SetColor(clGreen);
    // As the editor's control keeps it.
    edit_->Document()->setUndoRedoEnabled(true);
    edit_->SelectAll();
    edit_->SelAttributes()->Assign(font.get());
    TOwned<TFont> back(NewObject<TFont>());
    Select(1, 1);
    back->Assign(edit_->SelAttributes());
    EXPECT_EQ(back->Name(), QStringLiteral("Courier New"));
    EXPECT_EQ(back->Size(), 15);
    EXPECT_EQ(back->Style(), TFontStyles{fsStrikeOut});
    EXPECT_EQ(back->Color(), clGreen);
    // The font taken is one step to undo.
    edit_->Undo();
    back->Assign(edit_->SelAttributes());
    EXPECT_EQ(back->Name(), QStringLiteral("Arial"));
    EXPECT_EQ(back->Style(), TFontStyles{});
    EXPECT_EQ(back->Color(), clWindowText);
}

// The default attributes are set before the text, and text that brings no formatting of its own
// takes them on.
TEST_F(RichEditTest, DefaultAttributesFormatPlainText) {
    edit_->DefAttributes()->SetName(QStringLiteral("Arial"));
    edit_->DefAttributes()->SetSize(12);
    edit_->Lines()->SetText(QStringLiteral("plain"));
    edit_->SetSelStart(2);
    EXPECT_EQ(edit_->SelAttributes()->Name(), QStringLiteral("Arial"));
    EXPECT_EQ(edit_->SelAttributes()->Size(), 12);
    EXPECT_TRUE(edit_->SaveRtf().contains("{\\f0\\fnil\\fcharset0 Arial;}"));
}

// Twenty twips make a point. The left indent is relative to the first line: the first line stands
// at 720 - 360 = 360 twips, and the others at 720, which is 18 points further.
TEST_F(RichEditTest, ParagraphIndentsInPoints) {
    // First line at 360 twips (18 pt), the others 18 pt further right, 1 inch on the right.
    Load(R"({\rtf1 \pard\fi-360\li720\ri1440 a\par b\par})");
    TParaAttributes* p = edit_->Paragraph();
    EXPECT_EQ(p->FirstIndent(), 18);
    EXPECT_EQ(p->LeftIndent(), 18);
    EXPECT_EQ(p->RightIndent(), 72);

    Select(0, 3); // both paragraphs
    p->SetFirstIndent(36);
    EXPECT_EQ(p->FirstIndent(), 36);
    EXPECT_EQ(p->LeftIndent(), 18);
    // The first line stays at 36 points and the others move to 36 - 18 = 18 points, which RTF
    // writes as \li360 with \fi360.
    p->SetLeftIndent(-18);
    EXPECT_EQ(p->FirstIndent(), 36);
    EXPECT_EQ(p->LeftIndent(), -18);
    p->SetRightIndent(0);
    p->SetAlignment(taRightJustify);
    const QByteArray rtf = edit_->SaveRtf();
    // The second paragraph has the same format, so it follows without a \pard of its own. The
    // right indent of 0 is left out.
    EXPECT_TRUE(rtf.contains("\\pard\\qr\\fi360\\li360 a\\par\r\nb\\par")) << rtf.constData();
}

TEST_F(RichEditTest, BulletsOnAndOff) {
    Load(R"({\rtf1 one\par two\par three})");
    // The selection ends inside "two", yet the bullet applies to that paragraph as a whole.
    Select(0, 6); // "one" and "two"
    edit_->Paragraph()->SetNumbering(nsBullet);
    EXPECT_EQ(edit_->Paragraph()->Numbering(), nsBullet);
    edit_->SetSelStart(9);
    EXPECT_EQ(edit_->Paragraph()->Numbering(), nsNone);
    // A bullet paragraph right below joins the list.
    edit_->Paragraph()->SetNumbering(nsBullet);
    QTextDocument* doc = edit_->Document();
    // Comparing the list pointers checks for one shared list, not two lists that look alike.
    EXPECT_EQ(doc->findBlockByNumber(2).textList(), doc->findBlockByNumber(0).textList());
    EXPECT_EQ(edit_->SaveRtf().count("{\\pntext"), 3);

    // No selection is needed: the paragraph holding the caret is changed, and its neighbours keep
    // their bullets.
    Select(4, 0);
    edit_->Paragraph()->SetNumbering(nsNone);
    EXPECT_EQ(doc->findBlockByNumber(1).textList(), nullptr);
    EXPECT_EQ(edit_->SaveRtf().count("{\\pntext"), 2);
}

TEST_F(RichEditTest, ChangeEventsAndModified) {
    int changes = 0;
    int selections = 0;
    // The handlers are attached before the load so that its change event is counted too.
    edit_->OnChange = TNotifyEvent::FromFunction([&](TObject*) { ++changes; });
    edit_->OnSelectionChange = TNotifyEvent::FromFunction([&](TObject*) { ++selections; });
    Load(R"({\rtf1 a\b b\i c\par d\par})");
    EXPECT_EQ(changes, 1); // one load, one change
    EXPECT_FALSE(edit_->Modified());
    edit_->SetSelStart(1);
    // One selection event in total, over both the load and the caret move.
    EXPECT_EQ(selections, 1);
    edit_->SetSelText(QStringLiteral("x"));
    // At least one more change is asked for, as the number of events per replacement is left open.
    EXPECT_GE(changes, 2);
    EXPECT_TRUE(edit_->Modified());
    edit_->SetModified(false);
    EXPECT_FALSE(edit_->Modified());
}

TEST_F(RichEditTest, PublishedForTheStreamAndByName) {
    // The properties are looked up by name through the class, so renaming one breaks this test.
    TClass cls = TRichEdit::StaticClass();
    for (const char* name : {"Lines", "MaxLength", "PlainText", "OnChange", "OnSelectionChange"})
        EXPECT_NE(cls->FindProperty(QString::fromLatin1(name)), nullptr) << name;
    // The length limit is kept but does not cut long texts.
    edit_->SetMaxLength(3);
    Load(R"({\rtf1 longer than three})");
    // "longer than three" has 6 + 1 + 4 + 1 + 5 = 17 characters, well over the limit of 3.
    EXPECT_EQ(edit_->GetTextLen(), 17);
}

} // namespace
