#pragma once
// TppReportTemplate: the template every report owns (its Template property). A load reads
// a new report beside the live one: the live report first hands its bands, groups and
// components to a back-up report (they leave the window, so their names are free), then
// takes over the contents and settings of the report read, and takes the back-up's
// contents back when anything fails, so the report is left exactly as it was. While a load
// runs the report carries the design state 128, while a save runs 256; the designer hears
// both through designer messages.

#include "report/templates/template.h"

#include <memory>

class TppCustomReport;
class TppLayoutSwap;

class TppReportTemplate : public TppTemplate {
    RL_CLASS(TppReportTemplate, TppTemplate)
public:
    // The report is the owner; Root is the report's owner.
    explicit TppReportTemplate(TComponent* owner);
    ~TppReportTemplate() override;

    TppCustomReport* Report() const;

    void ComponentRead(TComponent* component) override;
    // False while the report prints.
    bool BeforeLoad() override;
    void AfterLoad(bool success) override;
    bool BeforeSave() override;
    void AfterSave(bool success) override;
    void NameChanged() override;
    // Default bands, no groups, no file or record name; the detail band keeps its pipeline.
    void New() override;

protected:
    bool LoadReadLayout() const override;

private:
    // Exists from BeforeLoad to AfterLoad.
    std::unique_ptr<TppLayoutSwap> swap_;
    // The report's modified mark before the load, which a failed load puts back.
    bool modifiedBefore_ = false;
};

// The template services of background printing: a producer's template (its by-name
// "Template") loaded from or saved to a stream with its forwarded events off. Without a
// template they do nothing.
class TppReportTemplateRTTI {
public:
    static void LoadFromStream(TComponent* producer, TStream& stream);
    // The report's modified mark stays as it was: the copy is no save of the user's.
    static void SaveToStream(TComponent* producer, TStream& stream);
};
