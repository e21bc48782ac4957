#pragma once
// The design controls of rich text: the formatted text laid out as the report's printer lays
// it out and scaled into the control, or the caption while there is no text.

#include "designer/core/controls/textcontrols.h"

class TppCustomRichTextControl : public TppPrintableControl {
    RL_CLASS(TppCustomRichTextControl, TppPrintableControl)
public:
    explicit TppCustomRichTextControl(TComponent* owner);
    ~TppCustomRichTextControl() override = default;

    void DrawContent(TCanvas* canvas) override;
};

class TppRichTextControl : public TppCustomRichTextControl {
    RL_CLASS(TppRichTextControl, TppCustomRichTextControl)
public:
    explicit TppRichTextControl(TComponent* owner);
    ~TppRichTextControl() override = default;
};

class TppDBRichTextControl : public TppCustomRichTextControl {
    RL_CLASS(TppDBRichTextControl, TppCustomRichTextControl)
public:
    explicit TppDBRichTextControl(TComponent* owner);
    ~TppDBRichTextControl() override = default;
};
