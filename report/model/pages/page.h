#pragma once
// TppPage: a generated page. Its numbers and flags, a copy of the printer setup it was laid
// out for, and its draw commands as its children (in the order added; the page owns
// them). Devices draw it, the publisher keeps copies of final pages, archives and
// background printing carry it as a component stream.

#include "platform/core/datetime.h"
#include "report/foundation/relative.h"
#include "report/foundation/rtti.h"
#include "report/foundation/types.h"

#include <memory>
#include <vector>

class TppDevice;
class TppDrawCommand;
class TppPageDef;
class TppPrinterSetup;

class TppPage : public TppRelative {
    RL_CLASS(TppPage, TppRelative)
public:
    explicit TppPage(TComponent* owner);

    // From another page only (anything else raises the platform's assignment error): the
    // numbers, flags, producer and printer setup, and a deep copy of every draw command.
    void Assign(TPersistent* source) override;
    // Frees the draw commands and resets the numbers and flags; Color, FirstPage,
    // PassSetting, PrintDateTime, the producer and the printer setup stay.
    void Clear();
    // "Page 3 of 10" and "Page 3" in the current language.
    QString GetDescription() const;
    QString GetShortDescription() const;

    int GetDrawCommandCount() const { return static_cast<int>(drawCommands_.size()); }
    TppDrawCommand* GetDrawCommand(int index) const;
    int GetClickableCount() const;
    // None when the page has no clickable commands.
    TppDrawCommand* GetClickable(int index) const;
    TppPageDef* GetPageDef() const;
    void FreeDrawCommands();
    // Takes every draw command off like FreeDrawCommands, but keeps as spares those that
    // can be made as new: the engine fills its one page again and again.
    void RecycleDrawCommands();
    // A spare of exactly this class, as new, owned by the page but on none; none when
    // there is no such spare.
    TppDrawCommand* TakeSpareDrawCommand(TClass cls);

    // Appends the command and takes it over as its owner; refuses a second outline
    // command with EOutlineError, leaving the page as it was. A command joins a page
    // through its own SetPage, which calls these two.
    void AddDrawCommand(TppDrawCommand* drawCommand);
    // Takes the command out without freeing it; the page stops owning it.
    void RemoveDrawCommand(TppDrawCommand* drawCommand);
    bool HasUpdateables() const { return updateables_ != nullptr; }
    // Recomputes the page-number texts; with a device, redraws each one that changed.
    void UpdateDrawCommands(TppDevice* device);
    TppDrawCommand* GetOutlineDrawCommand() const;

    int AbsolutePageNo() const { return absolutePageNo_; }
    void SetAbsolutePageNo(int value) { absolutePageNo_ = value; }
    int AbsolutePageCount() const { return absolutePageCount_; }
    void SetAbsolutePageCount(int value) { absolutePageCount_ = value; }
    // Generated but not drawn: it only served to find page breaks and counts.
    bool Calculation() const { return calculation_; }
    void SetCalculation(bool value) { calculation_ = value; }
    int Color() const { return color_; }
    void SetColor(int value) { color_ = value; }
    int ControlGroupBreakNo() const { return controlGroupBreakNo_; }
    void SetControlGroupBreakNo(int value) { controlGroupBreakNo_ = value; }
    QString DocumentName() const { return documentName_; }
    void SetDocumentName(const QString& value) { documentName_ = value; }
    bool Final() const { return final_; }
    void SetFinal(bool value) { final_ = value; }
    bool FirstPage() const { return firstPage_; }
    void SetFirstPage(bool value) { firstPage_ = value; }
    int LanguageIndex() const { return languageIndex_; }
    void SetLanguageIndex(int value) { languageIndex_ = value; }
    bool LastPage() const { return lastPage_; }
    void SetLastPage(bool value) { lastPage_ = value; }
    int PageNo() const { return pageNo_; }
    void SetPageNo(int value) { pageNo_ = value; }
    int PageCount() const { return pageCount_; }
    void SetPageCount(int value) { pageCount_ = value; }
    TppPassSettingType PassSetting() const { return passSetting_; }
    void SetPassSetting(TppPassSettingType value) { passSetting_ = value; }
    TDateTime PrintDateTime() const { return printDateTime_; }
    void SetPrintDateTime(TDateTime value) { printDateTime_ = value; }
    TppPrinterSetup* PrinterSetup() const { return printerSetup_; }
    // Copies; none is ignored.
    void SetPrinterSetup(TppPrinterSetup* value);
    // The report that made the page; not streamed.
    TComponent* Producer() const { return producer_; }
    void SetProducer(TComponent* value);

    void AddChild(TppRelative* child) override;
    void InsertChild(int index, TppRelative* child) override;
    void RemoveChild(TppRelative* child) override;
    void Loaded() override;
    void Notification(TComponent* component, TOperation operation) override;
    void BeforeDestruction() override;

private:
    using CommandList = std::vector<TppDrawCommand*>;

    static void AddTo(std::unique_ptr<CommandList>& list, TppDrawCommand* command);
    static void RemoveFrom(std::unique_ptr<CommandList>& list, TppDrawCommand* command);

    // The children that are draw commands (a damaged stream may add others).
    CommandList drawCommands_;
    // Kept by RecycleDrawCommands, the last command of the page first.
    CommandList spares_;
    std::unique_ptr<CommandList> clickables_;
    std::unique_ptr<CommandList> updateables_;
    int absolutePageNo_ = 0;
    int absolutePageCount_ = 0;
    bool calculation_ = false;
    int color_ = 16777215;
    int controlGroupBreakNo_ = 0;
    QString documentName_;
    bool final_ = false;
    bool firstPage_ = false;
    int languageIndex_ = 0;
    bool lastPage_ = false;
    int pageNo_ = 0;
    int pageCount_ = 0;
    TppPassSettingType passSetting_ = psOnePass;
    TDateTime printDateTime_ = 0;
    TppPrinterSetup* printerSetup_;
    TComponent* producer_ = nullptr;
};

// By-name access: adds the method RemoveDrawCommand (aDrawCommand).
class TraTppPageRTTI : public TraTComponentRTTI {
    RA_RTTI_CLASS(TraTppPageRTTI, TraTComponentRTTI)
public:
    TClass DescribedClass() const override;
    bool GetPropDescription(TClass cls, const QString& name,
                            TraPropDescription& desc) const override;
    std::unique_ptr<TraParamList> GetParams(const QString& name) const override;
    bool CallMethod(TObject* obj, const QString& name, TraParamList* params) const override;
};
