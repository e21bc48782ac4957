#pragma once
// A group of a report with both its bands, for tests and benchmarks alike (no GoogleTest).

#include <QString>

class TComponent;
class TppCustomReport;
class TppDataPipeline;
class TppGroup;

// The bands are named name + "Header" and name + "Footer"; the group breaks on the field
// of the pipeline.
TppGroup* MakeGroupWithBands(TComponent* owner, TppCustomReport* report, const QString& name,
                             TppDataPipeline* pipeline, const QString& field);
