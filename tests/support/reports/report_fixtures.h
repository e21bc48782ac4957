#pragma once
// Small report objects for the report base tests, standing in for the report, band, group
// and component classes that come later: a report that is its own main report, one band
// class per band type, a group whose bands join it from the stream, a data-aware component
// and a sub-report holding a child report, and an engine that runs the report's hooks the
// way a generator does and records what the report asks of it.

#include "fixtures.h"
#include "pipeline_fixtures.h"

#include "platform/ui/dialogs.h"
#include "report/foundation/designerintf.h"
#include "report/model/bands/bandobject.h"
#include "report/model/bands/customband.h"
#include "report/model/components/component.h"
#include "report/model/groups/group.h"
#include "report/model/report/customreport.h"

#include <QStringList>
#include <gtest/gtest.h>

class TtsReport : public TppCustomReport {
    RL_CLASS(TtsReport, TppCustomReport)
public:
    explicit TtsReport(TComponent* owner) : TppCustomReport(owner) {}

    QString GetDescription() override { return QStringLiteral("Layout"); }
    TppCustomReport* GetMainReport() override;
    void ExcludeEngineState(std::uint16_t state) override;
    void IncludeEngineState(std::uint16_t state) override;
    void GetReportKey(QString&) override {}
    QString GetDeviceStatus() override { return status; }
    void SetDeviceStatus(const QString& value) override { status = value; }
    void EnsureBands() override { EnsureDefaultBands(); }
    // The layout band classes stand in for the band kinds.
    TClass GetBandClass(int bandType) const override;
    void ConvertFromVersion(int version) override {
        convertedFrom = version;
        inherited::ConvertFromVersion(version);
    }

    QString status;
    int convertedFrom = 0;
};

// A band of one type; its rank and kind follow the band kind table.
class TtsBand : public TppCustomBand {
    RL_CLASS(TtsBand, TppCustomBand)
public:
    explicit TtsBand(TComponent* owner) : TppCustomBand(owner) {}

    QString GetRank() override;
    std::uint16_t GetBandKind() override;
    bool IsColumnAware() const override;
    QString GetDefaultCaption() override { return ClassName(); }
    void ConvertFromVersion(int version) override { convertedFrom = version; }
    void PrepareLookAhead() override { log << QStringLiteral("prepare"); }
    void EndLookAhead() override { log << QStringLiteral("end look-ahead"); }
    void PageEnded() override { log << QStringLiteral("page ended"); }
    void EndReportGeneration() override { log << QStringLiteral("end generation"); }

    int convertedFrom = 0;
    QStringList log;
};

#define RL_TS_BAND(Name, Type)                                                                     \
    class Name : public TtsBand {                                                                  \
        RL_CLASS(Name, TtsBand)                                                                    \
    public:                                                                                        \
        explicit Name(TComponent* owner) : TtsBand(owner) {}                                       \
        int GetBandType() const override { return Type; }                                          \
    };
RL_TS_BAND(TtsHeaderBand, ppbtHeader)
RL_TS_BAND(TtsTitleBand, ppbtTitle)
RL_TS_BAND(TtsColumnHeaderBand, ppbtColumnHeader)
RL_TS_BAND(TtsDetailBand, ppbtDetail)
RL_TS_BAND(TtsColumnFooterBand, ppbtColumnFooter)
RL_TS_BAND(TtsSummaryBand, ppbtSummary)
RL_TS_BAND(TtsFooterBand, ppbtFooter)
#undef RL_TS_BAND

// A band of a group; it joins the group as the stream sets its parent.
class TtsGroupBand : public TtsBand {
    RL_CLASS(TtsGroupBand, TtsBand)
public:
    explicit TtsGroupBand(TComponent* owner) : TtsBand(owner) {}
    TppGroup* Group() const { return group; }
    TppGroup* GetGroup() const override { return group; }
    void SetGroup(TppGroup* value);

    TComponent* GetParentComponent() const override { return group; }
    void SetParentComponent(TComponent* value) override;
    void BeforeDestruction() override;

    TppGroup* group = nullptr;
};

class TtsGroupHeaderBand : public TtsGroupBand {
    RL_CLASS(TtsGroupHeaderBand, TtsGroupBand)
public:
    explicit TtsGroupHeaderBand(TComponent* owner) : TtsGroupBand(owner) {}
    int GetBandType() const override { return ppbtGroupHeader; }
};

class TtsGroupFooterBand : public TtsGroupBand {
    RL_CLASS(TtsGroupFooterBand, TtsGroupBand)
public:
    explicit TtsGroupFooterBand(TComponent* owner) : TtsGroupBand(owner) {}
    int GetBandType() const override { return ppbtGroupFooter; }
};

// A group that publishes its break and pipeline as the group class will.
class TtsGroup : public TppGroup {
    RL_CLASS(TtsGroup, TppGroup)
public:
    explicit TtsGroup(TComponent* owner) : TppGroup(owner) {}
    // Makes a group with both bands on the report.
    static TtsGroup* Make(TppCustomReport* report, const QString& name);
    void ConvertFromVersion(int version) override { convertedFrom = version; }
    void ReadState(TReader& reader) override;
    int convertedFrom = 0;
};

// A component on a band that reads a field of a pipeline.
class TtsLabel : public TppComponent {
    RL_CLASS(TtsLabel, TppComponent)
public:
    explicit TtsLabel(TComponent* owner) : TppComponent(owner) {}
    // On the band, named and placed at left.
    static TtsLabel* Make(TppBand* band, const QString& name, int left = 0);

    bool IsDataAware() const override { return true; }
    void Generate() override { SetGenerationComplete(true); }
};

// A component that holds a report of its own.
class TtsSubReport : public TtsLabel, public IppSubReport {
    RL_CLASS(TtsSubReport, TtsLabel)
public:
    explicit TtsSubReport(TComponent* owner);
    TppCustomReport* GetChildReport() const override { return child; }
    void SetChildReport(TppCustomReport*) override {}
    bool GetParentPrinterSetup() const override { return parentPrinterSetup; }
    void SetParentPrinterSetup(bool value) override { parentPrinterSetup = value; }
    int GetCount() const override { return count; }
    QString GetCaption() const override;
    TppPrintBehaviorType GetPrintBehavior() const override { return pbChild; }

    TtsReport* child;
    bool parentPrinterSetup = true;
    int count = 0;
};

// Records what the report asks of the engine, and runs a generation of pageCount pages
// through the report's hooks in the order a generator calls them.
class TRecordingEngine : public TTestEngine {
    RL_CLASS(TRecordingEngine, TTestEngine)
public:
    explicit TRecordingEngine(TComponent* report) : TTestEngine(report) {}

    void DataTraversed() override { calls << QStringLiteral("DataTraversed"); }
    void EndReport() override;
    bool IsNextPage() override {
        calls << QStringLiteral("IsNextPage");
        return true;
    }
    void Generate(TppPageRequest*) override;

    int pageCount = 3;
    int columns = 1;
    bool twoPass = false;
    bool reportEnded = false;
    QStringList calls;
};

// A designer window as report objects see it: records the messages it is sent, as
// "1142 rptOrders" (the object's name, or the number an object stands for).
class TRecordingDesigner : public TComponent, public IppDesigner {
    RL_CLASS(TRecordingDesigner, TComponent)
public:
    explicit TRecordingDesigner(TComponent* owner) : TComponent(owner) {}
    void HandleDesignerMessage(int aMessage, int aCode, TObject* aObject) override;
    void PropertyChanging(const QString& name, TObject*) override { changing << name; }
    void ObjectModified() override {}
    QStringList messages;
    // The names of the properties announced.
    QStringList changing;
};

// A report on a form with the recording engine, the layout band classes registered, and
// one header, detail and footer band.
class ReportTest : public DataTest {
protected:
    void SetUp() override;
    void TearDown() override;

    TtsReport* MakeReport(const char* name = "rptOrders");
    TRecordingEngine* EngineOf(TppCustomReport* r) const {
        return dynamic_cast<TRecordingEngine*>(r->Engine());
    }

    // Answers every message box with answer and keeps the texts asked.
    void AnswerMessages(int answer);

    TtsReport* report = nullptr;
    QStringList asked;

private:
    TMessageHandler previousHandler_;
    bool answering_ = false;
};

// The names of the report's bands in their order.
inline QStringList BandNames(TppCustomReport* r) {
    QStringList names;
    for (int i = 0; i < r->BandCount(); ++i)
        names << r->Bands(i)->Name();
    return names;
}

// The classes the report tests stream.
void RegisterTsClasses();
void UnregisterTsClasses();
