/*
 * Builds a form that owns the report, header band and label, and an inspector without an owner,
 * which TearDown must therefore free separately.
 */
#include "inspector_fixtures.h"

RL_DEFINE_CLASS(TTestMemoForm) {}

void InspectorTest::SetUp() {
    form = NewObject<TComponent>(nullptr);
    report = NewObject<TppReport>(form);
    report->SetName(QStringLiteral("rptInspected"));
    header = NewObject<TppHeaderBand>(form);
    header->SetName(QStringLiteral("ppHeaderBand1"));
    header->SetReport(report);
    label = Add<TppLabel>("ppLabel1");
    inspector = NewObject<TppJvInspector>(nullptr);
}

void InspectorTest::TearDown() {
    inspector->Free();
    form->Free();
}
