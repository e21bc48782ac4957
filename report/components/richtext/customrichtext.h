#pragma once
// TppCustomRichText: formatted text (RTF) printed in the component's rectangle. The text
// lives in a rich edit; the rich text engine measures it. Stretching in a band of dynamic
// height, the component grows to hold its text and, when the page ends first, goes on
// over the next pages from the first character not yet printed. Every page gets a
// TppDrawRichText with the whole text and that page's range of characters.
//
// With MailMerge on, each generation copies the text into a second rich edit and puts the
// report's data in place of its tags there (see mailmerge.h); the stored text keeps them.

#include "report/model/components/stretchable.h"

class TCustomRichEdit;
class TMemoryStream;
class TStream;
class TStrings;

class TppCustomRichText : public TppStretchable {
    RL_CLASS(TppCustomRichText, TppStretchable)
public:
    explicit TppCustomRichText(TComponent* owner);

    // The RTF text as a string: the bytes of GetRichTextStream, empty while the rich edit
    // holds no line.
    virtual QString GetRichText();
    // Loads an RTF text (or a plain one) in place of the text.
    virtual void SetRichText(const QString& text);
    // The RTF stream, brought up to date first where the class keeps it so.
    virtual TMemoryStream* GetRichTextStream() { return richTextStream_; }
    virtual void RefreshRichTextStream() {}
    // Takes a copy of the lines (not while being read).
    virtual void SetRichTextStrings(TStrings* lines);

    void LoadFromRTFStream(TStream& stream);
    void SaveToRTFStream(TStream& stream) const;
    void LoadFromFile(const QString& fileName);
    void SaveToFile(const QString& fileName) const;
    // Searches the text from startPos over length characters (-1: to the end); the
    // position found, or -1.
    int FindText(const QString& searchStr, int startPos, int length, bool wholeWord,
                 bool matchCase) const;
    // The whole text without formatting.
    QString PlainText() const;

    // The rich edit that holds the text, and its lines.
    TCustomRichEdit* RichEdit() const { return richEdit_; }
    TStrings* RichTextStrings() const;
    // The rich edit that generation measures and prints: the merge copy with MailMerge on.
    TCustomRichEdit* GetActiveEdit();

    bool MailMerge() const { return mailMerge_; }
    void SetMailMerge(bool value);

    // The range of characters on the page being generated: first and last, from 0; -1
    // before any generation.
    int StartCharPos() const { return startCharPos_; }
    int EndCharPos() const { return endCharPos_; }

    // --- overrides ---------------------------------------------------------------------------
    // Clears the text.
    void Reset() override;
    bool HasFont() const override { return false; }
    void GenerateContent() override;
    void Notification(TComponent* component, TOperation operation) override;
    void BeforeDestruction() override;

protected:
    // Copies the text into the merge rich edit (with MailMerge on).
    virtual void PrepareMergeEdit();
    // Replaces the tags in the merge rich edit (with MailMerge on).
    virtual void DoMailMerge();
    void FillDrawCommand(TppDrawCommand* command) override;
    void WriteCacheFields(TppCacheRecord& record) const override;
    void ReadCacheFields(const TppCacheRecord& record) override;
    // The RTF text as bytes, as SaveRtf writes it; empty while the rich edit holds no line.
    QByteArray CurrentRtf() const;
    TMemoryStream* RichTextStream() const { return richTextStream_; }
    // Empties the stream and the rich edit.
    void ClearRichText();

private:
    // Fits the range into the print rectangle: the part on this page, the space it takes
    // and whether the rest goes on.
    void GenerateRange(TCustomRichEdit* edit);

    TCustomRichEdit* richEdit_ = nullptr;
    TCustomRichEdit* mergeEdit_ = nullptr;
    TMemoryStream* richTextStream_ = nullptr;
    int startCharPos_ = -1;
    int endCharPos_ = -1;
    bool mailMerge_ = false;
};
