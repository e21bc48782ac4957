/*
 * Holds a formatted text in a QTextDocument together with one selection, and offers it through the
 * character positions and control characters of the platform's edit control. Text goes in through
 * the two loaders or through SetSelText and comes out through Text, SelText or SaveRtf, with
 * conversion of paragraph ends and line breaks at that border. The selection is a QTextCursor plus
 * a flag for the final paragraph mark, which a Qt cursor cannot reach. Content changes signalled
 * by the document become change events, except while a loader runs; the loader then raises one
 * event itself.
 */
#include "platform/richtext/richedit.h"

#include "platform/richtext/richeditattributes.h"
#include "platform/richtext/richeditstrings.h"
#include "platform/richtext/richtextformat.h"
#include "platform/richtext/rtfreader.h"
#include "platform/richtext/rtfwriter.h"

#include <QScopeGuard>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <algorithm>

RL_DEFINE_CLASS(TCustomRichEdit) {}

RL_DEFINE_CLASS(TRichEdit) {
    b.Property("Lines", &TRichEdit::Lines, &TRichEdit::SetLines);
    // The defaults given for MaxLength and PlainText equal the initial values of maxLength_ and
    // plainText_ in the header; change them together.
    b.Property("MaxLength", &TRichEdit::MaxLength, &TRichEdit::SetMaxLength).Default(0);
    b.Property("PlainText", &TRichEdit::PlainText, &TRichEdit::SetPlainText).Default(false);
    b.Field("OnChange", &TRichEdit::OnChange);
    b.Field("OnSelectionChange", &TRichEdit::OnSelectionChange);
}

// The cursor is built on doc, so doc has to be declared first: members are constructed in this
// order and destroyed in reverse.
struct TCustomRichEdit::Data {
    QTextDocument doc;
    QTextCursor cursor{&doc};
    bool finalMark = false; // the selection reaches over the final paragraph mark
    // A count rather than a flag, so that nested loads would stay silent until the outermost one
    // ends.
    int loading = 0;
};

namespace {

// Text as the rich edit hands it out: paragraph ends as CR, line breaks as VT.
QString ToEditText(QString s) {
    // Both replacements are one character for one, so positions in the result are still document
    // positions; FindText depends on this.
    s.replace(QChar::ParagraphSeparator, QChar(RichTextParagraphEnd));
    s.replace(QChar::LineSeparator, QChar(RichTextLineBreak));
    return s;
}

// Text as the document takes it: CR LF, CR and LF end paragraphs, VT breaks a line.
QString FromEditText(QString s) {
    // CR LF has to go first: if lone CRs were replaced before it, each pair would become two LFs
    // and leave an empty paragraph. "a\r\nb\rc" becomes "a\nb\nc", three paragraphs.
    s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    s.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    s.replace(QChar(RichTextLineBreak), QChar::LineSeparator);
    return s;
}

} // namespace

TCustomRichEdit::TCustomRichEdit(TComponent* owner)
    : TComponent(owner), d_(std::make_unique<Data>()) {
    lines_ = NewObject<TRichEditStrings>(this);
    selAttributes_ = NewObject<TTextAttributes>(this, atSelected);
    defAttributes_ = NewObject<TTextAttributes>(this, atDefaultText);
    paragraph_ = NewObject<TParaAttributes>(this);
    // The platform's default control font.
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPointSize(8);
    d_->doc.setDefaultFont(font);
    d_->doc.setUndoRedoEnabled(false);
    // Connected last, so the font and undo settings above cannot raise a change event from a
    // half-built object.
    QObject::connect(&d_->doc, &QTextDocument::contentsChanged, &d_->doc,
                     [this] { ContentsChanged(); });
}

TCustomRichEdit::~TCustomRichEdit() {
    // The connected lambda holds this. It is cut off before the helpers go, so nothing the
    // document signals during destruction can call back into the edit.
    QObject::disconnect(&d_->doc, nullptr, nullptr, nullptr);
    lines_->Free();
    selAttributes_->Free();
    defAttributes_->Free();
    paragraph_->Free();
}

QTextDocument* TCustomRichEdit::Document() const {
    return &d_->doc;
}

TStrings* TCustomRichEdit::Lines() const {
    return lines_;
}

void TCustomRichEdit::SetLines(TStrings* value) {
    // The value is assigned into the existing object, so the pointer that Lines hands out stays
    // the same.
    lines_->Assign(value);
}

void TCustomRichEdit::SetSelAttributes(TTextAttributes* value) {
    selAttributes_->Assign(value);
}

void TCustomRichEdit::SetDefAttributes(TTextAttributes* value) {
    defAttributes_->Assign(value);
}

void TCustomRichEdit::ContentsChanged() {
    if (d_->loading == 0) Change();
}

void TCustomRichEdit::Change() {
    if (OnChange) OnChange(this);
}

void TCustomRichEdit::SelectionChange() {
    if (OnSelectionChange) OnSelectionChange(this);
}

// Puts the selection at position 0 with nothing selected. The loaders and Clear call it once the
// old positions have lost their meaning.
void TCustomRichEdit::ResetSelection() {
    d_->cursor = QTextCursor(&d_->doc);
    d_->finalMark = false;
}

void TCustomRichEdit::LoadRtf(const QByteArray& rtf) {
    // A document shown in a window was laid out whole as it was read: seconds for a long
    // text. Without a page size it is not laid out at all; given its size back, it is laid
    // out from the top as far as the window shows, the rest as the window asks for it.
    const QSizeF page = d_->doc.pageSize();
    const bool shown = !page.isNull();
    {
        if (shown) d_->doc.setPageSize(QSizeF(0, 0));
        // Guards run in reverse order on leaving the block: the loading count drops first, then
        // the page size returns. Both happen even if the reader throws.
        const auto layOut = qScopeGuard([this, page, shown] {
            if (shown) d_->doc.setPageSize(page);
        });
        ++d_->loading;
        const auto loaded = qScopeGuard([this] { --d_->loading; });
        ReadRtf(d_->doc, rtf);
    }
    // What was there before cannot come back by undo.
    d_->doc.clearUndoRedoStacks();
    ResetSelection();
    d_->doc.setModified(false);
    // Runs after the count is back down and the selection and modified flag are reset, so a
    // handler sees the finished state.
    Change();
}

void TCustomRichEdit::LoadPlainText(const QString& text) {
    ++d_->loading;
    d_->doc.clear();
    QTextCursor(&d_->doc).insertText(FromEditText(text));
    --d_->loading;
    // What was there before cannot come back by undo.
    d_->doc.clearUndoRedoStacks();
    ResetSelection();
    d_->doc.setModified(false);
    Change();
}

QByteArray TCustomRichEdit::SaveRtf() const {
    return WriteRtf(d_->doc);
}

// The loading count is not raised here, so a change signal from the document goes straight on to
// Change.
void TCustomRichEdit::Clear() {
    d_->doc.clear();
    ResetSelection();
}

int TCustomRichEdit::GetTextLen() const {
    // Qt counts the final paragraph mark as a character, so an empty document has a count of 1 and
    // a length of 0.
    return d_->doc.characterCount() - 1;
}

QString TCustomRichEdit::Text() const {
    // The raw text has one character for each document position and keeps characters such as the
    // no-break space, which toPlainText would turn into a plain space.
    return ToEditText(d_->doc.toRawText());
}

int TCustomRichEdit::SelStart() const {
    return d_->cursor.selectionStart();
}

int TCustomRichEdit::SelLength() const {
    return d_->cursor.selectionEnd() - d_->cursor.selectionStart() + (d_->finalMark ? 1 : 0);
}

void TCustomRichEdit::SetSelStart(int value) {
    // Moving without KeepAnchor takes the anchor along, which is what collapses the selection.
    d_->cursor.setPosition(std::clamp(value, 0, GetTextLen()));
    d_->finalMark = false;
    SelectionChange();
}

void TCustomRichEdit::SetSelLength(int value) {
    const int start = SelStart();
    const int length = GetTextLen();
    // The end may lie one past the text, which stands for the final mark. With 5 characters, start
    // 3 and value 10, end is 6: the cursor selects 3 to 5, finalMark is set, and SelLength answers
    // 2 + 1 = 3. Negative values select nothing.
    const int end = std::clamp(start + std::max(value, 0), start, length + 1);
    d_->cursor.setPosition(start);
    d_->cursor.setPosition(std::min(end, length), QTextCursor::KeepAnchor);
    d_->finalMark = end > length;
    SelectionChange();
}

void TCustomRichEdit::SelectAll() {
    d_->cursor.select(QTextCursor::Document);
    d_->finalMark = true;
    SelectionChange();
}

QString TCustomRichEdit::SelText() const {
    QString s = ToEditText(d_->cursor.selectedText());
    if (d_->finalMark) s += QChar(RichTextParagraphEnd);
    return s;
}

// Inserting replaces whatever the cursor has selected, so an empty value just deletes it;
// ClearSelection relies on that.
void TCustomRichEdit::SetSelText(const QString& value) {
    // The final mark stays: it cannot be replaced.
    d_->cursor.insertText(FromEditText(value));
    d_->finalMark = false;
    SelectionChange();
}

QTextCursor& TCustomRichEdit::Cursor() {
    return d_->cursor;
}

bool TCustomRichEdit::Loading() const {
    return d_->loading > 0;
}

QTextCursor TCustomRichEdit::SelectionCursor() const {
    return d_->cursor;
}

void TCustomRichEdit::SetSelectionCursor(const QTextCursor& cursor) {
    // Positions mean nothing in another document, so a foreign or null cursor is ignored and no
    // event is raised.
    if (cursor.document() != &d_->doc) return;
    d_->cursor = cursor;
    d_->finalMark = false;
    SelectionChange();
}

int TCustomRichEdit::LineFromChar(int position) const {
    // Positions outside the text are clamped, so one past the end answers the last paragraph. In
    // "ab\rcd", position 2, the CR itself, still belongs to paragraph 0 and LineIndex(1) is 3.
    return d_->doc.findBlock(std::clamp(position, 0, GetTextLen())).blockNumber();
}

int TCustomRichEdit::LineIndex(int line) const {
    const QTextBlock block = d_->doc.findBlockByNumber(line);
    return block.isValid() ? block.position() : -1;
}

namespace {

bool IsWordChar(QChar c) {
    return c.isLetterOrNumber() || c == QLatin1Char('_');
}

} // namespace

int TCustomRichEdit::FindText(const QString& searchStr, int startPos, int length,
                              TSearchTypes options) const {
    if (searchStr.isEmpty()) return -1;
    const QString text = Text();
    const int start = std::clamp(startPos, 0, static_cast<int>(text.size()));
    // The sum is formed in 64 bits because start plus a very large length would overflow an int.
    const int end =
        length < 0
            ? static_cast<int>(text.size())
            : static_cast<int>(std::min<qint64>(text.size(), static_cast<qint64>(start) + length));
    const Qt::CaseSensitivity cs =
        options.Contains(stMatchCase) ? Qt::CaseSensitive : Qt::CaseInsensitive;
    // A match has to lie wholly before end. Since matches come in ascending order, the first one
    // that reaches past it ends the search.
    for (qsizetype at = text.indexOf(searchStr, start, cs); at >= 0 && at + searchStr.size() <= end;
         at = text.indexOf(searchStr, at + 1, cs)) {
        // The neighbours are looked up in the whole text, even beyond the searched range.
        // Searching "cat" in "concat cat" rejects position 3 because of the "n" before it, goes on
        // from 4 and answers 7.
        if (options.Contains(stWholeWord)) {
            const qsizetype after = at + searchStr.size();
            if ((at > 0 && IsWordChar(text[at - 1])) ||
                (after < text.size() && IsWordChar(text[after])))
                continue;
        }
        return static_cast<int>(at);
    }
    return -1;
}

int TCustomRichEdit::FormatRange(TFormatRange* range, bool render) {
    // Each call lays the range out afresh, so there is no cache to drop.
    if (!range) return 0;
    return FormatRichTextRange(d_->doc, *range, render);
}

bool TCustomRichEdit::Modified() const {
    return d_->doc.isModified();
}

void TCustomRichEdit::SetModified(bool value) {
    d_->doc.setModified(value);
}

bool TCustomRichEdit::CanUndo() const {
    return d_->doc.isUndoAvailable();
}

void TCustomRichEdit::Undo() {
    // Qt moves the cursor to where the undone edit took place, so the earlier selection is not
    // kept and the final mark goes with it.
    d_->doc.undo(&d_->cursor);
    d_->finalMark = false;
}

TRichEdit::TRichEdit(TComponent* owner) : TCustomRichEdit(owner) {}

TRichEdit::~TRichEdit() = default;
