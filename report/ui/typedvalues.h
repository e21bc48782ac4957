#pragma once
// TppTypedValues: the values a dialog's user types. A watched edit (a line edit or an
// editable combo box) hands its text to its commit when the focus leaves it and on Enter
// (Enter presses OK instead when OK is the default button; OK then takes the value).
// Nothing is taken on the way to Cancel, nor once the dialog is cancelled: a focus change
// that arrives after Escape (a late window activation) would otherwise warn, clear the
// result and leave the dialog open with nothing left to close it. OK takes the focused
// edit's value first and is refused while a refusal stands: one made on the way to OK or
// by OK itself, or refused text still standing in its edit (the focus goes back to it and
// the refusal is said again). Leaving an edit whose text was refused once says nothing again
// until the text changes.

#include <QPointer>
#include <QString>
#include <functional>
#include <map>
#include <vector>

class QPushButton;
class QWidget;
class TppForm;

class TppTypedValues {
public:
    // False when the text was refused (and the commit has said so).
    using TCommit = std::function<bool()>;

    explicit TppTypedValues(TppForm* form) : form_(form) {}

    // The dialog's OK and Cancel buttons, once made.
    void SetButtons(QPushButton* ok, QPushButton* cancel);
    // Once the edit's widget exists.
    void Watch(QWidget* edit, TCommit commit);
    // Takes the edit's value now (as Apply does); false when refused.
    bool Commit(QWidget* edit);
    // For OK: takes the focused edit's value; false while a refusal stands.
    bool TakeForOk();
    // The edit's text was replaced by the dialog (an arrow step): no refusal stands there.
    void Forget(QWidget* edit);
    // The dialog was rejected: nothing stands any more.
    void Reset();

private:
    void Left(QWidget* edit, QWidget* next);
    void Entered(QWidget* edit);
    bool IsWatched(QWidget* edit) const;

    TppForm* form_;
    QPointer<QPushButton> ok_;
    QPointer<QPushButton> cancel_;
    std::vector<std::pair<QPointer<QWidget>, TCommit>> watched_;
    // The refused text of each edit whose last commit was refused.
    std::map<QWidget*, QString> refused_;
    bool refusedForOk_ = false;
    // The edit whose value is being taken now.
    QWidget* committing_ = nullptr;
};
