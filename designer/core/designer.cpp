/*
 * Carries the designer's configuration as a streamable component and passes it to a designer
 * window that is created only when first asked for. Setters keep the value in a field and, when a
 * window exists, forward it; CreateDesignerWindow hands the stored values to a new window, and
 * WindowShown adds the script and component choices at each show. Getters for size, position,
 * state and visibility answer from the window while there is one. Since the window, report, merge
 * menu and data dictionary can each be freed elsewhere, callbacks and notifications clear the
 * pointers kept here.
 */
#include "designer/core/designer.h"

#include "designer/core/datasettings.h"
#include "designer/core/designerwindow.h"
#include "platform/core/lists.h"
#include "platform/graphics/graphic.h"
#include "platform/ui/menus.h"
#include "report/foundation/errors.h"
#include "report/foundation/inistorage.h"
#include "report/foundation/registries.h"
#include "report/foundation/reglist.h"
#include "report/foundation/utils.h"
#include "report/model/report/customreport.h"

#include <QScopeGuard>

// A declared default must equal the value the constructor leaves, because a property equal to its
// default need not be stored and then has to come out right without being read. 1048575 is 2^20 -
// 1, one bit for each of the 20 component kinds; 3 sets the two lowest bits and 63 the six lowest.
RL_DEFINE_CLASS(TppDesigner) {
    b.Property("AllowDataSettingsChange", &TppDesigner::AllowDataSettingsChange,
               &TppDesigner::SetAllowDataSettingsChange)
        .Default(false);
    b.Property("AllowSaveToFile", &TppDesigner::AllowSaveToFile, &TppDesigner::SetAllowSaveToFile)
        .Default(true);
    b.Property("Caption", &TppDesigner::Caption, &TppDesigner::SetCaption);
    b.Property("DataSettings", &TppDesigner::DataSettings, &TppDesigner::SetDataSettings);
    b.Property("EnableHelp", &TppDesigner::EnableHelp, &TppDesigner::SetEnableHelp).Default(true);
    b.Property("HelpFile", &TppDesigner::HelpFile, &TppDesigner::SetHelpFile);
    b.Property("Icon", &TppDesigner::Icon, &TppDesigner::SetIcon);
    b.Property("MergeMenu", &TppDesigner::MergeMenu, &TppDesigner::SetMergeMenu);
    b.Property("Position", &TppDesigner::Position, &TppDesigner::SetPosition);
    b.Property("ShowComponents", &TppDesigner::ShowComponents, &TppDesigner::SetShowComponents)
        .Default(TppShowComponents::FromBits(1048575));
    // SetScriptOptions trims its value by the current ScriptInterface, so code that sets both must
    // set the interface first.
    b.Property("ScriptInterface", &TppDesigner::ScriptInterface, &TppDesigner::SetScriptInterface)
        .Default(TppScriptInterfaceOptions::FromBits(3));
    b.Property("ScriptOptions", &TppDesigner::ScriptOptions, &TppDesigner::SetScriptOptions)
        .Default(TppScriptOptions::FromBits(63));
    b.Property("Report", &TppDesigner::Report, &TppDesigner::SetReport);
    b.Property("ShowData", &TppDesigner::ShowData, &TppDesigner::SetShowData).Default(true);
    b.Property("IniStorageType", &TppDesigner::IniStorageType, &TppDesigner::SetIniStorageType);
    b.Property("IniStorageName", &TppDesigner::IniStorageName, &TppDesigner::SetIniStorageName);
    b.Property("TabsVisible", &TppDesigner::TabsVisible, &TppDesigner::SetTabsVisible)
        .Default(true);
    b.Property("Visible", &TppDesigner::Visible, &TppDesigner::SetVisible).Default(true);
    b.Property("WindowHeight", &TppDesigner::WindowHeight, &TppDesigner::SetWindowHeight);
    b.Property("WindowLeft", &TppDesigner::WindowLeft, &TppDesigner::SetWindowLeft);
    b.Property("WindowTop", &TppDesigner::WindowTop, &TppDesigner::SetWindowTop);
    b.Property("WindowWidth", &TppDesigner::WindowWidth, &TppDesigner::SetWindowWidth);
    b.Property("WindowState", &TppDesigner::WindowState, &TppDesigner::SetWindowState)
        .Default(wsNormal);
    b.Property("WindowTag", &TppDesigner::WindowTag, &TppDesigner::SetWindowTag).Default(0);
    // Events are bound as plain members, so writing one this way does not reach an existing
    // window; CopyEvents hands them over when the window is created.
    b.Field("OnActivate", &TppDesigner::OnActivate);
    b.Field("OnAssignField", &TppDesigner::OnAssignField);
    b.Field("OnClose", &TppDesigner::OnClose);
    b.Field("OnCloseQuery", &TppDesigner::OnCloseQuery);
    b.Field("OnCreate", &TppDesigner::OnCreate);
    b.Field("OnCreateComponent", &TppDesigner::OnCreateComponent);
    b.Field("OnCreateReport", &TppDesigner::OnCreateReport);
    b.Field("OnCustomOpenDoc", &TppDesigner::OnCustomOpenDoc);
    b.Field("OnCustomSaveDoc", &TppDesigner::OnCustomSaveDoc);
    b.Field("OnDestroyComponent", &TppDesigner::OnDestroyComponent);
    b.Field("OnDeactivate", &TppDesigner::OnDeactivate);
    b.Field("OnDestroy", &TppDesigner::OnDestroy);
    b.Field("OnGetDataNames", &TppDesigner::OnGetDataNames);
    b.Field("OnGetDisplayFormats", &TppDesigner::OnGetDisplayFormats);
    b.Field("OnGetFields", &TppDesigner::OnGetFields);
    b.Field("OnHelp", &TppDesigner::OnHelp);
    b.Field("OnHide", &TppDesigner::OnHide);
    b.Field("OnResize", &TppDesigner::OnResize);
    b.Field("OnReportSelected", &TppDesigner::OnReportSelected);
    b.Field("OnSelectionChanged", &TppDesigner::OnSelectionChanged);
    b.Field("OnShow", &TppDesigner::OnShow);
    b.Field("OnTabChange", &TppDesigner::OnTabChange);
    b.Field("OnTabChanged", &TppDesigner::OnTabChanged);
    b.Field("OnValidateComponent", &TppDesigner::OnValidateComponent);
}

namespace {

constexpr std::uint32_t kAllComponents = 1048575; // the 20 kinds

} // namespace

TppDesigner::TppDesigner(TComponent* owner)
    : TppCommunicator(owner), shownComponents_(new TStringList),
      dataSettings_(new TppDataSettings(this)), icon_(NewObject<TIcon>()),
      showComponents_(TppShowComponents::FromBits(kAllComponents)),
      scriptInterface_({riDialog, riNotebookTab}),
      scriptOptions_({roViewVariables, roEditVariables, roViewEvents, roEditEvents, roViewGlobals,
                      roEditGlobals}) {
    // Starts from the storage class selected at this moment; with none, both names stay as they
    // were initialised. The type is kept as the class's description, the text SelectIniStorage
    // later uses to find the class again.
    if (TppIniStorageClass storage = TppIniStoragePlugIn::GetStorageClass()) {
        iniStorageType_ = storage->GetDescription();
        iniStorageName_ = storage->GetDefaultName();
    }
    // Catches changes made to the icon object itself, which do not pass through SetIcon.
    icon_->OnChange = TNotifyEvent::FromFunction([this](TObject*) { ApplyIcon(); });
    BuildShownComponentList(shownComponents_);
}

TppDesigner::~TppDesigner() = default;

// Order matters. The data settings pointer is nulled so that a later Notify skips it, and the
// report is released while the window still exists, so the window lets go of it too. The window
// goes last, with window_ cleared and its callback removed before Free, so that its destruction
// does not call back into this half-dismantled object.
void TppDesigner::BeforeDestruction() {
    delete dataSettings_;
    dataSettings_ = nullptr;
    SetReport(nullptr);
    FreeAndNil(icon_);
    delete shownComponents_;
    shownComponents_ = nullptr;
    if (window_) {
        TppDesignerWindow* window = window_;
        window_ = nullptr;
        window->OnWindowDestroyed = nullptr;
        window->Free();
    }
    inherited::BeforeDestruction();
}

bool TppDesigner::Streaming() const {
    return ComponentState().Contains(csLoading) || ComponentState().Contains(csReading);
}

// OnCreate is itself a streamed event, so it is raised here, once reading has supplied the
// handler, and not in the constructor.
void TppDesigner::Loaded() {
    inherited::Loaded();
    if (OnCreate) OnCreate(this);
}

// Reached through the FreeNotification requests made by the setters. The pointers are only
// cleared, since the component is already going away and must not be called.
void TppDesigner::Notification(TComponent* component, TOperation operation) {
    inherited::Notification(component, operation);
    if (operation != opRemove) return;
    if (component == report_) report_ = nullptr;
    if (component == mergeMenu_) mergeMenu_ = nullptr;
    if (component == window_) window_ = nullptr;
}

// Answers the link that SetDataDictionary placed on this component. Clearing through the setter
// removes the link as well as the pointer.
void TppDesigner::Notify(TppCommunicator* communicator, int operation) {
    inherited::Notify(communicator, operation);
    if (operation == ppopRemove && dataSettings_ && communicator &&
        communicator == dataSettings_->DataDictionary())
        dataSettings_->SetDataDictionary(nullptr);
}

// --- the window ----------------------------------------------------------------------------------

void TppDesigner::ShowModal() {
    // There is no window at design time, in which case nothing is shown.
    TppDesignerWindow* window = GetDesignerWindow();
    if (!window) return;
    window->IncludeState(dsShownModal);
    // Takes the modal flag off again however ShowModal ends, also by an exception.
    auto done = qScopeGuard([window] { window->ExcludeState(dsShownModal); });
    window->ShowModal();
}

TppDesignerWindow* TppDesigner::GetDesignerWindow() {
    return window_ ? window_ : CreateDesignerWindow();
}

// Callers that accept an existing window use GetDesignerWindow; calling this a second time throws.
// At design time it returns null, which callers must check.
TppDesignerWindow* TppDesigner::CreateDesignerWindow() {
    if (window_)
        throw EDesignError(
            QStringLiteral("TppDesigner.CreateDesignerWindow: DesignerWindow already exists."));
    if (IsDesigning()) return nullptr;
    // Must come before LoadSettings below, which reads from whichever storage is selected.
    SelectIniStorage();
    // Assigned at once because ApplyIcon and CopyEvents work on window_ and not on a parameter.
    window_ = NewObject<TppDesignerWindow>(this);
    window_->OnWindowDestroyed = [this] { WindowDestroyed(); };
    window_->OnReportFreed = [this] { ReportFreed(); };
    // OnShow and OnHelp are routed through the designer, which adds its own settings before
    // calling the application's handlers; this is why CopyEvents leaves them out.
    window_->OnShow = TNotifyEvent(this, &TppDesigner::WindowShown);
    window_->OnHelp = TppHelpEvent(this, &TppDesigner::DoHelp);
    if (mergeMenu_) window_->MainMenu()->Merge(mergeMenu_);
    window_->SetTabsVisible(tabsVisible_);
    window_->SetAllowSaveToFile(allowSaveToFile_);
    window_->SetCaptionText(caption_);
    ApplyIcon();
    window_->SetPosition(position_);
    window_->SetShowData(showData_);
    window_->SetHeight(windowHeight_);
    window_->SetLeft(windowLeft_);
    window_->SetTop(windowTop_);
    window_->SetWidth(windowWidth_);
    window_->SetWindowState(windowState_);
    window_->SetTag(windowTag_);
    // Handlers are in place before the report is handed over, so events raised from then on reach
    // the application.
    CopyEvents();
    window_->SetReport(report_);
    // The saved position and size win over the component's.
    window_->LoadSettings();
    return window_;
}

// Takes the handlers as they are now; later changes reach the window through the event setters at
// the end of the file. The designer's OnSelectionChanged goes to the window's OnSelectionChange.
void TppDesigner::CopyEvents() {
    TppDesignerWindow* w = window_;
    w->OnActivate = OnActivate;
    w->OnAssignField = OnAssignField;
    w->OnClose = OnClose;
    w->OnCloseQuery = OnCloseQuery;
    w->OnCreateReport = OnCreateReport;
    w->OnCreateComponent = OnCreateComponent;
    w->OnCustomOpenDoc = OnCustomOpenDoc;
    w->OnCustomSaveDoc = OnCustomSaveDoc;
    w->OnDestroyComponent = OnDestroyComponent;
    w->OnDeactivate = OnDeactivate;
    w->OnDestroy = OnDestroy;
    w->OnGetDataNames = OnGetDataNames;
    w->OnGetDisplayFormats = OnGetDisplayFormats;
    w->OnGetFields = OnGetFields;
    w->OnHide = OnHide;
    w->OnResize = OnResize;
    w->OnReportSelected = OnReportSelected;
    w->OnSelectionChange = OnSelectionChanged;
    w->OnTabChange = OnTabChange;
    w->OnTabChanged = OnTabChanged;
    w->OnValidateComponent = OnValidateComponent;
}

// The selection is made on the plug-in class itself, not on this designer, so it holds for other
// users of the storage too. An unknown type leaves the previous class and name in force.
void TppDesigner::SelectIniStorage() {
    TppIniStorageClass storage = TppIniStoragePlugIns::GetPlugInClass(iniStorageType_);
    if (!storage) return;
    TppIniStoragePlugIn::SetStorageClass(storage);
    TppIniStoragePlugIn::SetStorageName(iniStorageName_);
}

// Script settings are pushed at each show because their setters forward only to a visible window;
// a change made while it was hidden arrives here.
void TppDesigner::WindowShown(TObject*) {
    if (window_) {
        window_->SetTabsVisible(tabsVisible_);
        window_->SetScriptInterface(scriptInterface_);
        window_->SetScriptOptions(scriptOptions_);
        // With every kind shown the window keeps its own list, so nothing is sent.
        if (showComponents_.Bits() != kAllComponents)
            window_->SetShownComponents(shownComponents_->ToStringList());
    }
    // The sender is the window, not the designer component.
    if (OnShow) OnShow(window_);
}

// Called when the window goes away by itself. The next GetDesignerWindow then builds a new one
// from the stored fields.
void TppDesigner::WindowDestroyed() {
    window_ = nullptr;
}

// The window reports that its report was freed, so the pointer is dropped without calling back
// into the window, as SetReport would.
void TppDesigner::ReportFreed() {
    if (report_) report_->RemoveFreeNotification(this);
    report_ = nullptr;
}

// Later steps override earlier ones: EnableHelp sets callHelp whatever it held, a non-empty
// HelpFile replaces the incoming file, and the application's OnHelp sees both and has the last
// word. It can therefore allow help even when EnableHelp is false.
void TppDesigner::DoHelp(TObject* sender, QString& helpFile, QString& keyphrase, bool& callHelp) {
    callHelp = enableHelp_;
    if (!helpFile_.isEmpty()) helpFile = helpFile_;
    if (OnHelp) OnHelp(sender, helpFile, keyphrase, callHelp);
}

// Works by exclusion: only classes matching a switched-off kind are left out, so a registered
// class with no kind of its own is always listed. The class name comes from the enumerator by
// replacing its two-letter prefix, so one spelled xxSample would hide TppSample. Enumerators must
// keep that form, or switching them off has no effect. The registry's order is preserved.
void TppDesigner::BuildShownComponentList(TStrings* list) const {
    QStringList hidden;
    const TTypeInfo* kinds = TypeInfoOf<TppShowComponent>();
    for (int kind = static_cast<int>(kinds->MaxValue); kind >= 0; --kind)
        if (!showComponents_.Contains(static_cast<TppShowComponent>(kind)))
            hidden << QStringLiteral("Tpp") + kinds->EnumName(kind).mid(2);
    list->Clear();
    TppRegList* registry = ppComponentRegistry();
    for (int i = 0; i < registry->Count(); ++i)
        if (!hidden.contains(registry->Get(i))) list->Add(registry->Get(i));
}

// --- settings passed to the window ---------------------------------------------------------------

void TppDesigner::SetAllowSaveToFile(bool value) {
    allowSaveToFile_ = value;
    if (window_) window_->SetAllowSaveToFile(value);
}

void TppDesigner::SetCaption(const QString& value) {
    caption_ = value;
    if (window_) window_->SetCaptionText(value);
}

// Copies the values into the designer's own object, so the caller keeps ownership of what it
// passes. Null is ignored, since the designer needs settings until it is destroyed.
void TppDesigner::SetDataSettings(TppDataSettings* value) {
    if (value) dataSettings_->Assign(value);
}

void TppDesigner::SetIcon(TIcon* value) {
    icon_->Assign(value);
    ApplyIcon();
}

// Both checks are needed: the icon can change before a window exists, and BeforeDestruction frees
// the icon while the window is still there.
void TppDesigner::ApplyIcon() {
    if (window_ && icon_) window_->SetIcon(icon_);
}

// The free notification is moved from the old menu to the new one, so that Notification clears the
// pointer if the menu is freed first. The menu stays owned by others.
void TppDesigner::SetMergeMenu(TMainMenu* value) {
    if (value == mergeMenu_) return;
    if (mergeMenu_) mergeMenu_->RemoveFreeNotification(this);
    mergeMenu_ = value;
    if (mergeMenu_) mergeMenu_->FreeNotification(this);
    if (window_) window_->MainMenu()->Merge(mergeMenu_);
}

void TppDesigner::SetPosition(TPosition value) {
    position_ = value;
    if (window_) window_->SetPosition(value);
}

// The list is rebuilt before it is sent. Unlike WindowShown, this also sends the full list, which
// is needed to bring kinds back in a window that was given a shorter one.
void TppDesigner::SetShowComponents(TppShowComponents value) {
    if (value == showComponents_) return;
    showComponents_ = value;
    BuildShownComponentList(shownComponents_);
    if (window_) window_->SetShownComponents(shownComponents_->ToStringList());
}

void TppDesigner::SetScriptInterface(TppScriptInterfaceOptions value) {
    if (value == scriptInterface_) return;
    const TppScriptInterfaceOptions old = scriptInterface_;
    scriptInterface_ = value;
    // While streaming, the options are left alone, because they have a stored value of their own
    // that must not be replaced by derived ones.
    if (Streaming()) return;
    if (window_ && window_->TForm::Visible()) window_->SetScriptInterface(value);
    const TppScriptInterfaceOptions dialogOnly{riDialog};
    // Options follow the interface: none for an empty one, the two variable options for the dialog
    // alone, and all six when the notebook tab is newly added. Going from {riDialog} to both gives
    // all six, while going from {riNotebookTab} to both keeps the current options, so a hand-made
    // choice survives.
    if (value.Empty())
        scriptOptions_ = {};
    else if (value == dialogOnly)
        scriptOptions_ = {roViewVariables, roEditVariables};
    else if (value.Contains(riNotebookTab) && !old.Contains(riNotebookTab))
        scriptOptions_ = {roViewVariables, roEditVariables, roViewEvents,
                          roEditEvents,    roViewGlobals,   roEditGlobals};
}

// Ignored while the interface is empty. Otherwise roViewVariables is always added, and editing
// events or globals brings in viewing them. Example: {roEditEvents} becomes {roViewVariables} with
// the dialog alone, but {roViewVariables, roViewEvents, roEditEvents} once the notebook tab is
// there.
void TppDesigner::SetScriptOptions(TppScriptOptions value) {
    if (scriptInterface_.Empty()) return;
    const TppScriptInterfaceOptions dialogOnly{riDialog};
    if (scriptInterface_ == dialogOnly) {
        scriptOptions_ = (value * TppScriptOptions{roViewVariables, roEditVariables}) +
                         TppScriptOptions{roViewVariables};
    } else {
        scriptOptions_ = value + TppScriptOptions{roViewVariables};
        if (value.Contains(roEditEvents)) scriptOptions_.Include(roViewEvents);
        if (value.Contains(roEditGlobals)) scriptOptions_.Include(roViewGlobals);
    }
    if (window_ && window_->TForm::Visible()) window_->SetScriptOptions(scriptOptions_);
}

// The window releases the old report before the pointer and its free notification are changed. The
// new report is not given to the window while streaming; a window created later receives it in
// CreateDesignerWindow.
void TppDesigner::SetReport(TppCustomReport* value) {
    if (value == report_) return;
    if (window_ && report_) window_->SetReport(nullptr);
    if (report_) report_->RemoveFreeNotification(this);
    report_ = value;
    if (report_) report_->FreeNotification(this);
    if (window_ && !Streaming()) window_->SetReport(report_);
}

// The window's state wins while it exists, as it can change there without passing through
// SetShowData.
bool TppDesigner::ShowData() const {
    return window_ ? window_->ShowData() : showData_;
}

void TppDesigner::SetShowData(bool value) {
    showData_ = value;
    if (window_) window_->SetShowData(value);
}

// A type with no registered plug-in is refused and the old one kept. Without a window the choice
// is only remembered, and CreateDesignerWindow applies it.
void TppDesigner::SetIniStorageType(const QString& value) {
    if (!TppIniStoragePlugIns::GetPlugInClass(value)) return;
    iniStorageType_ = value;
    if (window_) SelectIniStorage();
}

void TppDesigner::SetIniStorageName(const QString& value) {
    iniStorageName_ = value;
    if (window_) SelectIniStorage();
}

void TppDesigner::SetTabsVisible(bool value) {
    tabsVisible_ = value;
    if (window_ && !Streaming()) window_->SetTabsVisible(value);
}

bool TppDesigner::Visible() const {
    return window_ ? window_->TForm::Visible() : visible_;
}

void TppDesigner::SetVisible(bool value) {
    visible_ = value;
    if (window_) window_->SetVisible(value);
}

// The field holds the value last set, not the window's. Example: with 600 set and the window
// resized to 700, this returns 700 while the window exists and 600 after it is gone, and 600 is
// what the next window starts from before LoadSettings. Left, top, width and state work alike.
int TppDesigner::WindowHeight() const {
    return window_ ? window_->Height() : windowHeight_;
}

void TppDesigner::SetWindowHeight(int value) {
    windowHeight_ = value;
    if (window_) window_->SetHeight(value);
}

int TppDesigner::WindowLeft() const {
    return window_ ? window_->Left() : windowLeft_;
}

void TppDesigner::SetWindowLeft(int value) {
    windowLeft_ = value;
    if (window_) window_->SetLeft(value);
}

int TppDesigner::WindowTop() const {
    return window_ ? window_->Top() : windowTop_;
}

void TppDesigner::SetWindowTop(int value) {
    windowTop_ = value;
    if (window_) window_->SetTop(value);
}

int TppDesigner::WindowWidth() const {
    return window_ ? window_->Width() : windowWidth_;
}

void TppDesigner::SetWindowWidth(int value) {
    windowWidth_ = value;
    if (window_) window_->SetWidth(value);
}

TWindowState TppDesigner::WindowState() const {
    return window_ ? window_->WindowState() : windowState_;
}

void TppDesigner::SetWindowState(TWindowState value) {
    windowState_ = value;
    if (window_) window_->SetWindowState(value);
}

// The form's tag is converted to int, the type this property is streamed with.
int TppDesigner::WindowTag() const {
    return window_ ? static_cast<int>(window_->Tag()) : windowTag_;
}

void TppDesigner::SetWindowTag(int value) {
    windowTag_ = value;
    if (window_) window_->SetTag(value);
}

// --- events passed to the window -----------------------------------------------------------------

#define RL_DESIGNER_EVENT(Name, Type, WindowField)                                                 \
    void TppDesigner::Set##Name(const Type& value) {                                               \
        Name = value;                                                                              \
        if (window_) window_->WindowField = value;                                                 \
    }

// Each line defines a setter that stores the handler and also gives it to an existing window. The
// third argument names the window's member, needed because OnSelectionChanged is called
// OnSelectionChange there. OnShow is not in the list, since WindowShown reads the designer's
// member at each show.
RL_DESIGNER_EVENT(OnActivate, TNotifyEvent, OnActivate)
RL_DESIGNER_EVENT(OnAssignField, TNotifyEvent, OnAssignField)
RL_DESIGNER_EVENT(OnClose, TCloseEvent, OnClose)
RL_DESIGNER_EVENT(OnCloseQuery, TCloseQueryEvent, OnCloseQuery)
RL_DESIGNER_EVENT(OnCreateComponent, TppComponentEvent, OnCreateComponent)
RL_DESIGNER_EVENT(OnCreateReport, TppCreateReportEvent, OnCreateReport)
RL_DESIGNER_EVENT(OnCustomOpenDoc, TNotifyEvent, OnCustomOpenDoc)
RL_DESIGNER_EVENT(OnCustomSaveDoc, TNotifyEvent, OnCustomSaveDoc)
RL_DESIGNER_EVENT(OnDestroyComponent, TppComponentEvent, OnDestroyComponent)
RL_DESIGNER_EVENT(OnDeactivate, TNotifyEvent, OnDeactivate)
RL_DESIGNER_EVENT(OnDestroy, TNotifyEvent, OnDestroy)
RL_DESIGNER_EVENT(OnGetDataNames, TppGetDataNamesEvent, OnGetDataNames)
RL_DESIGNER_EVENT(OnGetDisplayFormats, TppGetDisplayFormatsEvent, OnGetDisplayFormats)
RL_DESIGNER_EVENT(OnGetFields, TppGetFieldsEvent, OnGetFields)
RL_DESIGNER_EVENT(OnHide, TNotifyEvent, OnHide)
RL_DESIGNER_EVENT(OnResize, TNotifyEvent, OnResize)
RL_DESIGNER_EVENT(OnReportSelected, TNotifyEvent, OnReportSelected)
RL_DESIGNER_EVENT(OnSelectionChanged, TppSelectionChangeEvent, OnSelectionChange)
RL_DESIGNER_EVENT(OnTabChange, TppTabChangeEvent, OnTabChange)
RL_DESIGNER_EVENT(OnTabChanged, TNotifyEvent, OnTabChanged)
RL_DESIGNER_EVENT(OnValidateComponent, TppValidateComponentEvent, OnValidateComponent)

// While a window exists the application's handler becomes its help event itself.
RL_DESIGNER_EVENT(OnHelp, TppHelpEvent, OnHelp)

#undef RL_DESIGNER_EVENT
