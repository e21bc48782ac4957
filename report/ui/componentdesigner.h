#pragma once
// TppComponentDesigner: the abstract designer window as report objects and the designer
// component see it. It follows the designer registration list, so the window learns when
// plug-in page classes come or go.

#include "platform/ui/forms.h"
#include "report/foundation/designerregistry.h"
#include "report/foundation/types.h"

class QWidget;
class TppRegListSubscriber;

class TppComponentDesigner : public TForm {
    RL_CLASS(TppComponentDesigner, TForm)
public:
    explicit TppComponentDesigner(TComponent* owner);

    TppHelpEvent OnHelp;
    TppSelectionChangeEvent OnSelectionChange;
    TppRegListSubscriber* RegistrationSubscriber() const { return subscriber_; }

    // The window rebuilds its plug-in pages.
    virtual void RegisteredClassesChanged() {}
    // The handler may change the file or keyphrase, or cancel the call.
    virtual void HelpRequest(TObject* sender, QString& helpFile, QString& keyphrase,
                             bool& callHelp);
    virtual void SetReport(TComponent* report);
    virtual TComponent* GetReport() const { return report_; }
    virtual void SelectReportTab(TComponent*) {}
    virtual QWidget* GetStatusBar() const { return nullptr; }
    virtual bool GetCanDesign() const { return true; }
    virtual void Modified() {}
    virtual void DesignerHook() {}
    virtual void SetSelection(TppDesignerSelectionList* selection) = 0;

    void SelectionChanged(TppDesignerSelectionList* selection);

    void Notification(TComponent* component, TOperation operation) override;
    void BeforeDestruction() override;

protected:
    ~TppComponentDesigner() override;

private:
    void RegListChanged(TObject* sender);

    TComponent* report_ = nullptr;
    TppRegListSubscriber* subscriber_;
};
