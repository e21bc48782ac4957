// The editor's window driven offscreen over a real report: the size box, the files (the
// questions before New, Open and drops, Save As that is cancelled), closing, the toolbar
// following the selection, the ruler, and the mail-merge pane inserting tags.

#include "rtfeditor_fixtures.h"
#include "tests/designer/tools/tools_test_support.h"
#include "tests/support/modal_driver.h"

#include "designer/tools/inspector/inspectoritem.h"
#include "designer/tools/palettes/fontcontrols.h"
#include "designer/tools/rtfeditor/rtfeditorcontroller.h"
#include "designer/tools/rtfeditor/rtfeditorrules.h"
#include "designer/tools/rtfeditor/rtfruler.h"
#include "designer/tools/trees/explorers.h"
#include "designer/tools/trees/reportlistview.h"
#include "platform/core/lists.h"
#include "platform/graphics/colors.h"
#include "platform/richtext/richedit.h"
#include "platform/richtext/richeditattributes.h"
#include "platform/ui/application.h"
#include "platform/ui/buttons.h"
#include "platform/ui/menus.h"
#include "platform/ui/richeditcontrol.h"
#include "platform/ui/statusbar.h"
#include "platform/ui/stdctrls.h"
#include "platform/ui/toolbar.h"
#include "report/components/richtext/richtext.h"
#include "report/model/data/field.h"

#include <QAbstractScrollArea>
#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QDragEnterEvent>
#include <QFile>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextLayout>
#include <QTimer>
#include <QUrl>
#include <QWidget>
#include <algorithm>

namespace {

// A file that cannot be opened reads as empty, so callers compare with content that is not empty.
QByteArray ReadFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The darkest grey a control draws inside its frame.
int DarkestInside(QWidget* widget) {
    // A scroll area is grabbed through its viewport, which leaves the frame out already; any other
    // widget has 4 pixels cut from each side instead.
    auto* area = qobject_cast<QAbstractScrollArea*>(widget);
    QWidget* inside = area ? area->viewport() : widget;
    // An item view lays out its rows later, in the event loop.
    QApplication::processEvents();
    const QImage image = inside->grab().toImage();
    const int margin = area ? 0 : 4;
    // Starts at white, so a blank white control gives 255 and each darker pixel can only lower it.
    int darkest = 255;
    for (int y = margin; y < image.height() - margin; ++y)
        for (int x = margin; x < image.width() - margin; ++x)
            darkest = std::min(darkest, qGray(image.pixel(x, y)));
    return darkest;
}

// A failed ASSERT leaves only this helper, not the test that called it. The file is closed, and so
// flushed, when the QFile goes out of scope.
void WriteFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

using RtfEditorSize = RtfEditorTest;

// Each text is handed to the box as a change notice, the way single keystrokes would arrive,
// without Enter. While typing, a usable size is applied and an unusable one is passed over
// silently; the complaint belongs to Enter, which the next test covers.
TEST_F(RtfEditorSize, TypingANewSizeAppliesItWithoutComplaintsOnTheWay) {
    ShowEditor();
    Type(QStringLiteral("Receipt"));
    editor->RichEdit()->SelectAll();
    TEdit* size = editor->FontSize();
    // Clearing "12" to type "14" passes through "" and "1".
    for (const char* text : {"", "1", "14"})
        size->WidgetTextChanged(QString::fromLatin1(text));
    EXPECT_TRUE(messages.isEmpty()) << messages.join(u'|').toStdString();
    EXPECT_EQ(editor->RichEdit()->SelAttributes()->Size(), 14);
    // Zero, a negative number and a number with a letter behind it: none is a size, so the 14
    // stays on the text.
    for (const char* text : {"0", "-2", "9x"})
        size->WidgetTextChanged(QString::fromLatin1(text));
    EXPECT_EQ(editor->RichEdit()->SelAttributes()->Size(), 14);
    EXPECT_TRUE(messages.isEmpty());
}

// An emptied box too: it holds no size.
TEST_F(RtfEditorSize, EnterOnANonSizeSaysSoOnceAndShowsTheSizeAgain) {
    ShowEditor();
    Type(QStringLiteral("Receipt"));
    editor->RichEdit()->SelectAll();
    // Set on the text and not through the box, so the 20 expected below has to be read back from
    // the selection.
    editor->RichEdit()->SelAttributes()->SetSize(20);
    for (const char* typed : {"0", ""}) {
        SCOPED_TRACE(typed);
        // The list is compared whole below, so the message of the round before must not be left in
        // it.
        messages.clear();
        editor->FontSize()->WidgetTextChanged(QString::fromLatin1(typed));
        int key = VK_RETURN;
        // Enter is what commits the box: it reports the bad entry, then puts the selection's size,
        // 20, back in place of what was typed.
        editor->FontSize()->KeyDown(key, {});
        EXPECT_EQ(messages, QStringList{QStringLiteral("Font Size must lie between 1 and 1638.")});
        EXPECT_EQ(editor->FontSize()->Text(), QStringLiteral("20"));
        EXPECT_EQ(editor->RichEdit()->SelAttributes()->Size(), 20);
    }
}

using RtfEditorFiles = RtfEditorTest;

TEST_F(RtfEditorFiles, NewAsksFirstAndCancelKeepsTheText) {
    ShowEditor();
    Type(QStringLiteral("Keep me"));
    // One answer is queued for the one question expected. Further questions would get mrOk and
    // show up in the count of messages.
    Answer({mrCancel});
    editor->FileNew();
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0], QStringLiteral("Save changes to Untitled ?"));
    EXPECT_EQ(Text(), QStringLiteral("Keep me"));

    // No lets New go ahead without saving, so the text is dropped.
    Answer({mrNo});
    editor->FileNew();
    EXPECT_EQ(Text(), QString());
    // The new, empty document is marked modified, and closing a modified editor asks whether to
    // save.
    EXPECT_TRUE(editor->RichEdit()->Modified());
    EXPECT_EQ(editor->FileName(), QStringLiteral("Untitled"));
}

// With no typing beforehand the editor is not modified, which is the condition for skipping the
// question.
TEST_F(RtfEditorFiles, NewOnUnchangedTextAsksNothing) {
    ShowEditor();
    editor->FileNew();
    EXPECT_TRUE(messages.isEmpty());
}

// Saving has several steps that can be called off: the question, the save dialog and the overwrite
// question. The command that asked may go on only when the save went through, or else the unsaved
// text would be lost.
TEST_F(RtfEditorFiles, ASaveAsThatDidNotSaveAbandonsTheCommand) {
    const QString other = TempPath(QStringLiteral("other.rtf"));
    WriteFile(other, "{\\rtf1\\ansi Other text\\par}");
    const QString existing = TempPath(QStringLiteral("existing.rtf"));
    WriteFile(existing, "old");
    ShowEditor();
    Type(QStringLiteral("Unsaved work"));
    // The open dialog has a valid file ready from the start, so its run count staying at 0 shows
    // that the commands stopped before reaching it.
    OpenDialogChooses(other);

    // Yes, then the save dialog cancelled: Open, New and a drop all stop.
    SaveDialogChooses(QString());
    for (int round = 0; round < 3; ++round) {
        // Yes leads to the save dialog, which the empty path cancels. The dialog runs once in each
        // round, which gives the 3 checked after the loop.
        Answer({mrYes});
        if (round == 0) editor->FileOpen();
        if (round == 1) editor->FileNew();
        if (round == 2) editor->FilesDropped({other});
        EXPECT_EQ(Text(), QStringLiteral("Unsaved work")) << round;
    }
    EXPECT_EQ(openDialogRuns, 0);
    EXPECT_EQ(saveDialogRuns, 3);

    // Yes, then No to overwriting: nothing written, nothing replaced.
    SaveDialogChooses(existing);
    // The answers are taken in order: mrYes to saving the changes, then mrNo to replacing
    // existing.rtf.
    Answer({mrYes, mrNo});
    editor->FileOpen();
    EXPECT_EQ(Text(), QStringLiteral("Unsaved work"));
    EXPECT_EQ(ReadFile(existing), QByteArray("old"));
    EXPECT_EQ(openDialogRuns, 0);

    // Yes and a save that went through: the file holds the text, then the other is opened.
    const QString saved = TempPath(QStringLiteral("saved.rtf"));
    SaveDialogChooses(saved);
    // saved.rtf does not exist yet, so no overwrite question follows and one answer is enough.
    Answer({mrYes});
    editor->FileOpen();
    EXPECT_TRUE(ReadFile(saved).startsWith("{\\rtf"));
    EXPECT_TRUE(ReadFile(saved).contains("Unsaved work"));
    EXPECT_EQ(Text(), QStringLiteral("Other text"));
    EXPECT_EQ(editor->FileName(), other);
    // The caption shows the bare file name, while FileName keeps the whole path.
    EXPECT_EQ(editor->Caption(), QStringLiteral("Rich Text Editor: other.rtf"));
    // Opening a file leaves the text marked modified, as New does.
    EXPECT_TRUE(editor->RichEdit()->Modified());
}

// The extension decides the format, in either case of its letters, for reading and for writing
// alike.
TEST_F(RtfEditorFiles, TextFilesAreReadAndWrittenAsPlainText) {
    const QString path = TempPath(QStringLiteral("notes.txt"));
    // The content starts like RTF on purpose: read by its content instead of its extension, it
    // would not come back as typed here.
    WriteFile(path, "{\\rtf1 not rich}\nsecond line\n");
    ShowEditor();
    OpenDialogChooses(path);
    editor->FileOpen();
    // Text() parts paragraphs with a carriage return, and the line break that ends the file adds
    // no empty paragraph.
    EXPECT_EQ(Text(), QStringLiteral("{\\rtf1 not rich}\rsecond line"));
    const QString out = TempPath(QStringLiteral("out.TXT"));
    SaveDialogChooses(out);
    EXPECT_TRUE(editor->FileSaveAs());
    // Written lines end in CR LF, the last one included, though the file read had bare line feeds.
    EXPECT_EQ(ReadFile(out), QByteArray("{\\rtf1 not rich}\r\nsecond line\r\n"));
    // Saving leaves the modified mark as it was.
    EXPECT_TRUE(editor->RichEdit()->Modified());
}

TEST_F(RtfEditorFiles, ADroppedFileOpensByItsWholePath) {
    // Deeper than the 260 characters a shortened name would keep.
    QString folder = TempPath(QString());
    // Each round adds 37 characters, so the loop ends with a path of at least 300. Many short
    // folders are used because file systems commonly limit the length of a single name.
    while (folder.size() < 300)
        folder += QStringLiteral("/a_rather_long_folder_name_for_a_drop");
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString path = folder + QStringLiteral("/dropped.rtf");
    WriteFile(path, "{\\rtf1\\ansi Dropped\\par}");
    ShowEditor();

    QMimeData data;
    // Two files are dropped and the first one is opened. The second is not created on disk; only
    // its path is in the data.
    data.setUrls({QUrl::fromLocalFile(path), QUrl::fromLocalFile(TempPath("ignored.rtf"))});
    QWidget* window = editor->Widget();
    // The events are sent straight to the window, with the enter event ahead of the drop as in a
    // real drag. Accepting the enter is how a window says that it takes the files.
    QDragEnterEvent enter(QPoint(50, 50), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(window, &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(50, 50), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(window, &drop);
    EXPECT_EQ(editor->FileName(), path);
    EXPECT_EQ(Text(), QStringLiteral("Dropped"));
    // The editor was unchanged before the drop, so no question about saving comes up.
    EXPECT_TRUE(messages.isEmpty());
}

// Two things are checked on one long file: where the caret stands after opening, and how much of
// the text was laid out by then. The layout is watched through its size signal, which reports the
// height reached so far.
TEST_F(RtfEditorFiles, ALongFileOpensWithItsCaretAtTheTopLaidOutOnlyAsFarAsTheWindowShows) {
    QByteArray rtf = "{\\rtf1\\ansi ";
    // The paragraphs are numbered, so the first and the last can be told apart in the checks
    // below.
    for (int i = 0; i < 2000; ++i)
        rtf += "Paragraph " + QByteArray::number(i + 1) + " of a long document.\\par ";
    const QString path = TempPath(QStringLiteral("long.rtf"));
    WriteFile(path, rtf + "}");
    ShowEditor();
    // Moves the caret away from the start, so finding it at 0 later shows that opening put it
    // there. It also marks the text modified, which is why a No is queued next.
    Type(QStringLiteral("Typed before"));
    Answer({mrNo});
    OpenDialogChooses(path);
    auto* view = static_cast<QTextEdit*>(editor->RichEdit()->Widget());
    // The height of the text laid out while the file opened and the window painted.
    qreal laidOut = 0;
    // Keeps the largest height reported, since the size may change several times while the file
    // loads.
    const QMetaObject::Connection watch = QObject::connect(
        view->document()->documentLayout(), &QAbstractTextDocumentLayout::documentSizeChanged, view,
        [&laidOut](const QSizeF& size) { laidOut = std::max(laidOut, size.height()); });
    editor->FileOpen();
    // repaint draws at once and not in a later event, so the layout that showing the first lines
    // needs is still counted.
    view->viewport()->repaint();
    // Has to come before the caret goes to the end, because that lays out the rest and would push
    // the height up to the whole.
    QObject::disconnect(watch);

    // The window's caret and the edit's selection agree: at the top, where the text starts.
    EXPECT_EQ(view->textCursor().position(), 0);
    EXPECT_EQ(editor->RichEdit()->Edit()->SelStart(), 0);
    EXPECT_TRUE(Text().startsWith(QStringLiteral("Paragraph 1 of")));

    // The rest is laid out when asked for: the end is reached and typed at.
    view->moveCursor(QTextCursor::End);
    // The typed mark lands directly behind the last full stop, so the closing \par left no empty
    // paragraph after it.
    QTest::keyClicks(view, QStringLiteral("!"));
    EXPECT_TRUE(Text().endsWith(QStringLiteral("Paragraph 2000 of a long document.!")));
    // Laying out all 2,000 paragraphs to show the first few made a long file slow to open.
    const qreal whole = view->document()->documentLayout()->documentSize().height();
    // Had the whole text been laid out on opening, both heights would be equal and the check would
    // fail; a quarter leaves ample room for the few lines shown.
    EXPECT_LT(laidOut, whole / 4) << "of " << whole;
}

// Two kinds of failure: a path the dialog turns down with a message, and one it accepts but that
// cannot be read, where FileOpen throws.
TEST_F(RtfEditorFiles, AFileThatCannotBeReadFailsAndChangesNothing) {
    ShowEditor();
    Type(QStringLiteral("Still here"));
    // With the mark cleared FileOpen does not ask about saving, so the single message counted
    // below is the dialog's.
    editor->RichEdit()->SetModified(false);
    // A missing file the open dialog refuses, saying so; a folder it takes fails to read.
    OpenDialogChooses(TempPath(QStringLiteral("missing.rtf")));
    editor->FileOpen();
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].contains(QLatin1String("The file does not exist.")))
        << messages[0].toStdString();
    ASSERT_TRUE(QDir(TempPath(QString())).mkpath(QStringLiteral("folder.rtf")));
    OpenDialogChooses(TempPath(QStringLiteral("folder.rtf")));
    EXPECT_ANY_THROW(editor->FileOpen());
    // After the throw the text, the file name and the plain-text flag must all be as before, so
    // none of them may change until the file has been read.
    EXPECT_EQ(Text(), QStringLiteral("Still here"));
    EXPECT_EQ(editor->FileName(), QStringLiteral("Untitled"));
    EXPECT_FALSE(editor->RichEdit()->PlainText());
}

using RtfEditorClose = RtfEditorTest;

TEST_F(RtfEditorClose, OnlyYesToSaveChangesClosesWithOk) {
    // Each row gives whether the text is modified, the answer queued, whether the window may close
    // and the result it closes with. In the first row the answer goes unused, since unchanged text
    // raises no question, and the result is still mrCancel: with nothing to put back, closing
    // counts as a cancel.
    const struct {
        bool modify;
        int answer;
        bool closes;
        TModalResult result;
    } cases[] = {{false, mrYes, true, mrCancel},
                 {true, mrYes, true, mrOk},
                 {true, mrNo, true, mrCancel},
                 {true, mrCancel, false, mrNone}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        ShowEditor();
        editor->RichEdit()->SetModified(c.modify);
        // Starting from mrOk, the mrCancel and mrNone expected in three of the rows can only come
        // from CloseQuery itself.
        editor->SetModalResult(mrOk);
        messages.clear();
        // Answer replaces the whole queue, so the unused answer of the first row does not reach
        // the second.
        Answer({c.answer});
        EXPECT_EQ(editor->CloseQuery(), c.closes);
        EXPECT_EQ(editor->ModalResult(), c.result);
        EXPECT_EQ(messages.size(), c.modify ? 1 : 0);
        if (c.modify) {
            EXPECT_EQ(messages.value(0), QStringLiteral("Save changes?"));
        }
    }
}

// The editor is opened in two ways, through the controller and through the object inspector, and
// driven from inside its modal loop. The text returns to the component only after Yes, but the
// mail-merge setting does so after either answer.
TEST_F(RtfEditorClose, TheControllerAndTheInspectorPutTheTextBackOnlyOnOk) {
    auto* richText = NewObject<TppRichText>(form.get());
    richText->SetRichText(QStringLiteral("{\\rtf1\\ansi Before\\par}"));
    // Both ways open an editor of their own. The fixture's must go first, so that the search
    // through the screen's forms finds just the new one; the null pointer keeps TearDown from
    // freeing it twice.
    editor->Free();
    editor = nullptr;
    for (const int answer : {mrNo, mrYes}) {
        SCOPED_TRACE(answer);
        bool acted = false;
        // Editing blocks until the window closes, so the work inside it is done by a timer that
        // the modal loop keeps running.
        QTimer timer;
        timer.setInterval(5);
        QObject::connect(&timer, &QTimer::timeout, [&] {
            QWidget* modal = QApplication::activeModalWidget();
            // The timer goes on ticking, so ticks before the window is up, and those after the
            // work has begun, do nothing.
            if (!modal || acted) return;
            acted = true;
            TppRTFEditor* open = nullptr;
            for (int i = 0; i < Screen()->FormCount(); ++i)
                if (auto* e = dynamic_cast<TppRTFEditor*>(Screen()->Forms(i))) open = e;
            ASSERT_NE(open, nullptr);
            EXPECT_EQ(open->RichEdit()->Edit()->Text(), QStringLiteral("Before"));
            open->RichEdit()->SelectAll();
            open->RichEdit()->SetSelText(QStringLiteral("After"));
            open->MailMergeCheck()->SetChecked(true);
            // Queued before Close, which asks its question before it returns.
            Answer({answer});
            open->Close();
        });
        timer.start();
        // No goes through the controller, whose false result says that nothing was put back; Yes
        // goes through the inspector.
        if (answer == mrNo) {
            EXPECT_FALSE(TppRTFEditorController::Edit(richText));
        } else {
            // The object inspector's RichText row opens the same editor.
            const TPropInfo* prop = richText->ClassType()->FindProperty(QStringLiteral("RichText"));
            ASSERT_NE(prop, nullptr);
            std::unique_ptr<TppInspectorItem> item(ppCreateInspectorItem(richText, richText, prop));
            // The flag marks a row that has an edit button, which is the way into the editor from
            // the inspector.
            ASSERT_TRUE(item->HasFlag(iifEditButton));
            item->Edit();
        }
        // A failed ASSERT in the timer's handler leaves only the handler, so the test checks for
        // itself that the work was begun.
        EXPECT_TRUE(acted);
        // Expected in both rounds: the box ticked in the editor takes effect even when the text is
        // turned down.
        EXPECT_TRUE(richText->MailMerge());
        // Trimmed, so that a paragraph end behind the text makes no difference.
        EXPECT_EQ(richText->PlainText().trimmed(),
                  answer == mrYes ? QStringLiteral("After") : QStringLiteral("Before"));
        // Switched off again, so that the second round has to set it anew.
        richText->SetMailMerge(false);
    }
}

using RtfEditorToolbar = RtfEditorTest;

// Works in both directions: clicks on the toolbar format the selection, and moving the caret makes
// the buttons and boxes show the format found there.
TEST_F(RtfEditorToolbar, FollowsTheSelectionAndFormatsIt) {
    ShowEditor();
    Type(QStringLiteral("Trust receipt"));
    TRichEditControl* edit = editor->RichEdit();
    edit->SelectAll();
    editor->Button(QStringLiteral("BoldButton"))->Click();
    editor->Button(QStringLiteral("CenterAlign"))->Click();
    editor->Button(QStringLiteral("BulletsButton"))->Click();
    EXPECT_TRUE(edit->SelAttributes()->Style().Contains(fsBold));
    EXPECT_EQ(edit->Paragraph()->Alignment(), taCenter);
    EXPECT_EQ(edit->Paragraph()->Numbering(), nsBullet);

    // Leaves a bare caret inside the formatted text, so the buttons have to take their state from
    // the caret's place and not from a selection.
    edit->SetSelStart(3);
    EXPECT_TRUE(editor->Button(QStringLiteral("BoldButton"))->Down());
    EXPECT_FALSE(editor->Button(QStringLiteral("ItalicButton"))->Down());
    EXPECT_TRUE(editor->Button(QStringLiteral("CenterAlign"))->Down());
    EXPECT_FALSE(editor->Button(QStringLiteral("LeftAlign"))->Down());
    EXPECT_TRUE(editor->Button(QStringLiteral("BulletsButton"))->Down());
    EXPECT_EQ(editor->FontSize()->Text(), QStringLiteral("12"));
    // The edit's Arial by its own name, though another family stands in for it here.
    EXPECT_EQ(editor->FontComboBox()->Text(), QStringLiteral("Arial"));
    // Nothing selected: no cut or copy.
    EXPECT_FALSE(editor->Button(QStringLiteral("CutButton"))->Enabled());
    EXPECT_FALSE(editor->MenuItem(QStringLiteral("EditCopyItem"))->Enabled());
    edit->SetSelLength(2);
    // Called directly, so that the buttons and the status bar are up to date for the checks that
    // follow.
    editor->SelectionChange();
    EXPECT_TRUE(editor->Button(QStringLiteral("CopyButton"))->Enabled());
    // The status bar counts from 1: the selection starts at offset 3 in the first line, which
    // gives row 1, column 4.
    EXPECT_EQ(editor->StatusBar()->Panels().Items(0).Text, QStringLiteral("Row:   1   Col:   4"));
    EXPECT_EQ(editor->StatusBar()->Panels().Items(1).Text, QStringLiteral("Modified"));
    // Choosing a font in the box sets it on the selection and keeps the bold.
    edit->SelectAll();
    TppFontComboBox* fonts = editor->FontComboBox();
    const int serif = fonts->Items()->IndexOf(QStringLiteral("Liberation Serif"));
    // Stops here if the font is not in the list, since an index of -1 could not be chosen below.
    ASSERT_GE(serif, 0);
    fonts->WidgetActivated(serif);
    EXPECT_EQ(edit->SelAttributes()->Name(), QStringLiteral("Liberation Serif"));
    EXPECT_TRUE(edit->SelAttributes()->Style().Contains(fsBold));
}

TEST_F(RtfEditorToolbar, ADraggedRulerMarkerSetsTheIndent) {
    ShowEditor();
    Type(QStringLiteral("Indented"));
    TppRulerMarker* left = editor->LeftIndentMarker();
    // Grabbed in its middle, moved 48 pixels (36 points) right.
    left->MouseDown(mbLeft, {}, 4, 4);
    left->MouseMove({}, 4 + 48, 4);
    // Coordinates are relative to the marker, which has moved along with the pointer, so the
    // release is at 4 again and not at 52.
    left->MouseUp(mbLeft, {}, 4, 4);
    EXPECT_EQ(editor->RichEdit()->Paragraph()->LeftIndent(), 36);
    // With no indent the marker stands at 2, not at 0, so after 48 pixels it stands at 50.
    EXPECT_EQ(left->Left(), 2 + 48);
    TppRulerMarker* right = editor->RightIndentMarker();
    const int before = right->Left();
    right->MouseDown(mbLeft, {}, 4, 4);
    // Moved left, the right marker makes the right indent larger: 24 pixels at 96 to the inch are
    // 24 * 72 / 96 = 18 points.
    right->MouseMove({}, 4 - 24, 4);
    right->MouseUp(mbLeft, {}, 4, 4);
    EXPECT_EQ(editor->RichEdit()->Paragraph()->RightIndent(), 18);
    EXPECT_EQ(right->Left(), before - 24);
}

// Dragged past either end of the ruler, a marker stops there, whole, and gives the indent of
// that place: it can be grabbed again and brought back.
TEST_F(RtfEditorToolbar, ADraggedMarkerStaysOnTheRuler) {
    ShowEditor();
    Type(QStringLiteral("Indented"));
    // The largest Left at which the whole marker still fits on the ruler.
    const int end = editor->Ruler()->ClientRect().Right - kRulerMarkerWidth;
    ASSERT_GT(end, 300);
    TParaAttributes* paragraph = editor->RichEdit()->Paragraph();
    // Left is read before the button is released, because the release sets the indent and the
    // marker may then be placed anew from it, a pixel off after rounding.
    const auto drag = [](TppRulerMarker* marker, int by) {
        marker->MouseDown(mbLeft, {}, 4, 4);
        marker->MouseMove({}, 4 + by, 4);
        const int left = marker->Left();
        marker->MouseUp(mbLeft, {}, 4 + by, 4);
        return left;
    };
    TppRulerMarker* left = editor->LeftIndentMarker();
    // 5000 pixels is far more than the ruler is expected to hold, so the marker must stop at the
    // end.
    EXPECT_EQ(drag(left, 5000), end);
    EXPECT_EQ(left->Left(), end);
    // The expected indent comes from the editor's own rule for the place reached, since it depends
    // on how wide the ruler turns out to be.
    EXPECT_EQ(paragraph->LeftIndent(), ppLeftIndentFromMarker(end, 4, 0));
    // Starts from where the last drag ended, which also shows that a marker stopped at the end can
    // still be grabbed.
    EXPECT_EQ(drag(left, -5000), 0);
    EXPECT_EQ(left->Left(), 0);
    EXPECT_EQ(paragraph->LeftIndent(), ppLeftIndentFromMarker(0, 4, 0));
    // Placed again from the indent it gave, the right marker may move by the pixel that
    // points round away.
    TppRulerMarker* right = editor->RightIndentMarker();
    EXPECT_EQ(drag(right, 5000), end);
    EXPECT_NEAR(right->Left(), end, 1);
    EXPECT_EQ(drag(right, -5000), 0);
    EXPECT_NEAR(right->Left(), 0, 1);
    const int width = editor->Ruler()->ClientRect().Right;
    EXPECT_EQ(paragraph->RightIndent(), ppRightIndentFromMarker(0, 4, width));
    // A paragraph whose indents reach past the ruler shows its markers at the ends.
    paragraph->SetRightIndent(-2000);
    paragraph->SetLeftIndent(2000);
    // The indents were set on the paragraph and not by dragging, so the markers are placed again
    // by this call.
    editor->SelectionChange();
    EXPECT_EQ(left->Left(), end);
    EXPECT_EQ(right->Left(), end);
}

// Shown modally as the popup menu and the inspector show it, the editor stands its right
// indent marker at the end of the ruler as laid out on the screen, before any resizing.
TEST_F(RtfEditorToolbar, TheRightMarkerStandsAtTheRulersEndOnTheFirstShow) {
    auto* richText = NewObject<TppRichText>(form.get());
    richText->SetRichText(QStringLiteral("{\\rtf1\\ansi Receipt\\par}"));
    // The controller opens its own editor, and the search below must not come upon the fixture's.
    editor->Free();
    editor = nullptr;
    bool looked = false;
    // Runs while Edit is blocked in the modal loop, so it sees the window as first shown.
    ModalDriver driver([&](QWidget*) {
        TppRTFEditor* open = nullptr;
        for (int i = 0; i < Screen()->FormCount(); ++i)
            if (auto* e = dynamic_cast<TppRTFEditor*>(Screen()->Forms(i))) open = e;
        ASSERT_NE(open, nullptr);
        looked = true;
        QWidget* ruler = open->Ruler()->Widget();
        ASSERT_GT(ruler->width(), 300);
        // The control's idea of its width has to match the widget's real one; a width kept from
        // before the layout would put the marker in the wrong place.
        EXPECT_EQ(open->Ruler()->ClientRect().Right, ruler->width());
        // No right indent: 6 points (8 pixels) and 6 pixels in from the ruler's end.
        EXPECT_EQ(open->RightIndentMarker()->Left(), ruler->width() - 8 - 6);
        EXPECT_EQ(open->FirstIndentMarker()->Left(), 2);
        // Edit gives false whether or not the question comes, as an unasked close and a No both
        // end in mrCancel.
        Answer({mrNo});
        open->Close();
    });
    EXPECT_FALSE(TppRTFEditorController::Edit(richText));
    // Shows that the checks in the callback were reached, since a failed ASSERT there would leave
    // only the callback.
    EXPECT_TRUE(looked);
}

using RtfEditorMailMerge = RtfEditorTest;

TEST_F(RtfEditorMailMerge, IsBuiltOnceWhateverTheActivations) {
    // Taken before the first showing, which widens the window by 200 for the mail-merge pane.
    const int width = editor->ClientWidth();
    ShowEditor();
    TppDataExplorer* explorer = editor->Explorer();
    ASSERT_NE(explorer, nullptr);
    // Together with ShowEditor this makes three activations. Were the pane built at each of them,
    // the width would have grown by 600 and not by 200.
    editor->Activate();
    editor->Activate();
    EXPECT_EQ(editor->ClientWidth(), width + 200);
    EXPECT_EQ(editor->Explorer(), explorer);
    EXPECT_TRUE(editor->MailMergePane()->Visible());
}

TEST_F(RtfEditorMailMerge, AddFieldInsertsTheTagOfTheSelectedFieldAtTheCaret) {
    // Set before the editor is shown, so the check box has to take its state from it.
    editor->MailMerge = true;
    ShowEditor();
    EXPECT_TRUE(editor->MailMergeCheck()->Checked());
    Type(QStringLiteral("Paid: "));
    ASSERT_NE(SelectField(customers, "Amount"), nullptr);
    EXPECT_TRUE(editor->AddFieldButton()->Enabled());
    EXPECT_GT(editor->DisplayFormatList()->Items()->Count(), 0);
    editor->DisplayFormatEdit()->SetText(QStringLiteral("#,0.00"));
    editor->AddFieldButton()->Click();
    // plCustomers is the report's own pipeline, so the tag does not name it. The plOrders field
    // below needs the datapipeline attribute, and with an empty format box its tag has no
    // displayformat.
    EXPECT_EQ(Text(), QStringLiteral("Paid: <dbtext displayformat='#,0.00'>Amount</dbtext>"));

    ASSERT_NE(SelectField(orders, "Item"), nullptr);
    editor->DisplayFormatEdit()->SetText(QString());
    Type(QStringLiteral(" for "));
    // Inserts the field remembered from the last selection without going through the button.
    editor->InsertRememberedField();
    EXPECT_TRUE(
        Text().endsWith(QStringLiteral(" for <dbtext datapipeline='plOrders'>Item</dbtext>")))
        << Text().toStdString();
}

// An entry of the list may have a part in front of the format, divided from it by character 1;
// only what follows belongs in the box.
TEST_F(RtfEditorMailMerge, APickedDisplayFormatGoesIntoTheFormatBox) {
    editor->MailMerge = true;
    ShowEditor();
    ASSERT_NE(SelectField(customers, "Amount"), nullptr);
    TListBox* formats = editor->DisplayFormatList();
    ASSERT_GT(formats->Items()->Count(), 0);
    const QString item = formats->Items()->Get(0);
    formats->SetItemIndex(0);
    // Setting the index only selects the row; the click is what carries the format over.
    formats->Click();
    // An entry without the dividing character is expected whole: indexOf gives -1, and -1 + 1
    // takes the text from 0.
    EXPECT_EQ(editor->DisplayFormatEdit()->Text(), item.mid(item.indexOf(QChar(1)) + 1));
}

TEST_F(RtfEditorMailMerge, RefusesAQuotedFormatOrAnAngledAliasWithAMessage) {
    editor->MailMerge = true;
    ShowEditor();
    Type(QStringLiteral("Total "));
    SelectField(customers, "Amount");
    // The tag puts the format between single quotes, so a quote inside it would end the attribute
    // too early.
    editor->DisplayFormatEdit()->SetText(QStringLiteral("#,##0.00 'USD'"));
    editor->AddFieldButton()->Click();
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].contains(QStringLiteral("single quote")));
    EXPECT_EQ(Text(), QStringLiteral("Total "));

    // The alias is the text between the tags, where an angle bracket would read as the start of
    // another tag.
    SelectField(customers, "Less<More");
    editor->DisplayFormatEdit()->SetText(QString());
    editor->AddFieldButton()->Click();
    // The messages add up over the test, so the second refusal makes two.
    ASSERT_EQ(messages.size(), 2);
    EXPECT_TRUE(messages[1].contains(QStringLiteral("Less<More")));
    EXPECT_EQ(Text(), QStringLiteral("Total "));
}

TEST_F(RtfEditorMailMerge, AGraphicFieldCannotBeAdded) {
    editor->MailMerge = true;
    ShowEditor();
    SelectField(customers, "Photo");
    EXPECT_FALSE(editor->AddFieldButton()->Enabled());
    // Goes around the disabled button: the call itself must insert nothing for a graphic field as
    // well.
    editor->InsertRememberedField();
    EXPECT_EQ(Text(), QString());
}

// With mail merge off the list is greyed: the field it selects by itself when it is filled
// is no choice, so the format list stays empty and no field is remembered. Ticked, the field
// it shows selected is the one chosen.
TEST_F(RtfEditorMailMerge, OffChoosesNoFieldUntilTicked) {
    ShowEditor();
    TppReportListView* list = editor->Explorer()->ListView();
    ASSERT_NE(list->Selected(), nullptr);
    EXPECT_EQ(editor->DisplayFormatList()->Items()->Count(), 0);
    EXPECT_EQ(editor->RememberedField(), nullptr);
    EXPECT_FALSE(editor->AddFieldButton()->Enabled());
    // Another pipeline fills the list again, which selects a row by itself once more, and that
    // still must not count as a choice.
    editor->Explorer()->TreeView()->SelectObject(orders);
    ASSERT_NE(list->Selected(), nullptr);
    EXPECT_EQ(editor->DisplayFormatList()->Items()->Count(), 0);
    EXPECT_EQ(editor->RememberedField(), nullptr);

    editor->MailMergeCheck()->SetChecked(true);
    ASSERT_NE(list->Selected(), nullptr);
    // Ticking the box takes up the row already selected, with no new click in the list: the
    // remembered field is the very object that row carries.
    EXPECT_EQ(editor->RememberedField(), list->Selected()->Data());
    EXPECT_GT(editor->DisplayFormatList()->Items()->Count(), 0);
    EXPECT_TRUE(editor->AddFieldButton()->Enabled());
    editor->AddFieldButton()->Click();
    // The field comes from plOrders, chosen in the tree while mail merge was still off, so the tag
    // names that pipeline.
    EXPECT_EQ(Text(), QStringLiteral("<dbtext datapipeline='plOrders'>Item</dbtext>"));
}

// The list's rows are drawn by the editor: black with mail merge on, the grey-text colour
// with it off, as the format edit's text.
TEST_F(RtfEditorMailMerge, SwitchedOffDrawsTheFormatsInGreyText) {
    editor->MailMerge = true;
    ShowEditor();
    ASSERT_NE(SelectField(customers, "Amount"), nullptr);
    TListBox* formats = editor->DisplayFormatList();
    ASSERT_GT(formats->Items()->Count(), 0);
    // The box needs some text, or there would be nothing dark in it to measure.
    editor->DisplayFormatEdit()->SetText(QStringLiteral("#,0.00"));
    QWidget* edit = editor->DisplayFormatEdit()->Widget();
    // Smoothed letters need not contain a fully black pixel, so anything below 80 counts as black
    // text.
    EXPECT_LT(DarkestInside(formats->Widget()), 80);
    EXPECT_LT(DarkestInside(edit), 80);
    editor->MailMergeCheck()->SetChecked(false);
    const int grey = qGray(ColorToQColor(clGrayText).rgb());
    // The grey comes from the current colours. It has to lie well above the limit of 80, or the
    // checks could not tell the two states apart.
    ASSERT_GT(grey, 100);
    // Allows for small differences in drawing: with a grey of 128, no pixel may be darker than
    // 120.
    EXPECT_GE(DarkestInside(formats->Widget()), grey - 8);
    EXPECT_GE(DarkestInside(edit), grey - 8);
}

TEST_F(RtfEditorMailMerge, SwitchedOffGreysThePane) {
    editor->MailMerge = true;
    ShowEditor();
    SelectField(customers, "Amount");
    EXPECT_TRUE(editor->AddFieldButton()->Enabled());
    editor->MailMergeCheck()->SetChecked(false);
    // The check box writes its state back to the editor's own setting.
    EXPECT_FALSE(editor->MailMerge);
    EXPECT_FALSE(editor->AddFieldButton()->Enabled());
    // The list filled again for another pipeline selects its first field by itself.
    editor->Explorer()->TreeView()->SelectObject(orders);
    // The row selected by that refill must not turn the button on again.
    EXPECT_FALSE(editor->AddFieldButton()->Enabled());
    EXPECT_FALSE(editor->Explorer()->ListView()->Enabled());
    EXPECT_FALSE(editor->DisplayFormatEdit()->Enabled());
    EXPECT_FALSE(editor->Explorer()->ListView()->ShowColumnHeaders());
}

} // namespace

namespace {

using RtfEditorKeys = RtfEditorTest;

// The menu's short cuts win over the text's own use of the keys.
TEST_F(RtfEditorKeys, MenuShortCutsRunTheirCommandsFromTheText) {
    ShowEditor();
    QWidget* text = editor->RichEdit()->Widget();
    QApplication::setActiveWindow(editor->Widget());
    text->setFocus();
    // Giving the focus may take effect only once events have run, and keys pressed before that
    // could miss the text.
    ASSERT_TRUE(SpinUntil([&] { return QApplication::focusWidget() == text; }));
    QTest::keyClicks(text, QStringLiteral("Draft"));
    Answer({mrCancel});
    // The shortcut has to run New, whose question is cancelled, so the draft remains and no letter
    // is added.
    QTest::keyClick(text, Qt::Key_N, Qt::ControlModifier);
    EXPECT_EQ(messages, QStringList{QStringLiteral("Save changes to Untitled ?")});
    EXPECT_EQ(Text(), QStringLiteral("Draft"));
    Answer({mrCancel});
    // This one closes the window, hence the closing question without a file name. Cancel keeps the
    // editor open with its text.
    QTest::keyClick(text, Qt::Key_X, Qt::AltModifier);
    EXPECT_EQ(messages.size(), 2);
    // value gives an empty string when there is no second message, so a miss is reported as a
    // failed check and not as an index out of range.
    EXPECT_EQ(messages.value(1), QStringLiteral("Save changes?"));
    EXPECT_EQ(Text(), QStringLiteral("Draft"));
}

} // namespace

namespace {

using RtfEditorClipboard = RtfEditorTest;

// A program that offers RTF alone: Paste turns on, and pastes it as rich text.
TEST_F(RtfEditorClipboard, RtfOfferedAloneIsPastedAsRichText) {
    QClipboard* clipboard = QGuiApplication::clipboard();
    // The clipboard outlives a single test, so it is emptied to begin from a known state.
    clipboard->clear();
    ShowEditor();
    TToolButton* paste = editor->Button(QStringLiteral("PasteButton"));
    // Paste follows the clipboard's change notice, which may come through the event loop, so the
    // test runs events until the button has changed.
    ASSERT_TRUE(SpinUntil([&] { return !paste->Enabled(); }));
    // The clipboard takes ownership of the data, so it is not deleted here.
    auto* data = new QMimeData;
    data->setData(QStringLiteral("text/rtf"),
                  R"({\rtf1{\fonttbl{\f0 Arial;}}\f0 Received \b with thanks\b0\par})");
    clipboard->setMimeData(data);
    ASSERT_TRUE(SpinUntil([&] { return paste->Enabled(); }));
    EXPECT_TRUE(editor->MenuItem(QStringLiteral("EditPasteItem"))->Enabled());
    editor->EditPaste();
    EXPECT_EQ(Text(), QStringLiteral("Received with thanks"));
    // "Received " takes up 9 characters, so 12 is inside the bold "with", while 3 below is inside
    // the plain "Received".
    editor->RichEdit()->SetSelStart(12);
    EXPECT_TRUE(editor->Button(QStringLiteral("BoldButton"))->Down());
    editor->RichEdit()->SetSelStart(3);
    EXPECT_FALSE(editor->Button(QStringLiteral("BoldButton"))->Down());
    EXPECT_EQ(editor->StatusBar()->Panels().Items(1).Text, QStringLiteral("Modified"));
    // Leaves nothing on the clipboard for the tests that follow.
    clipboard->clear();
}

TEST_F(RtfEditorClipboard, PasteFollowsWhatTheClipboardHoldsAndPastesIt) {
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->clear();
    ShowEditor();
    ASSERT_TRUE(
        SpinUntil([&] { return !editor->Button(QStringLiteral("PasteButton"))->Enabled(); }));
    Type(QStringLiteral("Copied words"));
    editor->RichEdit()->SelectAll();
    editor->EditCopy();
    // After the editor's own copy Paste is on at once, with no waiting for events.
    EXPECT_TRUE(editor->Button(QStringLiteral("PasteButton"))->Enabled());
    EXPECT_TRUE(editor->MenuItem(QStringLiteral("EditPasteItem"))->Enabled());
    // Puts the caret at the end and drops the selection; otherwise the paste would replace the
    // selected words and the text would hold them only once.
    editor->RichEdit()->SetSelStart(editor->RichEdit()->Edit()->GetTextLen());
    editor->EditPaste();
    EXPECT_EQ(Text(), QStringLiteral("Copied wordsCopied words"));
    // Another program empties the clipboard: the change notice turns Paste off.
    clipboard->clear();
    EXPECT_TRUE(
        SpinUntil([&] { return !editor->Button(QStringLiteral("PasteButton"))->Enabled(); }));
    // Checked without another wait, as the menu item has to change together with the button.
    EXPECT_FALSE(editor->MenuItem(QStringLiteral("EditPasteItem"))->Enabled());
}

} // namespace
