#pragma once
// TppRichText: rich text typed in the designer and stored with the layout as RTF (the
// "RichText" value); with MailMerge on, the report's data takes the place of the text's
// tags when it prints.

#include "report/components/richtext/customrichtext.h"

class TppRichText : public TppCustomRichText {
    RL_CLASS(TppRichText, TppCustomRichText)
public:
    explicit TppRichText(TComponent* owner);

    // The stored form of the text: the RTF the rich edit writes, empty without a line.
    QString StoredRichText() const;

    // Saves the rich edit into the stream first.
    TMemoryStream* GetRichTextStream() override;
    void RefreshRichTextStream() override;
    void SetRichTextStrings(TStrings* lines) override;
    // The designed text is the layout's own: a reset leaves it alone.
    void Reset() override;
};
