#pragma once
// The paragraphs of a rich edit as a string list. Loading and saving go through RTF (or
// plain text when the edit's PlainText is on); an empty last paragraph is not a line.

#include "platform/core/lists.h"

class TCustomRichEdit;

class TRichEditStrings : public TStrings {
    RL_CLASS(TRichEditStrings, TStrings)
public:
    explicit TRichEditStrings(TCustomRichEdit* edit);

    int Count() const override;
    QString Get(int index) const override;
    void Put(int index, const QString& s) override;
    void Clear() override;
    void Delete(int index) override;
    void Insert(int index, const QString& s) override;

    // Another rich edit's lines come with their formatting.
    void Assign(TPersistent* source) override;
    // Reads from the stream's position to its end: RTF when it starts as RTF, else
    // plain text.
    void LoadFromStream(TStream& stream) override;
    void SaveToStream(TStream& stream) const override;

protected:
    void SetTextStr(const QString& text) override;

private:
    TCustomRichEdit* edit_;
};
