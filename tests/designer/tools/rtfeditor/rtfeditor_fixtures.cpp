/*
 * Sets up and takes down what each editor test runs on. The layers the editor needs are registered
 * once for the whole program, from the model up to the designer tools. For each test SetUp first
 * diverts message boxes and file dialogs to handlers that record the call and reply from the
 * fixture's queued answers and paths. It then builds a form owning two pipelines and a report, and
 * an editor with no owner. TearDown frees the editor before the form that holds its report, then
 * puts the former handlers back.
 */
#include "rtfeditor_fixtures.h"

#include "designer/tools/toolsstartup.h"
#include "designer/tools/trees/explorers.h"
#include "designer/wizards/wizardstartup.h"
#include "platform/core/classes.h"
#include "platform/richtext/richedit.h"
#include "platform/ui/richeditcontrol.h"
#include "report/components/componentsstartup.h"
#include "report/model/modelstartup.h"
#include "report/templates/templatesstartup.h"
#include "tests/support/foundation_environment.h"

namespace {
void Startup() {
    ppModelStartup();
    ppComponentsStartup();
    ppTemplatesStartup();
    ppWizardsStartup();
    ppDesignerToolsStartup();
    RegisterClass(TppTestPipeline::StaticClass());
}
// Undoes Startup in exactly the reverse order, so a layer goes down before the ones it was started
// on.
void Shutdown() {
    UnRegisterClass(TppTestPipeline::StaticClass());
    ppDesignerToolsShutdown();
    ppWizardsShutdown();
    ppTemplatesShutdown();
    ppComponentsShutdown();
    ppModelShutdown();
}
// The initializer registers the pair before main runs; the variable's value is not read.
[[maybe_unused]] const bool started = rlAddLayerStartup(&Startup, &Shutdown);
} // namespace

void RtfEditorTest::SetUp() {
    ASSERT_TRUE(dir_.isValid());
    // The handler captures this, so TearDown has to put the old one back before the fixture is
    // gone.
    oldMessages_ = TMessageService::SetHandler([this](const TMessageRequest& request) {
        messages << request.Text;
        if (answers_.empty()) return static_cast<int>(mrOk);
        const int answer = answers_.front();
        answers_.pop_front();
        return answer;
    });
    oldFiles_ = TOpenDialog::SetHandler([this](TOpenDialog& dialog) {
        const QString& choice = dialog.IsSaveDialog() ? saveChoice_ : openChoice_;
        // Counted before the choice is looked at, so a cancelled dialog counts as a run too.
        ++(dialog.IsSaveDialog() ? saveDialogRuns : openDialogRuns);
        if (choice.isEmpty()) return false;
        dialog.Accept({choice}, 1);
        return true;
    });
    form.reset(NewObject<TComponent>(nullptr));
    form->SetName(QStringLiteral("Form1"));
    customers = NewObject<TppTestPipeline>(form.get());
    customers->SetName(QStringLiteral("plCustomers"));
    customers->AddField(QStringLiteral("Name"), dtString, QStringLiteral("Customer Name"));
    customers->AddField(QStringLiteral("Amount"), dtDouble);
    customers->AddField(QStringLiteral("Photo"), dtGraphic);
    customers->AddField(QStringLiteral("Odd"), dtString, QStringLiteral("Less<More"));
    customers->SetRecords({{Variant(QStringLiteral("Ann Smith")), Variant(1250.0), Variant(),
                            Variant(QStringLiteral("x"))}});
    orders = NewObject<TppTestPipeline>(form.get());
    orders->SetName(QStringLiteral("plOrders"));
    orders->AddField(QStringLiteral("Item"));
    report = NewObject<TppReport>(form.get());
    report->SetName(QStringLiteral("rptLetter"));
    report->SetDataPipeline(customers);
    editor = NewObject<TppRTFEditor>(nullptr);
    editor->SetReport(report);
}

void RtfEditorTest::TearDown() {
    // Tests that open an editor of their own free this one and set the pointer to null.
    if (editor) {
        editor->Hide();
        editor->Free();
    }
    form.reset();
    TOpenDialog::SetHandler(oldFiles_);
    TMessageService::SetHandler(oldMessages_);
}

void RtfEditorTest::ShowEditor() {
    editor->Show();
    editor->Activate();
}

TListItem* RtfEditorTest::SelectField(TppDataPipeline* pipeline, const char* caption) {
    TppDataExplorer* explorer = editor->Explorer();
    if (!explorer) return nullptr;
    // The list shows the fields of the pipeline selected in the tree, so the tree comes first.
    explorer->TreeView()->SelectObject(pipeline);
    TListItems* items = explorer->ListView()->Items();
    for (int i = 0; i < items->Count(); ++i) {
        if (items->Item(i)->Caption() == QLatin1String(caption)) {
            items->Item(i)->SetSelected(true);
            return items->Item(i);
        }
    }
    return nullptr;
}

void RtfEditorTest::Type(const QString& text) {
    // Replaces the selection, or inserts at the caret when nothing is selected.
    editor->RichEdit()->SetSelText(text);
}

QString RtfEditorTest::Text() const {
    return editor->RichEdit()->Edit()->Text();
}
