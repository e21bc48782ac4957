#include "platform/ui/richeditcontrol.h"

#include "platform/core/lists.h"
#include "platform/graphics/graphics.h"
#include "platform/richtext/richeditattributes.h"
#include "platform/richtext/rtfreader.h"
#include "platform/ui/application.h"

#include <QMimeData>
#include <QScopedValueRollback>
#include <QSignalBlocker>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextEdit>

RL_DEFINE_CLASS(TRichEditControl) {
    b.Property("Font", &TRichEditControl::Font, &TRichEditControl::SetFont);
    b.Property("Lines", &TRichEditControl::Lines, &TRichEditControl::SetLines);
    b.Property("MaxLength", &TRichEditControl::MaxLength, &TRichEditControl::SetMaxLength)
        .Default(0);
    b.Property("PlainText", &TRichEditControl::PlainText, &TRichEditControl::SetPlainText)
        .Default(false);
    b.Property("ReadOnly", &TRichEditControl::ReadOnly, &TRichEditControl::SetReadOnly)
        .Default(false);
    b.Property("ScrollBars", &TRichEditControl::ScrollBars, &TRichEditControl::SetScrollBars)
        .Default(ssBoth);
    b.Property("WantTabs", &TRichEditControl::WantTabs, &TRichEditControl::SetWantTabs)
        .Default(false);
    b.Property("WordWrap", &TRichEditControl::WordWrap, &TRichEditControl::SetWordWrap)
        .Default(true);
    b.Field("OnChange", &TRichEditControl::OnChange);
    b.Field("OnSelectionChange", &TRichEditControl::OnSelectionChange);
}

namespace {

// The types other programs offer RTF as; the first that holds RTF is read.
const QString kRtfTypes[] = {QStringLiteral("text/rtf"), QStringLiteral("application/rtf")};

bool OffersRtf(const QMimeData* source) {
    if (!source) return false;
    for (const QString& type : kRtfTypes)
        if (source->hasFormat(type)) return true;
    return false;
}

QByteArray RtfOf(const QMimeData* source) {
    if (!source) return {};
    for (const QString& type : kRtfTypes)
        if (source->hasFormat(type))
            if (QByteArray data = source->data(type); IsRtf(data)) return data;
    return {};
}

// Takes RTF from the clipboard and from drops through our own reader, before Qt's HTML and
// text: a program may offer RTF alone, and what it offers reads as the rich edit reads its
// files.
class TRtfTextEdit : public QTextEdit {
public:
    using QTextEdit::QTextEdit;

protected:
    bool canInsertFromMimeData(const QMimeData* source) const override {
        return OffersRtf(source) || QTextEdit::canInsertFromMimeData(source);
    }

    void insertFromMimeData(const QMimeData* source) override {
        const QByteArray rtf = isReadOnly() ? QByteArray() : RtfOf(source);
        if (rtf.isEmpty()) {
            QTextEdit::insertFromMimeData(source);
            return;
        }
        QTextDocument pasted;
        ReadRtf(pasted, rtf);
        QTextCursor cursor = textCursor();
        cursor.beginEditBlock();
        cursor.insertFragment(QTextDocumentFragment(&pasted));
        cursor.endEditBlock();
        setTextCursor(cursor);
        ensureCursorVisible();
    }
};

} // namespace

TRichEditControl::TRichEditControl(TComponent* owner)
    : TWinControl(owner), edit_(NewObject<TRichEdit>(nullptr)), font_(NewObject<TFont>()) {
    SetBounds(0, 0, 185, 89);
    // The user can take back what he typed; loading starts the history afresh.
    edit_->Document()->setUndoRedoEnabled(true);
    edit_->OnChange = TNotifyEvent(this, &TRichEditControl::EditChanged);
    edit_->OnSelectionChange = TNotifyEvent(this, &TRichEditControl::EditSelectionChanged);
    edit_->OnTypingFormatChange = TNotifyEvent(this, &TRichEditControl::ShowEditCursor);
    edit_->DefAttributes()->Assign(font_);
    font_->OnChange = TNotifyEvent(this, &TRichEditControl::FontChanged);
}

TRichEditControl::~TRichEditControl() = default;

void TRichEditControl::BeforeDestruction() {
    // The widget shows the edit's document: it goes first.
    inherited::BeforeDestruction();
    edit_->Free();
    edit_ = nullptr;
    font_->Free();
    font_ = nullptr;
}

void TRichEditControl::SetFont(TFont* value) {
    font_->Assign(value);
}

void TRichEditControl::FontChanged(TObject*) {
    edit_->DefAttributes()->Assign(font_);
    UpdateWidgetOptions();
}

void TRichEditControl::SetScrollBars(TScrollStyle value) {
    scrollBars_ = value;
    UpdateWidgetOptions();
}

void TRichEditControl::SetWantTabs(bool value) {
    wantTabs_ = value;
    UpdateWidgetOptions();
}

void TRichEditControl::SetReadOnly(bool value) {
    readOnly_ = value;
    UpdateWidgetOptions();
}

void TRichEditControl::SetWordWrap(bool value) {
    wordWrap_ = value;
    UpdateWidgetOptions();
}

void TRichEditControl::EditChanged(TObject*) {
    Change();
}

void TRichEditControl::Change() {
    if (OnChange) OnChange(this);
}

void TRichEditControl::SelectionChange() {
    if (OnSelectionChange) OnSelectionChange(this);
}

// A selection set by code: the widget shows it.
void TRichEditControl::EditSelectionChanged(TObject* sender) {
    ShowEditCursor(sender);
    SelectionChange();
}

// The widget's caret and selection become the edit's, with the format of what is typed next.
void TRichEditControl::ShowEditCursor(TObject*) {
    if (syncing_) return;
    auto* text = static_cast<QTextEdit*>(ExistingWidget());
    if (!text) return;
    const QScopedValueRollback<bool> guard(syncing_, true);
    const QSignalBlocker blocker(text);
    text->setTextCursor(edit_->SelectionCursor());
}

// A selection made by the user: the edit takes it.
void TRichEditControl::WidgetSelectionChanged() {
    if (syncing_) return;
    auto* text = static_cast<QTextEdit*>(ExistingWidget());
    if (!text) return;
    const QScopedValueRollback<bool> guard(syncing_, true);
    if (edit_->Loading()) {
        // The text read in pushed the caret to its end; the edit's selection starts at the
        // top once it is in, and so does the caret. Put back now, while the text is not yet
        // laid out, it costs nothing; later it would lay out the whole text.
        const QSignalBlocker blocker(text);
        text->setTextCursor(QTextCursor(edit_->Document()));
        return;
    }
    edit_->SetSelectionCursor(text->textCursor());
}

QWidget* TRichEditControl::CreateWidget(QWidget* parentWidget) {
    auto* text = new TRtfTextEdit(parentWidget);
    text->setDocument(edit_->Document());
    text->setAcceptRichText(true);
    QObject::connect(text, &QTextEdit::cursorPositionChanged, text,
                     [this] { RunGuarded(this, [&] { WidgetSelectionChanged(); }); });
    QObject::connect(text, &QTextEdit::selectionChanged, text,
                     [this] { RunGuarded(this, [&] { WidgetSelectionChanged(); }); });
    return text;
}

void TRichEditControl::InitWidget(QWidget* widget) {
    inherited::InitWidget(widget);
    auto* text = static_cast<QTextEdit*>(widget);
    {
        const QScopedValueRollback<bool> guard(syncing_, true);
        const QSignalBlocker blocker(text);
        text->setTextCursor(edit_->SelectionCursor());
    }
    UpdateWidgetOptions();
}

void TRichEditControl::UpdateWidgetOptions() {
    auto* text = static_cast<QTextEdit*>(ExistingWidget());
    if (!text) return;
    const bool horizontal = scrollBars_ == ssHorizontal || scrollBars_ == ssBoth;
    const bool vertical = scrollBars_ == ssVertical || scrollBars_ == ssBoth;
    text->setHorizontalScrollBarPolicy(horizontal ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    text->setVerticalScrollBarPolicy(vertical ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    text->setTabChangesFocus(!wantTabs_);
    text->setReadOnly(readOnly_);
    text->setLineWrapMode(wordWrap_ ? QTextEdit::WidgetWidth : QTextEdit::NoWrap);
    // A text edit gives its document its own font whenever that changes: they agree.
    text->setFont(edit_->Document()->defaultFont());
}

void TRichEditControl::Undo() {
    if (auto* text = static_cast<QTextEdit*>(ExistingWidget()))
        text->undo();
    else
        edit_->Undo();
}

void TRichEditControl::CutToClipboard() {
    static_cast<QTextEdit*>(Widget())->cut();
}

void TRichEditControl::CopyToClipboard() {
    static_cast<QTextEdit*>(Widget())->copy();
}

void TRichEditControl::PasteFromClipboard() {
    static_cast<QTextEdit*>(Widget())->paste();
}

bool TRichEditControl::CanPaste() {
    return static_cast<QTextEdit*>(Widget())->canPaste();
}

void TRichEditControl::SetFocus() {
    Widget()->setFocus();
}
