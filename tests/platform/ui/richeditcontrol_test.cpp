/*
 * Tests the rich edit control from both sides: through its own methods and through the QTextEdit
 * that shows its text. The fixture puts a control on a form, and Load and Save pass RTF through
 * the control's Lines. Most tests change one side and read the other, so they depend on text,
 * selection and formats being carried across at once, without events being processed between.
 * Positions count characters from 0, with a caret standing before the character of that number.
 * The clipboard tests go through the application's real clipboard.
 */
#include "platform/ui/richeditcontrol.h"

#include "platform/core/lists.h"
#include "platform/core/streams.h"
#include "platform/graphics/graphics.h"
#include "platform/richtext/richeditattributes.h"
#include "platform/ui/forms.h"

#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QScrollBar>
#include <QTextCursor>
#include <QTextEdit>
#include <gtest/gtest.h>

namespace {

// The form is made by its member initializer, before SetUp needs it as the control's owner.
// Freeing the form in TearDown takes the control with it, so a test must not free the form itself.
struct RichEditControlTest : ::testing::Test {
    void SetUp() override {
        control = NewObject<TRichEditControl>(form);
        control->SetParentForm(form);
        control->SetBounds(0, 0, 300, 200);
    }
    void TearDown() override { form->Free(); }
    // The cast is unchecked and relies on the control's widget being a QTextEdit. The pointer is
    // borrowed and dies with the control.
    QTextEdit* Text() { return static_cast<QTextEdit*>(control->Widget()); }
    // Replaces the whole text, which lets a test call it again to start afresh.
    void Load(const QByteArray& rtf) {
        TBytesStream in(rtf);
        control->Lines()->LoadFromStream(in);
    }
    QByteArray Save() {
        TMemoryStream out;
        control->Lines()->SaveToStream(out);
        return out.Bytes();
    }

    TForm* form = NewObject<TForm>(nullptr);
    TRichEditControl* control = nullptr;
};

TEST_F(RichEditControlTest, PublishedForTheEditorToSetByName) {
    // Looks the properties up by their exact names in the class's type information, so renaming
    // one shows up here.
    for (const char* name :
         {"Font", "Lines", "ScrollBars", "WantTabs", "ReadOnly", "WordWrap", "PlainText",
          "MaxLength", "OnChange", "OnSelectionChange", "Left", "Visible"})
        EXPECT_NE(control->ClassType()->FindProperty(QString::fromLatin1(name)), nullptr) << name;
}

TEST_F(RichEditControlTest, ShowsWhatWasLoadedAndSavesWhatWasTyped) {
    Load(R"({\rtf1{\fonttbl{\f0 Arial;}}Dear \b customer\b0 ,\par})");
    EXPECT_EQ(Text()->toPlainText(), QStringLiteral("Dear customer,"));
    QTextCursor c = Text()->textCursor();
    // textCursor gives a copy, so the moved cursor has to be set back before typing lands at the
    // end.
    c.movePosition(QTextCursor::End);
    Text()->setTextCursor(c);
    Text()->insertPlainText(QStringLiteral(" thank you"));
    EXPECT_TRUE(control->Modified());
    const QByteArray rtf = Save();
    // The typed words follow the comma, which is outside the bold run, so they must be saved after
    // \b0 and in the same run as the comma.
    EXPECT_TRUE(rtf.contains("\\b customer\\b0 , thank you\\par")) << rtf.constData();
    // Read back elsewhere, the same text.
    TOwned<TRichEdit> other(NewObject<TRichEdit>(nullptr));
    other->LoadRtf(rtf);
    EXPECT_EQ(other->Text(), QStringLiteral("Dear customer, thank you"));
}

TEST_F(RichEditControlTest, SelectionTravelsBothWays) {
    Load(R"({\rtf1 one two three})");
    int selections = 0;
    control->OnSelectionChange = TNotifyEvent::FromFunction([&](TObject*) { ++selections; });
    // Set by code: the widget shows it.
    control->SetSelStart(4);
    control->SetSelLength(3);
    EXPECT_EQ(Text()->textCursor().selectedText(), QStringLiteral("two"));
    // Start and length are two separate changes, so at least two notifications are due. More are
    // allowed.
    EXPECT_GE(selections, 2);
    // Made by the user: the control reads it.
    const int before = selections;
    QTextCursor c = Text()->textCursor();
    // The first call puts the anchor at 8 and the second drags the caret to 13, the end of the
    // text, which selects "three".
    c.setPosition(8);
    c.setPosition(13, QTextCursor::KeepAnchor);
    Text()->setTextCursor(c);
    EXPECT_EQ(control->SelStart(), 8);
    EXPECT_EQ(control->SelText(), QStringLiteral("three"));
    EXPECT_GT(selections, before);
    // Formatting the selection shows in the widget.
    control->SelAttributes()->SetStyle({fsItalic});
    QTextCursor probe(Text()->document());
    // charFormat describes the character before the cursor. At 10 that is the "h" at position 9,
    // well inside the italic word.
    probe.setPosition(10);
    EXPECT_TRUE(probe.charFormat().fontItalic());
    EXPECT_TRUE(Save().contains("\\i three")) << Save().constData();
}

TEST_F(RichEditControlTest, FontIsTheFormatOfPlainText) {
    TOwned<TFont> font(NewObject<TFont>());
    font->SetName(QStringLiteral("Arial"));
    font->SetSize(12);
    // Sets the font by property name, as a form loader would, while SetFont further down covers
    // the direct call.
    SetObjectProp(control, GetPropInfo(control, QStringLiteral("Font")), font.get());
    control->Lines()->SetText(QStringLiteral("plain"));
    // A caret inside "plain" makes SelAttributes report the format of plain text, which has to be
    // the font just set.
    control->SetSelStart(2);
    EXPECT_EQ(control->SelAttributes()->Name(), QStringLiteral("Arial"));
    EXPECT_EQ(control->SelAttributes()->Size(), 12);
    EXPECT_EQ(Text()->document()->defaultFont().family(), QStringLiteral("Arial"));
    // The form's own font does not reach the text.
    form->Widget()->setFont(QFont(QStringLiteral("Courier New"), 20));
    EXPECT_EQ(Text()->document()->defaultFont().family(), QStringLiteral("Arial"));
    // The second font differs in size alone, so the family must stay Arial while the size goes
    // from 12 to 14.
    font->SetSize(14);
    control->SetFont(font.get());
    EXPECT_EQ(Text()->document()->defaultFont().family(), QStringLiteral("Arial"));
    EXPECT_EQ(Text()->document()->defaultFont().pointSize(), 14);
}

TEST_F(RichEditControlTest, OptionsReachTheWidget) {
    control->SetReadOnly(true);
    control->SetWantTabs(true);
    // Vertical alone rules the horizontal bar out, while the vertical one appears when the text
    // needs it.
    control->SetScrollBars(ssVertical);
    control->SetWordWrap(false);
    QTextEdit* text = Text();
    EXPECT_TRUE(text->isReadOnly());
    // The two flags are opposites: wanting tabs means that Tab no longer moves the focus.
    EXPECT_FALSE(text->tabChangesFocus());
    EXPECT_EQ(text->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_EQ(text->verticalScrollBarPolicy(), Qt::ScrollBarAsNeeded);
    EXPECT_EQ(text->lineWrapMode(), QTextEdit::NoWrap);
    control->SetReadOnly(false);
    EXPECT_FALSE(text->isReadOnly());
}

TEST_F(RichEditControlTest, UndoTakesBackTypingButNotALoad) {
    Load(R"({\rtf1 loaded})");
    EXPECT_FALSE(control->CanUndo());
    // Something undoable exists from here on. One Undo must bring back "loaded" and stop there,
    // rather than go back to the empty text before the load.
    Text()->insertPlainText(QStringLiteral("typed "));
    EXPECT_TRUE(control->CanUndo());
    control->Undo();
    EXPECT_EQ(control->Edit()->Text(), QStringLiteral("loaded"));
}

TEST_F(RichEditControlTest, ClipboardKeepsTheFormatting) {
    Load(R"({\rtf1{\fonttbl{\f0 Arial;}}plain \b bold\b0  end})");
    // In "plain bold end" the bold word starts at 6 and is 4 long.
    control->SetSelStart(6);
    control->SetSelLength(4);
    control->CopyToClipboard();
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("bold"));
    EXPECT_TRUE(control->CanPaste());
    // The text is 14 long, so the paste fills positions 14 to 17 and the caret set to 15 below
    // stands inside the pasted word.
    control->SetSelStart(control->Edit()->GetTextLen());
    control->PasteFromClipboard();
    EXPECT_EQ(control->Edit()->Text(), QStringLiteral("plain bold endbold"));
    control->SetSelStart(15);
    EXPECT_TRUE(control->SelAttributes()->Style().Contains(fsBold));
    // Cuts "plain ", six characters with the space, from the front. The pasted copy at the end
    // must stay.
    control->SetSelStart(0);
    control->SetSelLength(6);
    control->CutToClipboard();
    EXPECT_EQ(control->Edit()->Text(), QStringLiteral("bold endbold"));
}

// Another program may offer RTF alone, under either type it travels as: Paste takes it as
// rich text, ahead of a plain text beside it, and as one step to undo. What only claims to
// be RTF pastes nothing.
TEST_F(RichEditControlTest, PastesRtfFromAnotherProgramAsRichText) {
    const QByteArray rtf =
        R"({\rtf1{\fonttbl{\f0 Liberation Serif;}}\f0\fs28 Paid \b in full\b0\par})";
    // Each row offers Data under Type, with Text beside it where that is not null, and names what
    // must arrive. The third row's two texts differ so that the result tells which was taken. The
    // fourth labels plain words as RTF.
    const struct {
        const char* Type;
        QByteArray Data;
        const char* Text; // beside it, or none
        const char* Pasted;
    } cases[] = {{"text/rtf", rtf, nullptr, "Paid in full"},
                 {"application/rtf", rtf, nullptr, "Paid in full"},
                 {"text/rtf", rtf, "Paid in full (plain)", "Paid in full"},
                 {"text/rtf", "Paid in full", nullptr, ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Type + std::string(" ") + c.Data.constData());
        Load(R"({\rtf1 Receipt })");
        auto* data = new QMimeData;
        data->setData(QString::fromLatin1(c.Type), c.Data);
        if (c.Text) data->setText(QString::fromLatin1(c.Text));
        // The clipboard takes ownership of the QMimeData, so it is neither freed nor used again
        // here.
        QApplication::clipboard()->setMimeData(data);
        // True for the fourth row as well: the answer goes by the type on offer, and the content
        // is judged when pasting.
        EXPECT_TRUE(control->CanPaste());
        control->SetSelStart(control->Edit()->GetTextLen());
        control->PasteFromClipboard();
        const QString pasted = QString::fromLatin1(c.Pasted);
        EXPECT_EQ(control->Edit()->Text(), QStringLiteral("Receipt ") + pasted);
        if (pasted.isEmpty()) continue;
        // "Receipt " is 8 characters long. Offset 6 in "Paid in full" lies between the "i" and the
        // "n" of "in".
        control->SetSelStart(8 + 6); // inside "in full"
        EXPECT_TRUE(control->SelAttributes()->Style().Contains(fsBold));
        EXPECT_EQ(control->SelAttributes()->Name(), QStringLiteral("Liberation Serif"));
        // RTF gives font sizes in half points, so \fs28 is 14 points.
        EXPECT_EQ(control->SelAttributes()->Size(), 14);
        control->SetSelStart(8 + 2); // inside "Paid"
        EXPECT_FALSE(control->SelAttributes()->Style().Contains(fsBold));
        EXPECT_TRUE(Save().contains("\\fs28 Paid \\b in full\\par")) << Save().constData();
        // A single Undo has to remove text and formatting together, leaving what Load put there.
        control->Undo();
        EXPECT_EQ(control->Edit()->Text(), QStringLiteral("Receipt "));
    }
    // Nothing is pasted into a read-only text.
    auto* data = new QMimeData;
    data->setData(QStringLiteral("text/rtf"), rtf);
    QApplication::clipboard()->setMimeData(data);
    control->SetReadOnly(true);
    EXPECT_FALSE(control->CanPaste());
    control->PasteFromClipboard();
    // The last row pasted nothing, so the text is still what its Load left, and the refused paste
    // must not change it.
    EXPECT_EQ(control->Edit()->Text(), QStringLiteral("Receipt "));
}

TEST_F(RichEditControlTest, FreedWithItsWidget) {
    QPointer<QWidget> widget = Text();
    // The widget has to go within this call, as no events are processed before the check.
    control->Free();
    EXPECT_TRUE(widget.isNull());
    // Drops the dangling pointer. TearDown still frees the form, which must cope with a control
    // that has already left it.
    control = nullptr;
}

} // namespace
