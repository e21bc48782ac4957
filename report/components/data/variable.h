#pragma once
// TppVariable: a typed value the report computes on events of its choice (each traversal, a
// pipeline's traversal, page or column start or end, report start or end, a group's start,
// end, header or footer) through OnCalc, and resets on another through OnReset. Variables
// of a band hear their events in CalcOrder, bands in print order. The value is kept per
// page in the page-state cache and rolled back when the engine undoes a traversal.

#include "platform/core/currency.h"
#include "platform/core/variant.h"
#include "report/components/data/variablebase.h"
#include "report/foundation/eventids.h"
#include "report/model/bands/band.h"

#include <vector>

class TppCommunicator;
class TppDataPipeline;
class TppLookAheadList;

class TppVariable : public TppCustomVariable, public IppCalcOrdered {
    RL_CLASS(TppVariable, TppCustomVariable)
public:
    explicit TppVariable(TComponent* owner);

    // The value fields; one of them is the value, chosen by DataType.
    struct TValues {
        bool Boolean = false;
        QChar Char;
        Currency CurrencyValue;
        int Integer = 0;
        double DateTime = 0;
        double Double = 0;
        double Extended = 0;
        float Single = 0;
        QString String;
    };

    // --- settings ------------------------------------------------------------------------------
    TppVarEventType CalcType() const { return calcType_; }
    void SetCalcType(TppVarEventType value);
    TppVarEventType ResetType() const { return resetType_; }
    void SetResetType(TppVarEventType value);
    // While a stream is written, only a chosen pipeline or group is answered: the links Init
    // makes to the engine and the report are never stored.
    TppCommunicator* CalcComponent() const;
    void SetCalcComponent(TppCommunicator* value);
    TppCommunicator* ResetComponent() const;
    void SetResetComponent(TppCommunicator* value);
    // A chosen data pipeline is stored by name instead ("CalcDataPipelineName").
    bool StoresCalcComponent() const;
    bool StoresResetComponent() const;
    // The position in the band's variable list; -1 without band.
    int CalcOrder() const;
    void SetCalcOrder(int value);
    TppDataType DataType() const { return dataType_; }
    // Types above dtString are refused.
    void SetDataType(TppDataType value);
    bool LookAhead() const { return lookAhead_; }
    void SetLookAhead(bool value);
    bool BlankWhenZero() const { return blankWhenZero_; }
    void SetBlankWhenZero(bool value);
    void SetUserName(const QString& name) override;

    TppVarCalcEvent OnCalc;
    TppVarCalcEvent OnReset;
    // The older compute hook, fired only without OnCalc.
    TNotifyEvent OldOnCalc;

    // --- value ---------------------------------------------------------------------------------
    // The value of the current DataType.
    Variant GetValue() const;
    // Unassigned and Null change nothing; otherwise converted to DataType (conversion errors
    // propagate).
    void SetValue(const Variant& value);
    const TValues& Values() const { return values_; }
    // Each stores its value and switches DataType to its type.
    void SetAsBoolean(bool value);
    void SetAsChar(QChar value);
    void SetAsCurrency(Currency value);
    void SetAsDateTime(double value);
    void SetAsDouble(double value);
    void SetAsExtended(double value);
    void SetAsInteger(int value);
    void SetAsSingle(float value);
    void SetAsString(const QString& value);

    // --- generation ----------------------------------------------------------------------------
    void Init() override;
    void Reset() override;
    void Compute() override;
    // The values before the last computation come back (the engine undid a traversal).
    void Rollback();
    void SaveState() { prior_ = values_; }
    void RestoreState() { values_ = prior_; }
    // Look-ahead: in a two-pass run every printed value shows the last one of its reset
    // period.
    void PrepareLookAhead() override;
    void EndLookAhead() override;
    TppLookAheadList* LookAheadList() const { return lookAheadList_; }
    QString GetLookAheadKey();
    void SaveToCache(int aCachePageNo) override;
    void CacheReset(int aCachePageNo) override;
    void RestoreFromCache(int aCachePageNo) override;
    // The event ids of CalcType and ResetType.
    int CalcEventID() const { return calcEventID_; }
    int ResetEventID() const { return resetEventID_; }

    // --- overrides -----------------------------------------------------------------------------
    QString GetRawText() override;
    void SetText(const QString& value) override;
    QString GetDescription() override { return GetUserName(); }
    QString GetDefaultPropHint() override;
    void GetDefaultPropEnumNames(TStrings* list) override;
    TppDataType GetDataType() const override { return dataType_; }
    QString GetEventSubscriberSortKey() const override;
    int GetCalcOrder() const override { return storedCalcOrder_; }
    void MoveCalcOrder(int value) override;
    void EventNotify(TppCommunicator* sender, int eventID, TraParamList* params) override;
    void Notify(TppCommunicator* communicator, int operation) override;
    bool ListensTo(const TppCommunicator* sender) const override;
    void ResolvePipelineReferences(TppDataPipelineList* list) override;
    void DefineProperties(TFiler* filer) override;
    void BeforeDestruction() override;

protected:
    void FillDrawCommand(TppDrawCommand* command) override;
    void WriteCacheFields(TppCacheRecord& record) const override;
    void ReadCacheFields(const TppCacheRecord& record) override;

private:
    // A computation or a reset: the hook (OldOnCalc too when calculating), the event, the
    // page-end record and, when calculating, the look-ahead value.
    void RunHook(const TppVarCalcEvent& hook, bool calculating, int eventID, const char* paramsOf,
                 TppVarEventType type);
    void ClearValues();
    void StoreValue(TppDataType type);
    void UpdateEventMask();
    void Link(TppCommunicator*& field, TppCommunicator* value);
    bool StoresLink(TppVarEventType type) const;
    bool IsWritingStream() const;
    bool LookAheadActive() const;
    // The traversal count a look-ahead value is recorded with.
    int TraversalCount() const;
    // A reset at a group's start that comes after the group's first record was computed.
    bool ResetDropsCurrentRecord() const;

    TppVarEventType calcType_ = veTraversal;
    TppVarEventType resetType_ = veReportEnd;
    TppCommunicator* calcComponent_ = nullptr;
    TppCommunicator* resetComponent_ = nullptr;
    int storedCalcOrder_ = -1;
    TppDataType dataType_ = dtString;
    bool lookAhead_ = false;
    bool blankWhenZero_ = false;
    int calcEventID_ = ppevTraversal;
    int resetEventID_ = ppevReportEnd;
    TValues values_;
    TValues prior_;
    TValues saved_;
    bool written_ = false;
    // The traversal count of the last computation; -1 when none stands.
    int computedAt_ = -1;
    TppLookAheadList* lookAheadList_ = nullptr;
    // The String value is no part of the fixed record: kept here by cache page index.
    std::vector<QString> cachedStrings_;
    QString calcPipelineName_;
    QString resetPipelineName_;
};
