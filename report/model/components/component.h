#pragma once
// TppComponent: a printable placed on a band, optionally inside a region of that band. It
// keeps the band type and group number the stream finds its band by, anchors itself to
// its parent's edges, can take the parent's width or height, follows the report's data
// pipeline when asked to, keeps a reset group for value components and moves itself in
// the band's drawing order. Through the band it reaches the report, the designer, the
// printer and the language.

#include "report/model/components/printable.h"

class TppBand;
class TppCustomBand;
class TppCustomReport;
class TppGroup;
class IppRegion;

// A component's bounds as a region reports them before its last move: left, top, width,
// height (thousandths of a millimetre, relative to the band).
struct TppBoundsRec {
    int Left = 0;
    int Top = 0;
    int Width = 0;
    int Height = 0;
};

class TppComponent : public TppPrintable {
    RL_CLASS(TppComponent, TppPrintable)
public:
    explicit TppComponent(TComponent* owner);

    TppBand* Band() const { return band_; }
    // The band as it generates; none without a band or before a band can generate.
    TppCustomBand* GenerationBand() const;
    virtual void SetBand(TppBand* band);
    int BandType() const { return bandType_; }
    int GroupNo() const { return groupNo_; }
    // The region holding the component (itself a component implementing IppRegion).
    TppComponent* Region() const { return region_; }
    IppRegion* RegionIntf() const;
    // Refused without effect for a value that is not a region, for the component itself and
    // for a region it holds.
    virtual void SetRegion(TppComponent* region);
    // The region lets go of the component: it no longer stands in that region.
    void RegionLeft(TppComponent* region);
    TppGroup* ResetGroup() const { return resetGroup_; }
    virtual void SetResetGroup(TppGroup* group);
    bool ParentDataPipeline() const { return parentDataPipeline_; }
    virtual void SetParentDataPipeline(bool value);
    TppAnchors Anchors() const { return anchors_; }
    // Refused without effect for both top and bottom or both left and right.
    virtual void SetAnchors(TppAnchors value);

    // The region when set, else the band.
    virtual TComponent* GetParent() const;
    virtual TppComponent* GetNextSibling() const;
    // (Left, Top, Right, Bottom) of the parent, relative to the band.
    virtual TRect GetParentBounds() const;
    virtual TppBoundsRec GetPriorParentBounds() const;
    // Keeps the distances to the anchored edges after the parent moved or resized.
    void ApplyAnchors();
    virtual void BringToFront();
    virtual void SendToBack();

    int GetIndex() const;
    int GetParentIndex() const;
    TppCustomReport* GetReport() const;
    TppCustomReport* GetMainReport() const;
    // True without band; else the main report's engine says whether the requested page is
    // the next one.
    bool GeneratingNewPage() const;
    void ProcessMessages();

    // The parent's generation values the layout reads: the band's, or the region's.
    bool ParentOverFlow() const;
    bool IsParentDynamic() const;

    // --- overrides ---------------------------------------------------------------------------
    TComponent* GetReportDesigner() const override;
    int GetLanguageIndex() const override;
    TObject* GetPrinter() const override;
    bool GetShiftWithParent() const override { return anchors_.Contains(atBottom); }
    void SetShiftWithParent(bool value) override;
    void SetDataPipeline(TppDataPipeline* value) override;
    void SetmmLeft(int value) override;
    void SetmmTop(int value) override;
    void SetmmWidth(int value) override;
    void SetmmHeight(int value) override;
    void SetBounds(int left, int top, int width, int height) override;
    void SetParentWidth(bool value) override;
    void SetParentHeight(bool value) override;
    TRect GetClientRect() const override;
    void NotifyBoundsChanged() override;
    bool GetPrinting() const override;
    void LayoutChanged() override;

    IppDesigner* GetDesigner() const override;
    // Without band or region: no report's band, group or component counts.
    TppCommunicator* FindUserName(const QString& name) const override;
    void Notify(TppCommunicator* communicator, int operation) override;
    bool ListensTo(const TppCommunicator* sender) const override;
    void DefineProperties(TFiler* filer) override;
    void ReadState(TReader& reader) override;
    bool HasParent() const override { return true; }
    TComponent* GetParentComponent() const override { return GetParent(); }
    void SetParentComponent(TComponent*) override {}
    void BeforeDestruction() override;

protected:
    void FillDrawCommand(TppDrawCommand* command) override;

private:
    TppBand* band_ = nullptr;
    int bandType_ = 4;
    int groupNo_ = -1;
    TppGroup* resetGroup_ = nullptr;
    TppComponent* region_ = nullptr;
    bool parentDataPipeline_ = true;
    TppAnchors anchors_{atLeft, atTop};
};
