#pragma once
// The Edit commands on the text the user is typing, whatever control takes it: a line, a
// multi-line text, an editable combo box or a spin box, on a form or as the in-place editor
// of a tree, list or grid. A window whose Edit menu hands its commands to the focused editor
// goes through these, so that every editor cuts, copies, pastes, deletes and selects alike.

class QWidget;

enum class TTextCommand {
    Cut,
    Copy,
    Paste,
    Delete,
    SelectAll
};

// Whether the user types text into the widget (also when the text is read-only: it is
// still selected and copied).
bool IsTextEditor(QWidget* widget);
// Runs the command on the widget's text, as its own keys do: Delete removes the selected
// text; a read-only text is only selected and copied. False when the widget is no text
// editor.
bool RunTextCommand(QWidget* widget, TTextCommand command);
