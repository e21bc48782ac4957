// The Edit commands on the focused text, alike for every kind of editor: a read-only text is
// only selected and copied, and a control that takes no typed text is no editor.

#include "platform/ui/texteditors.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTextCursor>
#include <QTextEdit>
#include <QTreeView>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>

namespace {

// Reads the text through the interface of each kind of editor, so that one test body serves them
// all. An unknown widget gives a marker text, which shows up in the failure message.
QString TextIn(QWidget* w) {
    if (auto* line = qobject_cast<QLineEdit*>(w)) return line->text();
    if (auto* combo = qobject_cast<QComboBox*>(w)) return combo->currentText();
    if (auto* spin = qobject_cast<QAbstractSpinBox*>(w)) return spin->text();
    if (auto* text = qobject_cast<QTextEdit*>(w)) return text->toPlainText();
    if (auto* plain = qobject_cast<QPlainTextEdit*>(w)) return plain->toPlainText();
    return QStringLiteral("<no text>");
}

// The multi-line editors keep their selection in a text cursor. The others have it in a QLineEdit,
// which is either the widget itself or, for a combo box or spin box, a child found inside it.
QString SelectedIn(QWidget* w) {
    if (auto* text = qobject_cast<QTextEdit*>(w)) return text->textCursor().selectedText();
    if (auto* plain = qobject_cast<QPlainTextEdit*>(w)) return plain->textCursor().selectedText();
    auto* line = qobject_cast<QLineEdit*>(w);
    if (!line) line = w->findChild<QLineEdit*>();
    return line ? line->selectedText() : QStringLiteral("<no line>");
}

struct TextEditorCase {
    const char* Name;
    // Returns a new widget without a parent, so the caller has to delete it.
    std::function<QWidget*()> Make; // with the text "12" in it
    // Chooses the expected results: a read-only editor must keep its text through Delete, Paste
    // and Cut.
    bool ReadOnly;
};

// GoogleTest finds this by its name and argument type and prints the case's name in place of its
// raw bytes.
void PrintTo(const TextEditorCase& c, std::ostream* os) {
    *os << c.Name;
}

class TextCommands : public ::testing::TestWithParam<TextEditorCase> {};

// The steps build on each other: Delete needs the selection made by SelectAll, Paste goes into the
// text that Delete left, and Cut takes what Paste put there. Moving one changes what the later
// ones must expect.
TEST_P(TextCommands, ActOnTheEditorsTextAsItsKeysDo) {
    const TextEditorCase& c = GetParam();
    std::unique_ptr<QWidget> editor(c.Make());
    QClipboard* clipboard = QApplication::clipboard();
    ASSERT_TRUE(IsTextEditor(editor.get()));
    ASSERT_EQ(TextIn(editor.get()), QStringLiteral("12"));

    EXPECT_TRUE(RunTextCommand(editor.get(), TTextCommand::SelectAll));
    EXPECT_EQ(SelectedIn(editor.get()), QStringLiteral("12"));
    // The clipboard is shared by the whole application, so a known text is put there first;
    // finding "12" afterwards then proves the copy.
    clipboard->setText(QStringLiteral("before"));
    EXPECT_TRUE(RunTextCommand(editor.get(), TTextCommand::Copy));
    EXPECT_EQ(clipboard->text(), QStringLiteral("12"));

    // The command answers true for a read-only editor as well: it went to an editor, even though
    // the text stays.
    EXPECT_TRUE(RunTextCommand(editor.get(), TTextCommand::Delete));
    EXPECT_EQ(TextIn(editor.get()), c.ReadOnly ? QStringLiteral("12") : QString());

    clipboard->setText(QStringLiteral("34"));
    EXPECT_TRUE(RunTextCommand(editor.get(), TTextCommand::Paste));
    // An editable text was emptied above and now holds just "34"; a read-only one still holds
    // "12".
    const QString pasted = c.ReadOnly ? QStringLiteral("12") : QStringLiteral("34");
    EXPECT_EQ(TextIn(editor.get()), pasted);

    clipboard->setText(QStringLiteral("before"));
    // Pasting leaves no selection, so the text has to be selected again before it can be cut.
    RunTextCommand(editor.get(), TTextCommand::SelectAll);
    EXPECT_TRUE(RunTextCommand(editor.get(), TTextCommand::Cut));
    EXPECT_EQ(TextIn(editor.get()), c.ReadOnly ? pasted : QString());
    // From an editable text "34" moves to the clipboard. A read-only one gives nothing away, and
    // "before" is still there.
    EXPECT_EQ(clipboard->text(), c.ReadOnly ? QStringLiteral("before") : pasted);
}

// QTextEdit and QPlainTextEdit have these setters under the same names but not from a common base
// class, hence a template.
template <class Text> QWidget* MultiLine(bool readOnly) {
    auto* text = new Text;
    text->setPlainText(QStringLiteral("12"));
    text->setReadOnly(readOnly);
    return text;
}

QWidget* Line(bool readOnly) {
    auto* line = new QLineEdit(QStringLiteral("12"));
    line->setReadOnly(readOnly);
    return line;
}

// Each case runs the whole test once. Its name becomes part of the test's name, so it must be
// unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Editors, TextCommands,
    ::testing::Values(
        TextEditorCase{"Line", [] { return Line(false); }, false},
        TextEditorCase{"ReadOnlyLine", [] { return Line(true); }, true},
        TextEditorCase{"EditableComboBox",
                       [] {
                           auto* combo = new QComboBox;
                           // Needed before the text is set: only an editable combo box has a line
                           // edit, and setEditText works on that. The list itself stays empty.
                           combo->setEditable(true);
                           combo->setEditText(QStringLiteral("12"));
                           return combo;
                       },
                       false},
        TextEditorCase{"SpinBox",
                       [] {
                           auto* spin = new QSpinBox;
                           // Both 12 and the 34 pasted later lie within the spin box's default
                           // range of 0 to 99.
                           spin->setValue(12);
                           return spin;
                       },
                       false},
        TextEditorCase{"Text", [] { return MultiLine<QTextEdit>(false); }, false},
        TextEditorCase{"ReadOnlyText", [] { return MultiLine<QTextEdit>(true); }, true},
        TextEditorCase{"PlainText", [] { return MultiLine<QPlainTextEdit>(false); }, false}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(TextCommandsElsewhere, AreRefusedByControlsThatTakeNoTypedText) {
    QPushButton button(QStringLiteral("OK"));
    QComboBox list;
    // The box shows "12" and yet is no editor, since it was not made editable; having a text is
    // not enough.
    list.addItem(QStringLiteral("12"));
    QTreeView tree;
    // The casts give the list a single element type. The null pointer stands for no focused widget
    // and has to be refused like the others.
    for (QWidget* w : {static_cast<QWidget*>(&button), static_cast<QWidget*>(&list),
                       static_cast<QWidget*>(&tree), static_cast<QWidget*>(nullptr)}) {
        SCOPED_TRACE(w ? w->metaObject()->className() : "none");
        EXPECT_FALSE(IsTextEditor(w));
        EXPECT_FALSE(RunTextCommand(w, TTextCommand::SelectAll));
    }
    EXPECT_EQ(list.currentText(), QStringLiteral("12"));
}

} // namespace
