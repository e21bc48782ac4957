/*
 * Runs an Edit command on the text editor that a widget is or contains. LineOf finds the QLineEdit
 * of the single-line controls; failing that, RunTextCommand tries the two multi-line widgets, and
 * each kind goes through the same RunOn template.
 */
#include "platform/ui/texteditors.h"

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <QTextEdit>

namespace {

// An editable combo box and a spin box keep the focus themselves and type into a line of
// their own.
QLineEdit* LineOf(QWidget* widget) {
    if (auto* line = qobject_cast<QLineEdit*>(widget)) return line;
    if (auto* combo = qobject_cast<QComboBox*>(widget))
        return combo->isEditable() ? combo->lineEdit() : nullptr;
    // QAbstractSpinBox keeps its lineEdit() protected, so the line is looked up among the direct
    // children.
    if (qobject_cast<QAbstractSpinBox*>(widget))
        return widget->findChild<QLineEdit*>(QString(), Qt::FindDirectChildrenOnly);
    return nullptr;
}

void DeleteSelected(QLineEdit* line) {
    // With nothing selected, del() would delete the character after the cursor.
    if (line->hasSelectedText()) line->del();
}

template <class Text> void DeleteSelected(Text* text) {
    // textCursor() returns a copy, so the changed cursor has to be set back.
    QTextCursor cursor = text->textCursor();
    cursor.removeSelectedText();
    text->setTextCursor(cursor);
}

// QLineEdit's cut, paste and del change a read-only text too: only its keys refuse.
template <class Text> void RunOn(Text* text, TTextCommand command) {
    const bool editable = !text->isReadOnly();
    switch (command) {
    case TTextCommand::Cut:
        if (editable) text->cut();
        break;
    case TTextCommand::Copy:
        text->copy();
        break;
    case TTextCommand::Paste:
        if (editable) text->paste();
        break;
    case TTextCommand::Delete:
        if (editable) DeleteSelected(text);
        break;
    case TTextCommand::SelectAll:
        text->selectAll();
        break;
    }
}

} // namespace

bool IsTextEditor(QWidget* widget) {
    return LineOf(widget) || qobject_cast<QTextEdit*>(widget) ||
           qobject_cast<QPlainTextEdit*>(widget);
}

// True means that the widget is a text editor, even when its read-only text ignored the command.
bool RunTextCommand(QWidget* widget, TTextCommand command) {
    if (QLineEdit* line = LineOf(widget)) {
        RunOn(line, command);
        return true;
    }
    if (auto* text = qobject_cast<QTextEdit*>(widget)) {
        RunOn(text, command);
        return true;
    }
    if (auto* plain = qobject_cast<QPlainTextEdit*>(widget)) {
        RunOn(plain, command);
        return true;
    }
    return false;
}
