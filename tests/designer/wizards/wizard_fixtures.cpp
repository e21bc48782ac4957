/*
 * Gives the wizard tests a fresh form, data pipeline and report, runs the wizard's build on them
 * and finds the resulting components again. The layers are registered for startup while statics
 * are initialised, before a test runs. SetUp makes the objects, AddField and AddFields fill the
 * pipeline, and Build turns field lists into choices and hands them to the build. The lookups then
 * search the bands of the main report or of a target given instead, and return null when nothing
 * matches.
 */
#include "wizard_fixtures.h"

#include "designer/wizards/wizardstartup.h"
#include "report/components/componentsstartup.h"
#include "report/components/text/label.h"
#include "report/model/bands/band.h"
#include "report/model/components/component.h"
#include "report/model/data/field.h"
#include "report/model/modelstartup.h"
#include "report/templates/templatesstartup.h"
#include "tests/support/foundation_environment.h"

// The && chain fixes the order, model first and wizards last, and stops at the first registration
// that returns false.
[[maybe_unused]] static const bool started =
    rlAddLayerStartup(&ppModelStartup, &ppModelShutdown) &&
    rlAddLayerStartup(&ppComponentsStartup, &ppComponentsShutdown) &&
    rlAddLayerStartup(&ppTemplatesStartup, &ppTemplatesShutdown) &&
    rlAddLayerStartup(&ppWizardsStartup, &ppWizardsShutdown);

void WizardTest::SetUp() {
    // Resetting frees the previous form together with the pipeline and report it owns, so a test
    // may call SetUp again midway to start afresh. Field pointers from before are then dead.
    form.reset(NewObject<TComponent>(nullptr));
    form->SetName(QStringLiteral("Form1"));
    pipeline = NewObject<TppTestPipeline>(form.get());
    pipeline->SetName(QStringLiteral("plCustomers"));
    report = NewObject<TppReport>(form.get());
    report->SetName(QStringLiteral("rptWizard"));
    report->SetDataPipeline(pipeline);
    report->EnsureDefaultBands();
    // Must be cleared with the form: the choices hold pointers to fields of the old pipeline.
    choices = {};
}

void WizardTest::TearDown() {
    form.reset();
}

TppField* WizardTest::AddField(const QString& name, TppDataType type, int displayWidth,
                               TAlignment alignment) {
    TppField* field = pipeline->AddField(name, type);
    field->SetDisplayWidth(displayWidth);
    field->SetAlignment(alignment);
    return field;
}

std::vector<TppField*> WizardTest::AddFields(int n, int displayWidth) {
    std::vector<TppField*> fields;
    // The number is padded to three digits, so i = 7 gives F007. Each call starts again at F000,
    // so a second call on the same pipeline would repeat names.
    for (int i = 0; i < n; ++i)
        fields.push_back(AddField(QStringLiteral("F%1").arg(i, 3, 10, QLatin1Char('0')), dtString,
                                  displayWidth));
    return fields;
}

void WizardTest::Build(TppReportLayoutType layout, const std::vector<TppField*>& fields,
                       const std::vector<TppField*>& groups, TppReportStyleType style, bool adjust,
                       TppCustomReport* target) {
    choices.SelectedFields = fields;
    choices.GroupFields = groups;
    // The orders are derived from the same two lists, so they cannot disagree with the selection.
    // A test that wants other orders has to fill choices itself and call the build directly.
    choices.Orders = ppWizardOrdersFromLists(fields, groups);
    choices.Layout = layout;
    choices.Style = style;
    choices.AdjustFieldWidths = adjust;
    choices.DataName = QStringLiteral("Customers");
    ppBuildWizardReport(target ? target : report, choices);
}

std::vector<TppComponent*> WizardTest::Components(const TppBand* band, TClass cls) {
    std::vector<TppComponent*> list;
    // A missing band counts as an empty one.
    if (!band) return list;
    for (int i = 0; i < band->GetObjectCount(); ++i)
        if (!cls || band->GetObjects(i)->InheritsFrom(cls)) list.push_back(band->GetObjects(i));
    return list;
}

TppComponent* WizardTest::DataComponent(const QString& field, TppCustomReport* target) const {
    TppCustomReport* r = target ? target : report;
    for (int b = 0; b < r->BandCount(); ++b)
        for (TppComponent* c : Components(r->Bands(b)))
            if (c->DataField() == field) return c;
    return nullptr;
}

TppComponent* WizardTest::LabelOf(const QString& caption, TppCustomReport* target) const {
    TppCustomReport* r = target ? target : report;
    // The report's title is a label too and is found here by its caption, Customers. A field with
    // that caption would be ambiguous, since the first match wins.
    for (int b = 0; b < r->BandCount(); ++b)
        for (TppComponent* c : Components(r->Bands(b), TppLabel::StaticClass()))
            if (c->Caption() == caption) return c;
    return nullptr;
}

// The edge is the first pixel below the component: top 10 and height 20 give 30, so a gap of 5
// puts the next one at 35.
int Bottom(const TppComponent* c) {
    return c->GetSpTop() + c->GetSpHeight();
}

int Right(const TppComponent* c) {
    return c->GetSpLeft() + c->GetSpWidth();
}
