#pragma once
// TppDesignerPage: a page that a plug-in adds to the designer window, before Design and
// Preview. Its class is registered in the designer registration list for the window's class
// name; every window makes one page of each registered class on a tab sheet of its own and
// tells it of the window's life through numbered notifications.

#include "report/foundation/types.h"
#include "report/ui/designpage.h"

class TTabSheet;
class TppCustomReport;
class TppDesignerWindow;

// What the window tells its plug-in pages.
enum TppDesignerPageNotification : int {
    ppnPreviewEntering = 0,
    ppnPreviewLeft = 1, // also when the window closes with a snapshot pending
    ppnDesignerClosed = 2,
    ppnCloseQuery = 3, // the only one a page may refuse
    ppnSettingsSaved = 4,
    ppnSettingsRead = 5,
    ppnTemplateLoadBegin = 6,
    ppnTemplateLoadEnd = 7,
    ppnTemplateSaveBegin = 8,
};

class TppDesignerPage : public TppCustomDesignPage {
    RL_CLASS(TppDesignerPage, TppCustomDesignPage)
public:
    explicit TppDesignerPage(TComponent* owner);

    // Runs once after creation: the page puts its controls on its sheet.
    virtual void Setup(TTabSheet* sheet, TppDesignerWindow* window);
    TTabSheet* Sheet() const { return sheet_; }
    TppDesignerWindow* Window() const { return window_; }
    // Pages stand in the order of this index, compared as text.
    virtual int OrderIndex() const { return 0; }
    TppCustomReport* Report() const { return report_; }
    virtual void SetReport(TppCustomReport* report);
    virtual void SetLanguage(TppLanguageType language) { language_ = language; }
    TppLanguageType Language() const { return language_; }
    // Asked before the page is entered or left; clearing allow keeps the page as it is.
    virtual void TabChangeQuery(bool& allow);
    // A notification of TppDesignerPageNotification; the answer counts only for the close
    // query, where false keeps the window open.
    virtual bool Notify(int code);
    void Refresh() override {}

    void Notification(TComponent* component, TOperation operation) override;

protected:
    ~TppDesignerPage() override;

private:
    TTabSheet* sheet_ = nullptr;
    TppDesignerWindow* window_ = nullptr;
    TppCustomReport* report_ = nullptr;
    TppLanguageType language_{};
};

// Registers a class deriving from TppDesignerPage for every designer window, living and to
// come; unregistering removes its pages.
void ppRegisterDesignerPage(TClass pageClass);
void ppUnRegisterDesignerPage(TClass pageClass);
// The page class a registration stands for; none for other objects in the list.
TClass ppDesignerPageClassOf(TObject* registration);
