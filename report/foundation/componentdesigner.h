#pragma once
// TppComponentDesigner: the abstract designer window as report objects and the designer
// component see it. It follows the designer registration list, so the window learns when
// plug-in page classes come or go.

#include "platform/core/events.h"
#include "platform/core/lists.h"
#include "platform/ui/forms.h"
#include "report/foundation/types.h"

class QWidget;
class TppRegList;
class TppRegListSubscriber;

class TppDesignerSelectionList : public TList {
public:
    TObject* GetItem(int index) const { return static_cast<TObject*>(Items(index)); }
};

using TppSelectionChangeEvent = TEvent<void(TppDesignerSelectionList* aSelection)>;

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

// The designer registration list: class names with their designer page classes.
TppRegList* ppDesignerRegistrationList();
// Appends the object of every entry named exactly as cls, in list order.
void ppGetDesignerRegistrations(TClass cls, TList* list);
// Foundation shutdown.
void ppFreeDesignerRegistrationList();
