#pragma once
// TdaDataView: the abstract base of a data view, an object that owns data pipelines as its
// children and can hand the first of them to a report. No concrete view is part of the
// system: the class exists so that pipelines read from a stream under a view attach to it,
// and so that a pipeline can ask its view for its "SQL" by name.

#include "report/foundation/relative.h"

#include <cstdint>

class TppCustomReport;
class TppDataPipeline;

using TdaDataViewChangeEvent = TEvent<void(TObject* Sender, std::int16_t aValue)>;

class TdaDataView : public TppRelative {
    RL_CLASS(TdaDataView, TppRelative)
public:
    explicit TdaDataView(TComponent* owner);

    // The class's picture and caption for the designer (none in the base).
    static std::intptr_t ClassBitmap() { return 0; }
    static QString ClassCaption() { return {}; }

    // When there is a report and a pipeline, the first pipeline becomes the report's.
    virtual void AssignFirstPipelineToReport();
    virtual int GetDataPipelineCount() const = 0;
    // With exactly one pipeline its user name; otherwise the class caption.
    virtual QString GetCaption() const;
    virtual TppDataPipeline* GetDataPipeline(int index) const = 0;
    virtual void SetFlagSetting(bool value) { flagSetting_ = value; }
    virtual void SetIntegerSetting(int value) { integerSetting_ = value; }
    // Fires the change event unless the view is being read or loaded.
    virtual void SetValueA(std::int16_t value);
    virtual void SetValueB(std::int16_t value) { valueB_ = value; }
    virtual void SetSecondIntegerSetting(int value) { secondIntegerSetting_ = value; }
    // Follows the report's events and freeing; a report without a pipeline that is not
    // loading gets the view's first pipeline.
    virtual void SetReport(TppCustomReport* report);
    virtual void SetLinkedObject(TppCommunicator* object);

    TppCustomReport* Report() const { return report_; }
    TppCommunicator* LinkedObject() const { return linkedObject_; }
    std::int16_t ValueA() const { return valueA_; }
    std::int16_t ValueB() const { return valueB_; }
    int IntegerSetting() const { return integerSetting_; }
    int SecondIntegerSetting() const { return secondIntegerSetting_; }
    bool FlagSetting() const { return flagSetting_; }

    TdaDataViewChangeEvent OnChange;

    void Notify(TppCommunicator* communicator, int operation) override;
    bool ListensTo(const TppCommunicator* sender) const override;
    void DefineProperties(TFiler* filer) override;

private:
    TppCustomReport* report_ = nullptr;
    TppCommunicator* linkedObject_ = nullptr;
    std::int16_t valueA_ = 766;
    std::int16_t valueB_ = 766;
    int integerSetting_ = 0;
    int secondIntegerSetting_ = 0;
    bool flagSetting_ = false;
};
