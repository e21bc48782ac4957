/*
 * The text is loaded by RefreshLines, and three private fields carry the suppression state from
 * one record to the next. Init and Reset clear them, and Compute and GenerateContent update them.
 */
#pragma once
// TppDBMemo: a memo whose text comes from a data field or from OnGetMemo while the report
// prints, and which can print a value only when it differs from the previous record's.

#include "report/components/text/memo.h"

class TppDBMemo : public TppCustomMemo {
    RL_CLASS(TppDBMemo, TppCustomMemo)
public:
    explicit TppDBMemo(TComponent* owner);

    bool AutoDisplay() const { return autoDisplay_; }
    // Loads nothing itself; the new value counts from the next RefreshLines.
    void SetAutoDisplay(bool value) { autoDisplay_ = value; }
    bool SuppressRepeatedValues() const { return suppressRepeatedValues_; }
    void SetSuppressRepeatedValues(bool value);
    bool AlreadyPrinted() const { return alreadyPrinted_; }
    bool PriorValueSame() const { return priorValueSame_; }
    const QString& PriorValue() const { return priorValue_; }

    TppMemoEvent OnGetMemo;

    // --- overrides -------------------------------------------------------------------------------
    bool IsDataAware() const override { return true; }
    void RefreshLines() override;
    void SetDataField(const QString& value) override;
    void Notify(TppCommunicator* communicator, int operation) override;
    void EventNotify(TppCommunicator* sender, int eventID, TraParamList* params) override;
    void Reset() override;
    void Compute() override;
    void Init() override;
    bool ResetAtInit() const override { return suppressRepeatedValues_; }
    void GenerateContent() override;

protected:
    void WriteCacheFields(TppCacheRecord& record) const override;
    void ReadCacheFields(const TppCacheRecord& record) override;

private:
    void DoGetMemo();
    void ComparePriorValue();
    bool WantsMemoEvent() const;

    // When false, RefreshLines leaves the lines as they are unless the memo event is wanted.
    bool autoDisplay_ = true;
    bool suppressRepeatedValues_ = false;
    // Limits the first-record exception in GenerateContent to one printing.
    bool alreadyPrinted_ = false;
    // Result of the last ComparePriorValue; GenerateContent reads it before comparing again.
    bool priorValueSame_ = false;
    // The last text that differed, or the reloaded text after a cache read.
    QString priorValue_;
};
