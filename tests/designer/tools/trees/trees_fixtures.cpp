/*
 * Sets up what the tree tests work on: a form owning a test pipeline and a report with default
 * bands, or a stored form read back through component streaming. The helpers create their objects
 * with the fixture's form as owner, so the pointers they return are borrowed and end with it. The
 * streamed classes are registered by a layer startup, which has to run before a form is read.
 */
#include "trees_fixtures.h"

#include "designer/tools/toolsstartup.h"
#include "designer/wizards/wizardstartup.h"
#include "platform/core/classes.h"
#include "platform/core/streams.h"
#include "platform/streaming/filer.h"
#include "platform/streaming/textform.h"
#include "platform/ui/treeview.h"
#include "report/components/componentsstartup.h"
#include "report/components/layout/region.h"
#include "report/components/text/label.h"
#include "report/model/bands/band.h"
#include "report/model/bands/groupbands.h"
#include "report/model/groups/group.h"
#include "report/model/modelstartup.h"
#include "report/templates/templatesstartup.h"
#include "resources/forms/storedforms.h"
#include "tests/support/foundation_environment.h"

RL_DEFINE_CLASS(TTreesForm) {}

namespace {
void Startup() {
    ppModelStartup();
    ppComponentsStartup();
    ppTemplatesStartup();
    ppWizardsStartup();
    ppDesignerToolsStartup();
    RegisterClass(TTreesForm::StaticClass());
    RegisterClass(TppTestPipeline::StaticClass());
}
// Runs backwards through Startup, so the two test classes go before the layers under them.
void Shutdown() {
    UnRegisterClass(TppTestPipeline::StaticClass());
    UnRegisterClass(TTreesForm::StaticClass());
    ppDesignerToolsShutdown();
    ppWizardsShutdown();
    ppTemplatesShutdown();
    ppComponentsShutdown();
    ppModelShutdown();
}
[[maybe_unused]] const bool started = rlAddLayerStartup(&Startup, &Shutdown);
} // namespace

void TTreesForm::GetChildren(const TGetChildProc& proc, TComponent*) {
    // A component that can have a parent but has none now is handed out too, or streaming would
    // miss it.
    for (TComponent* c : ComponentList())
        if (!c->HasParent() || !c->GetParentComponent()) proc(c);
}

TOwned<TTreesForm> ReadReceiptForm() {
    QByteArray text = StoredFormText(QStringLiteral("TFORM1"));
    // Swaps the root's class for the one ReadTreesForm creates and leaves its name, Form1, alone.
    text.replace("object Form1: TForm1", "object Form1: TTreesForm");
    return ReadTreesForm(text);
}

TOwned<TTreesForm> ReadTreesForm(const QByteArray& text) {
    TBytesStream input(text);
    TMemoryStream binary;
    ObjectTextToBinary(input, binary);
    // Writing left the position at the end; the reader has to start at the first byte.
    binary.SetPosition(0);
    TOwned<TTreesForm> form(NewObject<TTreesForm>(nullptr));
    TReader reader(binary);
    // Marking an error as handled lets reading go on instead of stopping at the first unknown
    // class.
    reader.OnError = [](TReader&, const QString&, bool& handled) { handled = true; };
    reader.ReadRootComponent(form.get());
    return form;
}

void TreesTest::SetUp() {
    form.reset(NewObject<TComponent>(nullptr));
    form->SetName(QStringLiteral("Form1"));
    pipeline = NewObject<TppTestPipeline>(form.get());
    pipeline->SetName(QStringLiteral("plCustomers"));
    report = NewObject<TppReport>(form.get());
    report->SetName(QStringLiteral("rptTrees"));
    report->SetDataPipeline(pipeline);
    report->EnsureDefaultBands();
}

void TreesTest::TearDown() {
    // The report and the pipeline end with the form, so a derived fixture must be done with them
    // before calling this.
    form.reset();
}

TppLabel* TreesTest::AddLabel(TppBand* band, const char* name) {
    auto* label = NewObject<TppLabel>(form.get());
    label->SetName(QString::fromLatin1(name));
    label->SetBand(band);
    return label;
}

TppRegion* TreesTest::AddRegion(TppBand* band, const char* name) {
    auto* region = NewObject<TppRegion>(form.get());
    region->SetName(QString::fromLatin1(name));
    region->SetBand(band);
    return region;
}

TppGroup* TreesTest::AddGroup(const char* name) {
    auto* group = NewObject<TppGroup>(form.get());
    const QString base = QString::fromLatin1(name);
    group->SetName(base);
    auto* header = NewObject<TppGroupHeaderBand>(form.get());
    header->SetName(base + QStringLiteral("Header"));
    header->SetGroup(group);
    auto* footer = NewObject<TppGroupFooterBand>(form.get());
    footer->SetName(base + QStringLiteral("Footer"));
    footer->SetGroup(group);
    // The group joins the report last, when both bands are linked. For the name Orders these are
    // OrdersHeader and OrdersFooter.
    group->SetReport(report);
    return group;
}

TppBand* TreesTest::AddBand(TClass cls, const char* name) {
    auto* band = dynamic_cast<TppBand*>(cls->Create(form.get()));
    band->SetName(QString::fromLatin1(name));
    band->SetReport(report);
    return band;
}

QStringList Outline(TTreeView* view) {
    QStringList lines;
    // A node at level 2 gets 4 blanks, a top-level node none.
    for (TTreeNode* node = view->Items()->GetFirstNode(); node; node = node->GetNext())
        lines << QString(node->Level() * 2, QLatin1Char(' ')) + node->Text();
    return lines;
}
