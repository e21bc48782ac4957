#pragma once
// TppDBRichText: rich text taken from a data field (with AutoDisplay on) or handed over by
// the OnGetRichText event, reloaded on every generation.

#include "report/components/richtext/customrichtext.h"

// Asks for the text of a data-aware rich text; Text comes in empty.
using TppRichTextEvent = TEvent<void(TObject* Sender, QString& Text)>;

class TppDBRichText : public TppCustomRichText {
    RL_CLASS(TppDBRichText, TppCustomRichText)
public:
    explicit TppDBRichText(TComponent* owner);

    bool AutoDisplay() const { return autoDisplay_; }
    // On: loads the field's text; off: empties the text.
    void SetAutoDisplay(bool value);

    TppRichTextEvent OnGetRichText;

    // Reloads the text first: from OnGetRichText, else from a listener of the text event,
    // else from the data field.
    TMemoryStream* GetRichTextStream() override;
    // With AutoDisplay on and the field readable, the field's text (library text 414 when
    // it cannot be loaded).
    void RefreshRichTextStream() override;
    bool IsDataAware() const override { return true; }
    void SetDataField(const QString& value) override;
    void Notify(TppCommunicator* communicator, int operation) override;

private:
    bool autoDisplay_ = true;
};
