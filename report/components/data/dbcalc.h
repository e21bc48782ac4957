#pragma once
// TppDBCalc: an aggregate of a field over the records traversed since its last reset
// (count, sum, minimum, maximum or average). It resets at the start of a run, when its
// reset group breaks and when asked to by name; its running totals travel with the
// page-state cache. With LookAhead in a two-pass run every occurrence shows the final value
// of its reset period, found in the first pass.

#include "report/components/data/dbtext.h"

class TppLookAheadList;

class TppDBCalc : public TppDBText {
    RL_CLASS(TppDBCalc, TppDBText)
public:
    explicit TppDBCalc(TComponent* owner);

    TppDBCalcType DBCalcType() const { return dbCalcType_; }
    void SetDBCalcType(TppDBCalcType value);
    bool LookAhead() const { return lookAhead_; }
    // Switching it on makes the main report two-pass.
    void SetLookAhead(bool value);

    // The running aggregate; for an average the running sum.
    double Value() const { return value_; }
    void SetValue(double value) { value_ = value; }
    // The number of values taken since the reset.
    double Divisor() const { return divisor_; }
    void SetDivisor(double value) { divisor_ = value; }
    // What prints: the aggregate, the average divided out.
    double PrintedValue() const;

    // The key of the current reset period: report, reset number and column.
    QString GetLookAheadKey();
    // The look-ahead text of the key, "0" when none is known.
    QString GetLookAheadValue(const QString& key);
    bool IsLookAheadActive() const;
    TppLookAheadList* LookAheadList() const { return lookAheadList_; }

    TNotifyEvent OnCalc;
    TNotifyEvent OnGroupBreak;

    // --- overrides -------------------------------------------------------------------------------
    QString GetRawText() override;
    QString GetDescription() override;
    void SetBand(TppBand* band) override;
    void Init() override;
    void Reset() override;
    void Compute() override;
    void Rollback() override;
    void PrepareLookAhead() override;
    void EndLookAhead() override;
    void SaveToCache(int aCachePageNo) override;
    void BeforeDestruction() override;

protected:
    void FillDrawCommand(TppDrawCommand* command) override;
    void WriteCacheFields(TppCacheRecord& record) const override;
    void ReadCacheFields(const TppCacheRecord& record) override;

private:
    // The field's value as a number; not numeric counts as 0.
    double GetCalcValue();
    int GetTraversalCount() const;
    void PostLookAhead();
    // Whether the look-ahead key changes with the page (and column).
    bool KeyFollowsPage() const;
    void TakeBackLookAhead();
    // "Sum(Amount)", or "Sum(?)" and "Count(*)" without a field.
    QString TypeCaption(const QString& fieldName) const;
    bool InFirstPass() const;

    TppDBCalcType dbCalcType_ = dcSum;
    bool lookAhead_ = false;
    double value_ = 0;
    double divisor_ = 0;
    double priorValue_ = 0;
    double priorDivisor_ = 0;
    double savedValue_ = 0;
    double savedDivisor_ = 0;
    bool written_ = false;
    TppLookAheadList* lookAheadList_ = nullptr;
};
