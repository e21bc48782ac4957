#pragma once
// The design controls of memos: the memo's lines wrapped as they print (the report's
// printer measures them), justified, tab-expanded, and moved closer together when there are
// more than the control holds.

#include "designer/core/controls/designcontrol.h"

class TppCustomMemoControl : public TppDesignControl {
    RL_CLASS(TppCustomMemoControl, TppDesignControl)
public:
    explicit TppCustomMemoControl(TComponent* owner);
    ~TppCustomMemoControl() override = default;

    void DrawContent(TCanvas* canvas) override;

    // How much closer each line moves to the previous one so that count lines of
    // lineHeight fit height: 0 when they fit (halves to even).
    static int Squeeze(int height, int lineHeight, int count);
};

class TppMemoControl : public TppCustomMemoControl {
    RL_CLASS(TppMemoControl, TppCustomMemoControl)
public:
    explicit TppMemoControl(TComponent* owner);
    ~TppMemoControl() override = default;
};

class TppDBMemoControl : public TppCustomMemoControl {
    RL_CLASS(TppDBMemoControl, TppCustomMemoControl)
public:
    explicit TppDBMemoControl(TComponent* owner);
    ~TppDBMemoControl() override = default;
};
