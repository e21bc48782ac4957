#pragma once
// TppHorizontalBandEngine: a detail band filled left to right in two or more columns. Each
// record fills one cell: the next column of the row, or the first column of a new row;
// each column prints its header before its first cell and its footer when no further row
// fits or at the end of the page.

#include "report/engine/bandengine.h"

class TppEngine;

class TppHorizontalBandEngine : public TppDetailBandEngine {
    RL_CLASS(TppHorizontalBandEngine, TppDetailBandEngine)
public:
    explicit TppHorizontalBandEngine(TComponent* owner) : TppDetailBandEngine(owner) {}

    void EndColumns() override;

protected:
    void StartLayout() override;
    void PrepareRecord() override;
    void CalcBandSpace() override;
    void BeforePrint() override;
    void AdvancePrintPosition() override;
    void AfterLayout() override;

private:
    TppEngine* Engine() const;
    // A column band (header or footer) of the report printed at the current column.
    void PrintColumnBand(int bandType, std::uint16_t kind);
    void PrintColumnFooter();

    int rememberedLeft_ = 0;
};
