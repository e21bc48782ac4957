#pragma once
// The rich edit: formatted text with a selection, read and written as RTF, measured and
// drawn through FormatRange. It needs no window, so reports measure and print rich text
// on any thread; the text edit control of platform/ui shows the same document on screen.
//
// Character positions count as the platform's rich edit control counts them: one per
// character, one per paragraph end, one per line break inside a paragraph. The last
// paragraph ends in the final mark, which is not part of the text's length but can be
// selected (SelectAll selects it).

#include "platform/core/component.h"
#include "platform/core/events.h"
#include "platform/richtext/richtextlayout.h"

#include <memory>

class QTextCursor;
class QTextDocument;
class TParaAttributes;
class TRichEditStrings;
class TStream;
class TStrings;
class TTextAttributes;

enum TSearchType {
    stWholeWord,
    stMatchCase
};
RL_ENUM_TYPE(TSearchType, "stWholeWord", "stMatchCase");
using TSearchTypes = TSet<TSearchType>;
RL_SET_TYPE_NAME(TSearchType, "TSearchTypes");

class TCustomRichEdit : public TComponent {
    RL_CLASS(TCustomRichEdit, TComponent)
public:
    explicit TCustomRichEdit(TComponent* owner);

    // The paragraphs, read and written as RTF (or plain text, see PlainText).
    TStrings* Lines() const;
    void SetLines(TStrings* value);
    // The selection's character format; with nothing selected, the format of what is
    // typed next.
    TTextAttributes* SelAttributes() const { return selAttributes_; }
    void SetSelAttributes(TTextAttributes* value);
    // The format of text that has none of its own (plain text).
    TTextAttributes* DefAttributes() const { return defAttributes_; }
    void SetDefAttributes(TTextAttributes* value);
    // The paragraph format of the paragraphs the selection touches.
    TParaAttributes* Paragraph() const { return paragraph_; }

    // Lines load and save plain text instead of RTF.
    bool PlainText() const { return plainText_; }
    void SetPlainText(bool value) { plainText_ = value; }
    // Kept for the callers that set it; the text has no length limit.
    int MaxLength() const { return maxLength_; }
    void SetMaxLength(int value) { maxLength_ = value; }

    int SelStart() const;
    // Collapses the selection at the position.
    void SetSelStart(int value);
    int SelLength() const;
    void SetSelLength(int value);
    // Paragraph ends read as CR, line breaks as VT; set text may hold CR LF, CR or LF.
    QString SelText() const;
    void SetSelText(const QString& value);
    void SelectAll();
    void ClearSelection() { SetSelText(QString()); }

    // The whole text (paragraph ends as CR) and its length, the final mark left out.
    QString Text() const;
    int GetTextLen() const;
    void Clear();

    // The paragraph that holds a position; the first position of a paragraph (-1 when
    // there is no such paragraph).
    int LineFromChar(int position) const;
    int LineIndex(int line) const;

    // Searches forward from startPos over length characters (-1: to the end); the
    // position found, or -1.
    int FindText(const QString& searchStr, int startPos, int length, TSearchTypes options) const;

    // Formats a range into a rectangle of a canvas (see FormatRichTextRange); nullptr
    // drops what the control keeps of earlier formatting. Answers the first character
    // not formatted.
    int FormatRange(TFormatRange* range, bool render);

    bool Modified() const;
    void SetModified(bool value);
    bool CanUndo() const;
    void Undo();

    TNotifyEvent OnChange;
    TNotifyEvent OnSelectionChange;
    // The format of what is typed next changed while nothing is selected: a control that
    // shows the edit takes it on for the user's typing.
    TNotifyEvent OnTypingFormatChange;

    // The document and the selection as Qt sees them, for the layout, the text edit
    // control and the rich text engine. A selection set here replaces the edit's own.
    QTextDocument* Document() const;
    QTextCursor SelectionCursor() const;
    void SetSelectionCursor(const QTextCursor& cursor);
    // True while a text is being read in.
    bool Loading() const;

    // Loading replaces the text; the change event runs once, afterwards.
    void LoadRtf(const QByteArray& rtf);
    void LoadPlainText(const QString& text);
    QByteArray SaveRtf() const;

protected:
    ~TCustomRichEdit() override;
    virtual void Change();
    virtual void SelectionChange();

private:
    struct Data;
    friend class TTextAttributes; // changes the format of what is typed next
    QTextCursor& Cursor();
    void ContentsChanged();
    void ResetSelection();

    std::unique_ptr<Data> d_;
    TRichEditStrings* lines_;
    TTextAttributes* selAttributes_;
    TTextAttributes* defAttributes_;
    TParaAttributes* paragraph_;
    bool plainText_ = false;
    int maxLength_ = 0;
};

class TRichEdit : public TCustomRichEdit {
    RL_CLASS(TRichEdit, TCustomRichEdit)
public:
    explicit TRichEdit(TComponent* owner);

protected:
    ~TRichEdit() override;
};
