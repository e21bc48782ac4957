// The label tables: parsing every built-in entry, reading and checking the data file,
// showing another label as the wizard does (parse, apply to a one-page sample report of
// 30 records, generate its page), and showing another label in the wizard's own dialog (a
// click on the label list: parse, apply, the sample sheet generated and painted in the
// viewer). Prints the best and the mean of many rounds. Build in Release:
//   cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release
//   cmake --build build-bench --target bench_labels
#include "designer/dialogs/labelwizard/labelwizarddialog.h"
#include "designer/wizards/labels/labelregistry.h"
#include "designer/wizards/labels/labeltables.h"
#include "platform/core/lists.h"
#include "platform/ui/application.h"
#include "platform/ui/stdctrls.h"
#include "report/components/componentsstartup.h"
#include "report/components/data/dbtext.h"
#include "report/engine/enginestartup.h"
#include "report/foundation/foundation.h"
#include "report/model/bands/detailband.h"
#include "report/model/devices/device.h"
#include "report/model/devices/publisher.h"
#include "report/model/modelstartup.h"
#include "report/model/pages/page.h"
#include "report/model/pages/pagerequest.h"
#include "report/model/report/report.h"
#include "report/preview/previewstartup.h"
#include "report/preview/viewer.h"
#include "report/ui/reportui.h"
#include "tests/support/test_pipeline.h"

#include <QApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

// Takes the sample's pages and counts the final ones.
class TbnSampleDevice : public TppDevice {
    RL_CLASS(TbnSampleDevice, TppDevice)
public:
    explicit TbnSampleDevice(TComponent* owner) : TppDevice(owner) {}
    void ReceivePage(TppPage* page) override {
        TppDevice::ReceivePage(page);
        if (page->Final() && !page->Calculation()) ++pages;
    }
    // Never reset, so it is the total over all rounds; a step reads it before and after its
    // request to learn whether a page arrived.
    int pages = 0;
};
RL_DEFINE_CLASS(TbnSampleDevice) {}

// Times each call of step by itself, so the bookkeeping between rounds stays out of the figures.
// The best shows the cost with the least disturbance; the mean also carries slow rounds, such as a
// cold first one. Needs at least one round, since it takes the minimum of the list and divides by
// rounds.
void Measure(const char* what, int rounds, const std::function<void()>& step) {
    std::vector<double> ms;
    for (int i = 0; i < rounds; ++i) {
        QElapsedTimer timer;
        timer.start();
        step();
        ms.push_back(timer.nsecsElapsed() / 1e6);
    }
    double sum = 0;
    for (double m : ms)
        sum += m;
    std::printf("%-58s best %8.3f ms  mean %8.3f ms  (%d rounds)\n", what,
                *std::min_element(ms.begin(), ms.end()), sum / rounds, rounds);
}

// Flattens the sets into pairs of set and index, one set after another. The pairs hold no parsed
// definition, so the parsing stays inside the steps that are timed.
std::vector<std::pair<TppLabelSetClass, int>> AllEntries() {
    std::vector<std::pair<TppLabelSetClass, int>> entries;
    for (TppLabelSetClass set :
         {ppLabelSetOf<TppAveryStdLaserJetLabels>(), ppLabelSetOf<TppAveryStdDotMatrixLabels>(),
          ppLabelSetOf<TppAveryA4A5LaserJetLabels>(), ppLabelSetOf<TppAveryUKDotMatrixLabels>(),
          ppLabelSetOf<TppAveryFranceDotMatrixLabels>()})
        for (int i = 0; i < set->GetCount(); ++i)
            entries.emplace_back(set, i);
    return entries;
}

} // namespace

// Clicks through the labels of the dialog's list, one a round, as a user does.
int ShowLabelsInTheDialog() {
    int failed = 0;
    auto* dialog = NewObject<TppLabelTemplateWizardDialog>(Application());
    dialog->Show();
    QCoreApplication::processEvents();
    // The list is looked up by its component name; if that finds nothing, or something other than
    // a list box, count is 0 and the function ends with one failure.
    auto* labels = dynamic_cast<TListBox*>(dialog->FindComponent(QStringLiteral("lbxLabels")));
    const int count = labels ? labels->Items()->Count() : 0;
    std::printf("%d labels in the dialog's list\n", count);
    if (count < 2) return 1;
    // Counts on and is wrapped by the modulo: with 5 labels the rounds pick 1, 2, 3, 4, 0, 1. Two
    // labels are the least with which neighbouring rounds select different ones.
    int next = 1;
    Measure("show another label in the wizard's dialog (+ painting)", 300, [&] {
        // The item is selected before the click, so the click acts on the new label. Events are
        // processed inside the step so that work queued by the click, such as painting, is in the
        // time.
        labels->SetItemIndex(next++ % count);
        labels->Click();
        QCoreApplication::processEvents();
        if (!dialog->LabelShown() || !dialog->Viewer()->CurrentPage()) ++failed;
    });
    dialog->Free();
    return failed;
}

int main(int argc, char** argv) {
    // The dialog needs no screen to be measured.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // Has to come after the platform variable is set, because Qt picks its platform plugin while
    // the application is constructed. A value already in the environment is kept.
    QApplication app(argc, argv);
    ppFoundationStartup();
    ppReportUIStartup();
    ppModelStartup();
    ppComponentsStartup();
    ppEngineStartup();
    ppPreviewStartup();

    const auto entries = AllEntries();
    std::printf("%zu entries in the tables\n", entries.size());
    int failed = 0;
    // Here failed counts attempts, not bad entries: one entry that does not parse adds 1000.
    Measure("parse every entry", 1000, [&] {
        for (const auto& [set, index] : entries) {
            TppLabelDefinition d;
            if (!TppLabelSet::ParseEntry(set, index, d)) ++failed;
        }
    });
    Measure("read and check the data file", 200, [&] {
        const TppLabelTables tables =
            TppLabelTables::Read(QStringLiteral(":/labels/label-tables.txt"));
        failed += static_cast<int>(tables.Errors().size());
    });

    TOwned<TComponent> form(NewObject<TComponent>(nullptr));
    auto* report = NewObject<TppReport>(form.get());
    auto* pipeline = NewObject<TppTestPipeline>(form.get());
    pipeline->AddField(QStringLiteral("Name"), dtString);
    std::vector<TppTestPipeline::Row> rows;
    for (int i = 1; i <= 30; ++i)
        rows.push_back({Variant(QStringLiteral("Sample %1").arg(i))});
    pipeline->SetRecords(std::move(rows));
    report->SetDataPipeline(pipeline);
    auto* text = NewObject<TppDBText>(form.get());
    text->SetBand(report->DetailBand());
    text->SetDataPipeline(pipeline);
    text->SetDataField(QStringLiteral("Name"));
    text->SetBounds(2000, 2000, 20000, 5000);
    auto* device = NewObject<TbnSampleDevice>(form.get());
    device->SetPublisher(report->Publisher());
    std::size_t next = 0;
    Measure("show another label (parse, apply, one-page sample)", 300, [&] {
        const auto& [set, index] = entries[next++ % entries.size()];
        TppLabelDefinition d;
        if (!TppLabelSet::ParseEntry(set, index, d)) ++failed;
        // The definition is applied before Reset and the request, so the page is generated with
        // this round's label.
        TppLabelSet::ApplyDefinition(d, report);
        report->Reset();
        // Asks for page 1 alone, so the step stays one page long however many the 30 records would
        // fill.
        TppPageRequest request;
        request.SetPageSetting(psSinglePage);
        request.SetPageRequested(1);
        device->SetPageRequest(&request);
        const int before = device->pages;
        device->RequestPage();
        if (device->pages == before) ++failed;
    });
    // Frees the report, pipeline, text and device through their owner now; left to TOwned, that
    // would happen when main returns, after the shutdowns below.
    form.reset();
    failed += ShowLabelsInTheDialog();
    FreeApplication();
    // The shutdowns run in the reverse order of the startups, so a module ends before those
    // started ahead of it.
    ppPreviewShutdown();
    ppEngineShutdown();
    ppComponentsShutdown();
    ppModelShutdown();
    ppReportUIShutdown();
    ppFoundationShutdown();
    if (failed) std::printf("%d failures\n", failed);
    return failed ? 1 : 0;
}
