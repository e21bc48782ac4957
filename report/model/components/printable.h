#pragma once
// TppPrintable: what every element printed on a band has. Bounds in thousandths of a
// millimetre (shown in Units), caption and text, font, border, colour, visibility, the data
// binding, the flags the band's generation reads and writes, and the making of the
// element's draw command. Never used directly: every component derives from TppComponent,
// which ties it to its band and completes the operations that need one.

#include "platform/core/alignment.h"
#include "platform/graphics/colors.h"
#include "platform/graphics/types.h"
#include "report/foundation/types.h"
#include "report/model/cache/cacheable.h"

#include <QString>
#include <vector>

class TFont;
class TppBorder;
class TppDataPipeline;
class TppDataPipelineList;
class TppDrawCommand;
class TppPage;
class TStrings;

// How a designer edits a component's default property in place.
enum TppPropEditType {
    peCaption,
    peDefault,
    peDataField,
    peDataPipeline,
    peEnumerated // a choice among the default property's values
};

class TppPrintable : public TppCacheable {
    RL_CLASS(TppPrintable, TppCacheable)
public:
    explicit TppPrintable(TComponent* owner);
    // The most derived class decides whether it is data-aware.
    void AfterConstruction() override;

    // --- bounds, relative to the parent (band or region) ---------------------------------------
    int mmLeft() const { return mmLeft_; }
    int mmTop() const { return mmTop_; }
    int mmWidth() const { return mmWidth_; }
    int mmHeight() const { return mmHeight_; }
    virtual void SetmmLeft(int value);
    virtual void SetmmTop(int value);
    virtual void SetmmWidth(int value);
    virtual void SetmmHeight(int value);
    virtual void SetBounds(int left, int top, int width, int height);
    // In Units; printer pixels use the printer's vertical resolution for all four.
    float GetLeft() const;
    float GetTop() const;
    float GetWidth() const;
    float GetHeight() const;
    void SetLeft(float value);
    void SetTop(float value);
    void SetWidth(float value);
    void SetHeight(float value);
    // Screen pixels, truncated.
    int GetSpLeft() const;
    int GetSpTop() const;
    int GetSpWidth() const;
    int GetSpHeight() const;
    void SetSpLeft(int value);
    void SetSpTop(int value);
    void SetSpWidth(int value);
    void SetSpHeight(int value);
    void SetSpBounds(int left, int top, int width, int height);
    void SetUnitBounds(float left, float top, float width, float height);
    TRect GetSpBoundsRect() const;
    TRect GetSpClientRect() const;
    virtual TRect GetClientRect() const;
    TppUnitType Units() const { return units_; }
    virtual void SetUnits(TppUnitType value) { units_ = value; }
    float MMThousandthsToUnits(int value, TppUnitType unit, int axis) const;
    int UnitsToMMThousandths(TppUnitType unit, int axis, float value) const;

    // --- appearance --------------------------------------------------------------------------
    virtual QString GetCaption();
    // The designed caption as stored, without filling it in.
    const QString& Caption() const { return caption_; }
    virtual void SetCaption(const QString& value);
    virtual QString GetText() { return text_; }
    virtual void SetText(const QString& value);
    const QString& Text() const { return text_; }
    TFont* Font() const;
    virtual void SetFont(TFont* value);
    TppBorder* Border() const { return border_; }
    virtual void SetBorder(TppBorder* value);
    TColor Color() const { return color_; }
    virtual void SetColor(TColor value);
    bool Transparent() const { return transparent_; }
    virtual void SetTransparent(bool value);
    bool Visible() const { return visible_; }
    virtual void SetVisible(bool value);
    TAlignment Alignment() const { return alignment_; }
    virtual void SetAlignment(TAlignment value);
    TppTextAlignment TextAlignment() const { return textAlignment_; }
    virtual void SetTextAlignment(TppTextAlignment value);
    bool AutoSize() const { return autoSize_; }
    virtual void SetAutoSize(bool value);
    // Without announcement or recomputation (the text components' constructors).
    void StoreAutoSize(bool value) { autoSize_ = value; }
    bool WordWrap() const { return wordWrap_; }
    virtual void SetWordWrap(bool value);
    bool ForceJustifyLastLine() const { return forceJustifyLastLine_; }
    virtual void SetForceJustifyLastLine(bool value);
    bool ParentWidth() const { return parentWidth_; }
    virtual void SetParentWidth(bool value) { parentWidth_ = value; }
    bool ParentHeight() const { return parentHeight_; }
    virtual void SetParentHeight(bool value) { parentHeight_ = value; }
    bool StretchWithParent() const { return stretchWithParent_; }
    virtual void SetStretchWithParent(bool value);
    bool ReprintOnOverFlow() const { return reprintOnOverFlow_; }
    virtual void SetReprintOnOverFlow(bool value);
    virtual bool GetShiftWithParent() const { return false; }
    virtual void SetShiftWithParent(bool) {}
    virtual void GetBackgroundColor(TColor& color, bool& transparent);
    virtual void SetBackgroundColor(TColor color, bool transparent);
    virtual void GetFontColor(TColor& color, bool& transparent);
    virtual void SetFontColor(TColor color, bool clear);
    virtual void SetPenWidth(int) {}
    virtual bool HasColor() const { return true; }
    virtual bool HasFont() const { return true; }
    virtual bool CanFullJustify() const { return false; }

    // --- data --------------------------------------------------------------------------------
    virtual bool IsDataAware() const { return false; }
    virtual TppDataPipeline* GetDataPipeline() const { return dataPipeline_; }
    virtual void SetDataPipeline(TppDataPipeline* value);
    const QString& DataField() const { return dataField_; }
    virtual void SetDataField(const QString& value);
    // The pipeline's component name as read from a stream, resolved after loading.
    const QString& DataPipelineName() const { return dataPipelineName_; }
    // Answers whether the pipeline's field can be read now.
    virtual bool CheckDataField();
    // Adds its pipeline when data-aware and not yet listed.
    virtual void GetDataPipelines(std::vector<TppDataPipeline*>& list);
    virtual void ResolvePipelineReferences(TppDataPipelineList* list);
    // A text for each pipeline or field it names that does not exist.
    virtual void GetMissingDataReferences(QStringList& missing);
    virtual void DataFieldNameChanged(TppDataPipeline* pipeline, const QString& oldName,
                                      const QString& newName);
    virtual void PipelineNameChanged(TppDataPipeline* pipeline, const QString& userName);
    bool LookupPipeline() const { return false; }

    // --- designer ----------------------------------------------------------------------------
    const QString& DefaultPropName() const { return defaultPropName_; }
    void SetDefaultPropName(const QString& value) { defaultPropName_ = value; }
    TppPropEditType DefaultPropEditType() const { return defaultPropEditType_; }
    void SetDefaultPropEditType(TppPropEditType value) { defaultPropEditType_ = value; }
    virtual QString GetDefaultPropHint();
    virtual void GetDefaultPropEnumNames(TStrings*) {}
    virtual QString GetDescription() { return GetUserName(); }
    virtual QString GetTypeName() const { return ClassName(); }
    virtual bool CanBeDrillDownComponent() const { return true; }
    virtual TComponent* GetReportDesigner() const = 0;
    virtual int GetLanguageIndex() const = 0;
    // The printer used for printer-pixel units and measuring; none here.
    virtual TObject* GetPrinter() const { return nullptr; }
    virtual bool GetPrinting() const { return false; }
    virtual void UpdateBounds();
    virtual void BoundsChanged();
    virtual void NotifyBoundsChanged();
    virtual void InvalidateDesignControl();
    virtual void FontChanged();
    virtual void LayoutChanged() {}
    virtual void MainReportChanged() {}
    virtual void LanguageChanged() {}

    // --- generation --------------------------------------------------------------------------
    virtual void Init();
    virtual bool ResetAtInit() const { return false; }
    virtual void StartPage() {}
    virtual void StartGeneration();
    // One attempt on the current page: print rectangle, SpaceUsed, OutOfSpace, OverFlow,
    // GenerationComplete.
    virtual void Generate() = 0;
    virtual void EndGeneration();
    // The draw command when DrawComponent and Visible.
    virtual void Print(TppPage* page);
    virtual void EnableDraw();
    virtual void Reset() { resetOnCompute_ = true; }
    virtual void Compute() {}
    virtual void PrepareLookAhead() {}
    virtual void EndLookAhead() {}
    virtual void EndReportGeneration() {}
    virtual void ConvertVersion(int version);
    // After a layout was read under a decimal separator other than ".": numbers it keeps as
    // text take the user's separator.
    virtual void ConvertDecimalSeparators() {}
    void DoOnPrint();

    bool DrawComponent() const { return drawComponent_; }
    void SetDrawComponent(bool value) { drawComponent_ = value; }
    bool GenerationComplete() const { return generationComplete_; }
    void SetGenerationComplete(bool value) { generationComplete_ = value; }
    bool OutOfSpace() const { return outOfSpace_; }
    void SetOutOfSpace(bool value) { outOfSpace_ = value; }
    bool OverFlow() const { return overFlow_; }
    void SetOverFlow(bool value) { overFlow_ = value; }
    int SpaceUsed() const { return spaceUsed_; }
    virtual void SetSpaceUsed(int value) { spaceUsed_ = value; }
    bool ResetOnCompute() const { return resetOnCompute_; }
    virtual void SetResetOnCompute(bool value) { resetOnCompute_ = value; }
    // Page coordinates of the last generation.
    const TRect& PrintRect() const { return printRect_; }
    void SetPrintRect(const TRect& rect) { printRect_ = rect; }
    int ZOrder() const { return zOrder_; }
    void SetZOrder(int value) { zOrder_ = value; }

    TNotifyEvent OnPrint;
    TppDrawCommandEvent OnDrawCommandCreate;
    TppDrawCommandEvent OnDrawCommandClick;

    // --- overrides ---------------------------------------------------------------------------
    void SetName(const QString& name) override;
    void SetUserName(const QString& name) override;
    void PropertyChanged() override;
    void Notify(TppCommunicator* communicator, int operation) override;
    void DesignStateChanged(TppDesignState flags) override;
    void DefineProperties(TFiler* filer) override;
    void ReadState(TReader& reader) override;
    void Loaded() override;
    void BeforeDestruction() override;

protected:
    // The class of the command CreateDrawCommand makes; none makes nothing.
    void SetDrawCommandClass(TClass cls) { drawCommandClass_ = cls; }
    TClass DrawCommandClass() const { return drawCommandClass_; }
    virtual void CreateDrawCommand(TppPage* page);
    virtual void FillDrawCommand(TppDrawCommand* command);
    virtual void DrawCommandClick(TObject* sender);
    // Being read from a stream or loaded.
    bool IsReadingOrLoading() const;
    // Being designed, not printing, and not being read or loaded unless being pasted.
    bool IsEditedInDesigner() const;
    // Whether a change is reported to the designer now (not while printing, building the
    // design controls or loading a template); a setter announces only what it reports.
    bool ReportsChanges() const;
    // The bound fields stored directly (the base setters store without rules).
    void StoreBounds(int left, int top, int width, int height);
    const QString& LegacyReportField() const { return legacyReportField_; }

private:
    void BorderChanged(TObject* sender);
    void FontChangedHandler(TObject* sender);
    void ClickHandler(TObject* sender);
    void LinkPipeline(TppDataPipeline* value);

    // Every draw command gets this handler: made once, shared by all of them.
    TNotifyEvent clickHandler_;
    int mmLeft_ = 0;
    int mmTop_ = 0;
    int mmWidth_ = 0;
    int mmHeight_ = 0;
    TppUnitType units_ = utInches;
    QString caption_;
    QString text_;
    TFont* font_ = nullptr;
    TppBorder* border_ = nullptr;
    TColor color_ = clWhite;
    bool transparent_ = false;
    bool visible_ = true;
    TAlignment alignment_ = taLeftJustify;
    TppTextAlignment textAlignment_ = taLeftJustified;
    bool autoSize_ = false;
    bool wordWrap_ = false;
    bool forceJustifyLastLine_ = false;
    bool parentWidth_ = false;
    bool parentHeight_ = false;
    bool stretchWithParent_ = false;
    bool reprintOnOverFlow_ = false;
    TppDataPipeline* dataPipeline_ = nullptr;
    QString dataField_;
    QString dataPipelineName_;
    QString defaultPropName_;
    TppPropEditType defaultPropEditType_ = peDefault;
    TClass drawCommandClass_ = nullptr;
    bool drawComponent_ = false;
    bool generationComplete_ = false;
    bool outOfSpace_ = false;
    bool overFlow_ = false;
    int spaceUsed_ = 0;
    bool resetOnCompute_ = false;
    TRect printRect_;
    int lastDesignWidth_ = 0;
    int lastDesignHeight_ = 0;
    int zOrder_ = 0;
    QString legacyReportField_;
};
