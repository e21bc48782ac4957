#pragma once
// The band engines that lay a detail band out: record after record while there is room on
// the page, its components in the four generation lists of the band layout, stretching
// components continued on the next page, the band's print position, bottom offset, print
// count and bands per record. The vertical engine fills the page (or each column filled
// top to bottom); the horizontal engine places each record in the next column of a row.

#include "report/model/bands/custombandengine.h"

class TppCustomBand;
class TppCustomEngine;
class TppCustomReport;
class TppPage;

class TppBandEngine : public TppCustomBandEngine {
    RL_CLASS(TppBandEngine, TppCustomBandEngine)
public:
    explicit TppBandEngine(TComponent* owner) : TppCustomBandEngine(owner) {}

    TppCustomBand* Band() const { return band_; }
    TppCustomReport* Report() const { return report_; }
    const TppBandLayout& Layout() const { return layout_; }

    void SetBand(TppBand* band) override;
    void Initialize() override;
    void Generate() override;
    void EndColumns() override {}

    void Notify(TppCommunicator* communicator, int operation) override;
    void BeforeDestruction() override;

protected:
    // The steps of one repetition of the band, in the order Generate calls them.
    virtual void StartLayout() {}
    virtual void PrepareRecord();
    virtual void CalcBandSpace();
    virtual void CheckPrintPosition();
    virtual void BeforeGenerate();
    virtual void BeforePrint();
    virtual void AdvancePrintPosition();
    virtual void BeforeDraw(TppPage*) {}
    virtual void AfterPrint();
    virtual void AfterLayout() {}
    virtual bool AdvancesRecord() const { return false; }

    // The page engine of the band's report.
    TppCustomEngine* PageEngine() const;
    // The space rule of a band that starts at startingPosition.
    void PlaceBand(int left, int right);
    void StartComponents();
    void Fire(const TNotifyEvent& handler);
    void ProcessMessages() const;

    TppBandLayout layout_;

private:
    bool Done() const;
    // A static band that has not printed for more than three pages never will.
    void CheckStaticBand();

    TppCustomBand* band_ = nullptr;
    TppCustomReport* report_ = nullptr;
    int lastPrintedPage_ = 0;
};

class TppDetailBandEngine : public TppBandEngine {
    RL_CLASS(TppDetailBandEngine, TppBandEngine)
public:
    explicit TppDetailBandEngine(TComponent* owner) : TppBandEngine(owner) {}

    void SetBand(TppBand* band) override;
    void Initialize() override;

protected:
    void PrepareRecord() override;
    void CheckPrintPosition() override;
    void BeforeGenerate() override;
    void BeforePrint() override;
    void AfterPrint() override;
    bool AdvancesRecord() const override { return true; }
};

class TppVerticalBandEngine : public TppDetailBandEngine {
    RL_CLASS(TppVerticalBandEngine, TppDetailBandEngine)
public:
    explicit TppVerticalBandEngine(TComponent* owner) : TppDetailBandEngine(owner) {}
};
