#pragma once
// Report objects for the designer's tests: a report with header, detail and footer bands,
// and a label-like component whose setters announce their changes to the designer as
// the library's components do ("Caption", "Font", "Font.Size", "MoveBounds", ...).

#include "report/foundation/borders.h"
#include "report/model/bands/band.h"
#include "report/model/bands/bandobject.h"
#include "report/model/report/customreport.h"

#include <QStringList>

class TFont;
class TppDataPipeline;

class TdsReport : public TppCustomReport {
    RL_CLASS(TdsReport, TppCustomReport)
public:
    explicit TdsReport(TComponent* owner) : TppCustomReport(owner) {}

    QString GetDescription() override { return QStringLiteral("Report: ") + Name(); }
    TppCustomReport* GetMainReport() override;
    void ExcludeEngineState(std::uint16_t) override {}
    void IncludeEngineState(std::uint16_t) override {}
    void GetReportKey(QString&) override {}
    QString GetDeviceStatus() override { return {}; }
    void SetDeviceStatus(const QString&) override {}
    void EnsureBands() override { EnsureDefaultBands(); }
    TClass GetBandClass(int bandType) const override;
};

class TdsBand : public TppBand {
    RL_CLASS(TdsBand, TppBand)
public:
    explicit TdsBand(TComponent* owner) : TppBand(owner) {}
    QString GetRank() override { return QString::asprintf("%8d", GetBandType()); }
    std::uint16_t GetBandKind() override { return 4; }
    int GetBandType() const override { return ppbtHeader; }
};

class TdsDetailBand : public TdsBand {
    RL_CLASS(TdsDetailBand, TdsBand)
public:
    explicit TdsDetailBand(TComponent* owner) : TdsBand(owner) {}
    std::uint16_t GetBandKind() override { return 256; }
    int GetBandType() const override { return ppbtDetail; }
};

class TdsFooterBand : public TdsBand {
    RL_CLASS(TdsFooterBand, TdsBand)
public:
    explicit TdsFooterBand(TComponent* owner) : TdsBand(owner) {}
    std::uint16_t GetBandKind() override { return 8; }
    int GetBandType() const override { return ppbtFooter; }
};

class TdsLabel : public TppCacheable, public IppBandObject {
    RL_CLASS(TdsLabel, TppCacheable)
public:
    explicit TdsLabel(TComponent* owner);
    // On the band, owned like it, named.
    static TdsLabel* Make(TppBand* band, const QString& name);

    QString Caption() const { return caption_; }
    void SetCaption(const QString& value);
    bool Visible() const { return visible_; }
    void SetVisible(bool value);
    TFont* Font() const { return font_; }
    void SetFont(TFont* value);
    TppBorder* Border() const { return border_; }
    void SetBorder(TppBorder* value);
    // The toolbars' font changes: announced as "Font.Size", "Font.Style", "Font.Color".
    void ChangeFontSize(int size);
    void ChangeFontStyle(TFontStyles style);
    void ChangeFontColor(TColor color);

    int mmLeft() const { return bounds_[0]; }
    void SetmmLeft(int value) { bounds_[0] = value; }
    int mmTop() const { return bounds_[1]; }
    void SetmmTop(int value) { bounds_[1] = value; }
    int mmWidth() const { return bounds_[2]; }
    void SetmmWidth(int value) { bounds_[2] = value; }
    int mmHeight() const { return bounds_[3]; }
    void SetmmHeight(int value) { bounds_[3] = value; }
    // One change announced as "MoveBounds".
    void SetBounds(int left, int top, int width, int height);

    TppBand* Band() const { return band_; }
    void SetBand(TppBand* value);
    int BandType() const { return band_ ? band_->GetBandType() : storedBandType_; }
    void SetBandType(int value) { storedBandType_ = value; }
    // Announced as "BringToFront"; the label goes to the end of its band's list.
    void BringToFront();
    // Announced as "DataPipeline".
    TppDataPipeline* DataPipeline() const { return pipeline_; }
    void SetDataPipelineProp(TppDataPipeline* value);

    // IppBandObject
    int GetmmLeft() const override { return bounds_[0]; }
    bool IsDataAware() const override { return true; }
    bool GetParentDataPipeline() const override { return false; }
    TppDataPipeline* GetDataPipeline() const override { return pipeline_; }
    void SetDataPipeline(TppDataPipeline* value) override;
    QString GetDataField() const override { return {}; }
    void GetDataPipelines(std::vector<TppDataPipeline*>&) override {}
    void ResolvePipelineReferences(TppDataPipelineList*) override {}
    void GetMissingDataReferences(QStringList&) override {}

    // The designer of its band's report.
    IppDesigner* GetDesigner() const override { return band_ ? band_->GetDesigner() : nullptr; }
    bool HasParent() const override { return true; }
    TComponent* GetParentComponent() const override { return band_; }
    void SetParentComponent(TComponent* value) override;
    void Notify(TppCommunicator* communicator, int operation) override;
    void BeforeDestruction() override;

private:
    void Announce(const char* name);
    void Changed();
    void LinkBand(TppBand* value);

    QString caption_;
    bool visible_ = true;
    TFont* font_;
    TppBorder* border_;
    int bounds_[4] = {0, 0, 25400, 5000};
    TppBand* band_ = nullptr;
    int storedBandType_ = 0;
    TppDataPipeline* pipeline_ = nullptr;
};

// A component that holds a report of its own, as a sub-report does.
class TdsSubReport : public TdsLabel, public IppSubReport {
    RL_CLASS(TdsSubReport, TdsLabel)
public:
    explicit TdsSubReport(TComponent* owner) : TdsLabel(owner) {}
    // On the band, with a child report named name + "Report".
    static TdsSubReport* Make(TppBand* band, const QString& name);
    TppCustomReport* GetChildReport() const override { return child_; }
    bool GetParentPrinterSetup() const override { return true; }
    QString GetCaption() const override { return Name(); }
    void BeforeDestruction() override;

private:
    TdsReport* child_ = nullptr;
};

// A form owning a report named rptOrders with its default bands and, on the header band, a
// label named lblTitle captioned "Orders"; freeing the form frees them all.
struct TdsLayout {
    TdsLayout();
    ~TdsLayout();
    TdsLayout(const TdsLayout&) = delete;
    TdsLayout& operator=(const TdsLayout&) = delete;
    TComponent* form;
    TdsReport* report;
    TppBand* header;
    TdsLabel* label;
};

void RegisterDsClasses();
void UnregisterDsClasses();
