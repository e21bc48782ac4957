#pragma once
// TppDesigner: the component an application places on its form to give its users the
// report designer. It holds the designer's configuration and the application's event
// handlers (both streamed with the form), creates the designer window on first use, copies
// its configuration and handlers into the window and keeps the two in step, and shows the
// window modally. It draws nothing and designs nothing itself.

#include "platform/ui/forms.h"
#include "report/foundation/communicator.h"
#include "report/foundation/designerregistry.h"
#include "report/foundation/types.h"

#include <QString>
#include <QStringList>

class TIcon;
class TMainMenu;
class TStringList;
class TppCustomReport;
class TppDataSettings;
class TppDesignerWindow;

class TppDesigner : public TppCommunicator {
    RL_CLASS(TppDesigner, TppCommunicator)
public:
    explicit TppDesigner(TComponent* owner);

    // Gets the window (making it on the first call) and shows it modally; nothing when no
    // window can be made.
    void ShowModal();
    // The window, made when there is none yet.
    TppDesignerWindow* GetDesignerWindow();
    // Makes and configures the window. Raises EDesignError when one exists; none in the
    // development tool's design mode.
    TppDesignerWindow* CreateDesignerWindow();
    TppDesignerWindow* Window() const { return window_; }
    // Makes the storage kind named IniStorageType, with IniStorageName, the current one.
    void SelectIniStorage();
    // The component classes the palettes may show: the registered ones without the kinds
    // ShowComponents leaves out.
    void BuildShownComponentList(TStrings* list) const;
    const TStringList* ShownComponentList() const { return shownComponents_; }

    // --- published ---------------------------------------------------------------------------
    bool AllowDataSettingsChange() const { return allowDataSettingsChange_; }
    void SetAllowDataSettingsChange(bool value) { allowDataSettingsChange_ = value; }
    bool AllowSaveToFile() const { return allowSaveToFile_; }
    void SetAllowSaveToFile(bool value);
    QString Caption() const { return caption_; }
    void SetCaption(const QString& value);
    TppDataSettings* DataSettings() const { return dataSettings_; }
    void SetDataSettings(TppDataSettings* value);
    bool EnableHelp() const { return enableHelp_; }
    void SetEnableHelp(bool value) { enableHelp_ = value; }
    QString HelpFile() const { return helpFile_; }
    void SetHelpFile(const QString& value) { helpFile_ = value; }
    TIcon* Icon() const { return icon_; }
    void SetIcon(TIcon* value);
    TMainMenu* MergeMenu() const { return mergeMenu_; }
    void SetMergeMenu(TMainMenu* value);
    TPosition Position() const { return position_; }
    void SetPosition(TPosition value);
    TppShowComponents ShowComponents() const { return showComponents_; }
    void SetShowComponents(TppShowComponents value);
    TppScriptInterfaceOptions ScriptInterface() const { return scriptInterface_; }
    void SetScriptInterface(TppScriptInterfaceOptions value);
    TppScriptOptions ScriptOptions() const { return scriptOptions_; }
    void SetScriptOptions(TppScriptOptions value);
    TppCustomReport* Report() const { return report_; }
    void SetReport(TppCustomReport* value);
    // The window's values while the window exists.
    bool ShowData() const;
    void SetShowData(bool value);
    QString IniStorageType() const { return iniStorageType_; }
    // Accepted only when a storage kind has that description.
    void SetIniStorageType(const QString& value);
    QString IniStorageName() const { return iniStorageName_; }
    void SetIniStorageName(const QString& value);
    bool TabsVisible() const { return tabsVisible_; }
    void SetTabsVisible(bool value);
    bool Visible() const;
    void SetVisible(bool value);
    int WindowHeight() const;
    void SetWindowHeight(int value);
    int WindowLeft() const;
    void SetWindowLeft(int value);
    int WindowTop() const;
    void SetWindowTop(int value);
    int WindowWidth() const;
    void SetWindowWidth(int value);
    TWindowState WindowState() const;
    void SetWindowState(TWindowState value);
    int WindowTag() const;
    void SetWindowTag(int value);

    // --- events ------------------------------------------------------------------------------
    // Each assignment reaches an existing window at once.
    void SetOnActivate(const TNotifyEvent& value);
    void SetOnAssignField(const TNotifyEvent& value);
    void SetOnClose(const TCloseEvent& value);
    void SetOnCloseQuery(const TCloseQueryEvent& value);
    void SetOnCreateComponent(const TppComponentEvent& value);
    void SetOnCreateReport(const TppCreateReportEvent& value);
    void SetOnCustomOpenDoc(const TNotifyEvent& value);
    void SetOnCustomSaveDoc(const TNotifyEvent& value);
    void SetOnDestroyComponent(const TppComponentEvent& value);
    void SetOnDeactivate(const TNotifyEvent& value);
    void SetOnDestroy(const TNotifyEvent& value);
    void SetOnGetDataNames(const TppGetDataNamesEvent& value);
    void SetOnGetDisplayFormats(const TppGetDisplayFormatsEvent& value);
    void SetOnGetFields(const TppGetFieldsEvent& value);
    void SetOnHelp(const TppHelpEvent& value);
    void SetOnHide(const TNotifyEvent& value);
    void SetOnResize(const TNotifyEvent& value);
    void SetOnReportSelected(const TNotifyEvent& value);
    void SetOnSelectionChanged(const TppSelectionChangeEvent& value);
    void SetOnTabChange(const TppTabChangeEvent& value);
    void SetOnTabChanged(const TNotifyEvent& value);
    void SetOnValidateComponent(const TppValidateComponentEvent& value);

    TNotifyEvent OnActivate;
    TNotifyEvent OnAssignField;
    TCloseEvent OnClose;
    TCloseQueryEvent OnCloseQuery;
    TNotifyEvent OnCreate;
    TppComponentEvent OnCreateComponent;
    TppCreateReportEvent OnCreateReport;
    TNotifyEvent OnCustomOpenDoc;
    TNotifyEvent OnCustomSaveDoc;
    TppComponentEvent OnDestroyComponent;
    TNotifyEvent OnDeactivate;
    TNotifyEvent OnDestroy;
    TppGetDataNamesEvent OnGetDataNames;
    TppGetDisplayFormatsEvent OnGetDisplayFormats;
    TppGetFieldsEvent OnGetFields;
    TppHelpEvent OnHelp;
    TNotifyEvent OnHide;
    TNotifyEvent OnResize;
    TNotifyEvent OnReportSelected;
    TppSelectionChangeEvent OnSelectionChanged;
    TNotifyEvent OnShow;
    TppTabChangeEvent OnTabChange;
    TNotifyEvent OnTabChanged;
    TppValidateComponentEvent OnValidateComponent;

    // The window's hooks.
    void WindowShown(TObject* sender);
    void WindowDestroyed();
    void ReportFreed();
    void DoHelp(TObject* sender, QString& helpFile, QString& keyphrase, bool& callHelp);

    void Loaded() override;
    void Notification(TComponent* component, TOperation operation) override;
    void Notify(TppCommunicator* communicator, int operation) override;
    void BeforeDestruction() override;
    ~TppDesigner() override;

private:
    void CopyEvents();
    void ApplyIcon();
    bool Streaming() const;

    TppDesignerWindow* window_ = nullptr;
    TStringList* shownComponents_;
    bool allowDataSettingsChange_ = false;
    bool allowSaveToFile_ = true;
    QString caption_ = QStringLiteral("Tessaly");
    TppDataSettings* dataSettings_;
    bool enableHelp_ = true;
    QString helpFile_;
    TIcon* icon_;
    TMainMenu* mergeMenu_ = nullptr;
    TPosition position_ = poScreenCenter;
    TppShowComponents showComponents_;
    TppScriptInterfaceOptions scriptInterface_;
    TppScriptOptions scriptOptions_;
    TppCustomReport* report_ = nullptr;
    bool showData_ = true;
    QString iniStorageType_;
    QString iniStorageName_;
    bool tabsVisible_ = true;
    bool visible_ = true;
    int windowHeight_ = 400;
    int windowLeft_ = 100;
    int windowTop_ = 50;
    int windowWidth_ = 600;
    TWindowState windowState_ = wsNormal;
    int windowTag_ = 0;
};
