#pragma once
// TppReportModuleTemplate: the load, save and New cycle of the report template applied to
// a module object of a report (a data or code module) instead of the report itself. It
// reads only objects of the module's own class. No module object is part of this system:
// the class is registered for streaming so that stored layouts naming it still read.

#include "report/templates/template.h"

#include <memory>

class TppLayoutSwap;
class TppRelative;

class TppReportModuleTemplate : public TppTemplate {
    RL_CLASS(TppReportModuleTemplate, TppTemplate)
public:
    explicit TppReportModuleTemplate(TComponent* owner);
    ~TppReportModuleTemplate() override;

    TppRelative* Module() const;

    void ComponentRead(TComponent* component) override;
    bool BeforeLoad() override;
    void AfterLoad(bool success) override;
    // The module takes over the contents of a fresh module of its class.
    void New() override;

protected:
    bool LoadReadLayout() const override;

private:
    std::unique_ptr<TppLayoutSwap> swap_;
};
