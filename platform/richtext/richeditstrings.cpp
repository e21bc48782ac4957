/*
 * Maps line numbers straight onto the document's blocks and keeps no copy of the text: reads take
 * a block's text, and edits go through a cursor on that block. A soft break inside a line is Qt's
 * line separator in the document and RichTextLineBreak in the strings handed out; Get, Put and
 * Insert convert between the two. Whole-text operations such as clearing, assigning and loading
 * are handed to the edit or the base class.
 */
#include "platform/richtext/richeditstrings.h"

#include "platform/core/streams.h"
#include "platform/richtext/richedit.h"
#include "platform/richtext/richtextformat.h"
#include "platform/richtext/rtfreader.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

RL_DEFINE_CLASS(TRichEditStrings) {}

TRichEditStrings::TRichEditStrings(TCustomRichEdit* edit) : edit_(edit) {}

namespace {

// A cursor over the paragraph's text, its end left out.
QTextCursor ParagraphCursor(QTextDocument* doc, int index) {
    const QTextBlock block = doc->findBlockByNumber(index);
    QTextCursor c(block);
    c.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    return c;
}

} // namespace

int TRichEditStrings::Count() const {
    const QTextDocument* doc = edit_->Document();
    const int blocks = doc->blockCount();
    // A block's length counts its separator, so 1 means an empty block. An empty document has one
    // such block and gives 0 lines; "a" followed by an empty paragraph gives 1.
    return doc->lastBlock().length() <= 1 ? blocks - 1 : blocks;
}

QString TRichEditStrings::Get(int index) const {
    if (index < 0 || index >= Count()) IndexError(index);
    QString s = edit_->Document()->findBlockByNumber(index).text();
    s.replace(QChar::LineSeparator, QChar(RichTextLineBreak));
    return s;
}

void TRichEditStrings::Put(int index, const QString& s) {
    if (index < 0 || index >= Count()) IndexError(index);
    QString text = s;
    text.replace(QChar(RichTextLineBreak), QChar::LineSeparator);
    // A carriage return or line feed left in would make insertText start a new paragraph and shift
    // the numbers of the lines after it.
    text.remove(QLatin1Char('\r'));
    text.remove(QLatin1Char('\n'));
    ParagraphCursor(edit_->Document(), index).insertText(text);
}

void TRichEditStrings::Clear() {
    edit_->Clear();
}

void TRichEditStrings::Delete(int index) {
    if (index < 0 || index >= Count()) IndexError(index);
    QTextDocument* doc = edit_->Document();
    QTextCursor c = ParagraphCursor(doc, index);
    // The paragraph goes with its end; the last one takes the end before it instead.
    if (!c.movePosition(QTextCursor::NextCharacter, QTextCursor::KeepAnchor) && index > 0) {
        c.setPosition(doc->findBlockByNumber(index - 1).position() +
                      doc->findBlockByNumber(index - 1).length() - 1);
        c.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
    }
    c.removeSelectedText();
}

void TRichEditStrings::Insert(int index, const QString& s) {
    const int count = Count();
    if (index < 0 || index > count) IndexError(index);
    QString text = s;
    text.replace(QChar(RichTextLineBreak), QChar::LineSeparator);
    text.remove(QLatin1Char('\r'));
    text.remove(QLatin1Char('\n'));
    QTextDocument* doc = edit_->Document();
    if (index < count) {
        QTextCursor c(doc->findBlockByNumber(index));
        // The text goes in front of the old line, and the new block then pushes that line down by
        // one.
        c.insertText(text);
        c.insertBlock();
        return;
    }
    // After the last line: into the empty last paragraph, or a new one.
    QTextCursor c(doc);
    c.movePosition(QTextCursor::End);
    if (doc->lastBlock().length() > 1) c.insertBlock();
    c.insertText(text);
}

void TRichEditStrings::SetTextStr(const QString& text) {
    QString s = text;
    // A final line end ends the last line; it does not start another.
    if (s.endsWith(QLatin1String("\r\n")))
        s.chop(2);
    else if (s.endsWith(QLatin1Char('\n')) || s.endsWith(QLatin1Char('\r')))
        s.chop(1);
    edit_->LoadPlainText(s);
}

void TRichEditStrings::Assign(TPersistent* source) {
    if (auto* other = dynamic_cast<TRichEditStrings*>(source)) {
        if (other != this) edit_->LoadRtf(other->edit_->SaveRtf());
        return;
    }
    inherited::Assign(source);
}

void TRichEditStrings::LoadFromStream(TStream& stream) {
    const qint64 start = stream.Position();
    const QByteArray bytes = stream.ReadByteArray(stream.Size() - start);
    if (!edit_->PlainText() && IsRtf(bytes)) {
        edit_->LoadRtf(bytes);
        return;
    }
    // The RTF check has consumed the stream, so it goes back for the inherited load to read the
    // same bytes.
    stream.SetPosition(start);
    inherited::LoadFromStream(stream);
}

void TRichEditStrings::SaveToStream(TStream& stream) const {
    if (edit_->PlainText()) {
        inherited::SaveToStream(stream);
        return;
    }
    stream.WriteByteArray(edit_->SaveRtf());
}
