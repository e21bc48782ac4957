#include "report/ui/typedvalues.h"

#include "report/ui/ppform.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QTimer>
#include <algorithm>
#include <utility>

namespace {

QString TextOf(const QWidget* edit) {
    if (auto* line = qobject_cast<const QLineEdit*>(edit)) return line->text();
    if (auto* combo = qobject_cast<const QComboBox*>(edit)) return combo->currentText();
    return {};
}

} // namespace

void TppTypedValues::SetButtons(QPushButton* ok, QPushButton* cancel) {
    ok_ = ok;
    cancel_ = cancel;
}

void TppTypedValues::Watch(QWidget* edit, TCommit commit) {
    if (!edit) return;
    watched_.emplace_back(edit, std::move(commit));
    form_->SetExitHandler(edit, [this, edit](QWidget*, QWidget* next) { Left(edit, next); });
    QLineEdit* line = qobject_cast<QLineEdit*>(edit);
    if (auto* combo = qobject_cast<QComboBox*>(edit)) line = combo->lineEdit();
    if (line)
        QObject::connect(line, &QLineEdit::returnPressed, edit,
                         form_->Guarded([this, edit] { Entered(edit); }));
}

bool TppTypedValues::IsWatched(QWidget* edit) const {
    return std::any_of(watched_.begin(), watched_.end(),
                       [edit](const auto& w) { return edit && w.first == edit; });
}

void TppTypedValues::Left(QWidget* edit, QWidget* next) {
    if (form_->ModalResult() == mrCancel) return;
    if (next && next == cancel_) return;
    const bool refused = !Commit(edit);
    // Left for OK (or by OK itself): that OK finds the refusal, said already. Only that OK:
    // the warning may have taken the click that moved the focus, and the user's next OK is
    // told again.
    if (!next || next == ok_) refusedForOk_ = refused;
    if (refusedForOk_ && ok_) QTimer::singleShot(0, ok_.data(), [this] { refusedForOk_ = false; });
}

void TppTypedValues::Entered(QWidget* edit) {
    // With OK the default button, Enter pressed it, and OK takes the value.
    if (ok_ && ok_->isDefault() && ok_->isEnabled()) return;
    Commit(edit);
}

bool TppTypedValues::Commit(QWidget* edit) {
    const QString text = TextOf(edit);
    auto refused = refused_.find(edit);
    if (refused != refused_.end() && refused->second == text) return false;
    // The focus may move while the commit says why it refuses (the window comes back as its
    // warning closes): that is the same value, refused once.
    if (committing_ == edit) return false;
    for (auto& [watched, commit] : watched_) {
        if (watched != edit) continue;
        const QScopedValueRollback<QWidget*> busy(committing_, edit);
        if (commit()) {
            refused_.erase(edit);
            return true;
        }
        refused_[edit] = text;
        return false;
    }
    return true;
}

bool TppTypedValues::TakeForOk() {
    bool refused = std::exchange(refusedForOk_, false);
    if (!refused) {
        QWidget* active = form_->ActiveControl();
        if (IsWatched(active)) {
            Left(active, nullptr);
            refused = std::exchange(refusedForOk_, false);
        } else {
            form_->ExitActiveEdit();
        }
    }
    if (refused) return false;
    for (const auto& [edit, commit] : watched_) {
        if (!edit || edit->isHidden() || !edit->isEnabled()) continue;
        auto standing = refused_.find(edit);
        if (standing == refused_.end() || standing->second != TextOf(edit)) continue;
        // Refused when the edit was left; this OK is the user's next step and is told why
        // it goes nowhere.
        form_->SetActiveControl(edit);
        if (commit) commit();
        return false;
    }
    return true;
}

void TppTypedValues::Forget(QWidget* edit) {
    refused_.erase(edit);
}

void TppTypedValues::Reset() {
    refused_.clear();
    refusedForOk_ = false;
}
