#pragma once
// Report objects for the designer's tests: a report with header, detail and footer bands,
// a label-like component on the library's component base (its setters announce their
// changes to the designer), and a sub-report holding a report of its own.

#include "platform/graphics/graphics.h"
#include "report/foundation/units.h"
#include "report/model/bands/bandobject.h"
#include "report/model/bands/customband.h"
#include "report/model/components/component.h"
#include "report/model/components/regionintf.h"
#include "report/model/report/customreport.h"

#include <QStringList>
#include <functional>
#include <vector>

class TFont;
class TppBorder;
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

class TdsBand : public TppCustomBand {
    RL_CLASS(TdsBand, TppCustomBand)
public:
    explicit TdsBand(TComponent* owner) : TppCustomBand(owner) {}
    QString GetRank() override { return QString::asprintf("%8d", GetBandType()); }
    std::uint16_t GetBandKind() override { return 4; }
    int GetBandType() const override { return ppbtHeader; }
    QString GetDefaultCaption() override { return ClassName(); }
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

// A label: published caption, font, border, transparency and visibility as the label class
// has them.
class TdsLabel : public TppComponent {
    RL_CLASS(TdsLabel, TppComponent)
public:
    explicit TdsLabel(TComponent* owner) : TppComponent(owner) {}
    // On the band, owned like it, named.
    static TdsLabel* Make(TppBand* band, const QString& name);

    QString CaptionText() const { return Text(); }
    // The toolbars' font changes: announced as "Font.Size", "Font.Style", "Font.Color".
    void ChangeFontSize(int size);
    void ChangeFontStyle(TFontStyles style);
    void ChangeFontColor(TColor color);
    bool IsDataAware() const override { return dataAware; }
    void Generate() override { SetGenerationComplete(true); }

    bool dataAware = false;

private:
    void Announced(const char* name, const std::function<void()>& change);
};

// A region: a component that holds other components of its band.
class TdsRegion : public TdsLabel, public IppRegion {
    RL_CLASS(TdsRegion, TdsLabel)
public:
    explicit TdsRegion(TComponent* owner) : TdsLabel(owner) {}
    int GetObjectCount() const override { return static_cast<int>(objects.size()); }
    TppComponent* GetObject(int index) const override {
        return objects.at(static_cast<size_t>(index));
    }
    int IndexOfObject(TppComponent* component) const override;
    void AddObject(TppComponent* component) override;
    void RemoveObject(TppComponent* component) override;
    void BringObjectToFront(TppComponent*) override {}
    void SendObjectToBack(TppComponent*) override {}
    TppBoundsRec GetPriorBounds() const override { return {}; }
    TppStretchable* GetMaxStretchable() const override { return nullptr; }
    // As the library's regions: the children are written inside it and go with it.
    void GetChildren(const TGetChildProc& proc, TComponent* root) override;
    void SetBand(TppBand* band) override;
    void BeforeDestruction() override;

    std::vector<TppComponent*> objects;
};

// A component that holds a report of its own, as a sub-report does.
class TdsSubReport : public TdsLabel, public IppSubReport {
    RL_CLASS(TdsSubReport, TdsLabel)
public:
    explicit TdsSubReport(TComponent* owner) : TdsLabel(owner) {}
    // On the band, with a child report named name + "Report".
    static TdsSubReport* Make(TppBand* band, const QString& name);
    TppCustomReport* GetChildReport() const override { return child_; }
    void SetChildReport(TppCustomReport*) override {}
    bool GetParentPrinterSetup() const override { return true; }
    void SetParentPrinterSetup(bool) override {}
    int GetCount() const override { return 0; }
    QString GetCaption() const override { return Name(); }
    TppPrintBehaviorType GetPrintBehavior() const override { return pbChild; }
    void Notification(TComponent* component, TOperation operation) override;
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

// Screen pixels on the axis in thousandths of a millimetre.
inline int ToMM(int pixels, int axis) {
    return ppUnitsToMMThousandths(utScreenPixels, axis, nullptr, static_cast<float>(pixels));
}
