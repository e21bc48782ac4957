/*
 * Creates a group with a header and a footer band, all three owned by the given owner, and
 * connects them to a report and a pipeline field.
 */
#include "tests/support/test_groups.h"

#include "platform/core/component.h"
#include "report/model/bands/groupbands.h"
#include "report/model/groups/group.h"

TppGroup* MakeGroupWithBands(TComponent* owner, TppCustomReport* report, const QString& name,
                             TppDataPipeline* pipeline, const QString& field) {
    auto* group = NewObject<TppGroup>(owner);
    group->SetName(name);
    auto* header = NewObject<TppGroupHeaderBand>(owner);
    header->SetName(name + QStringLiteral("Header"));
    header->SetGroup(group);
    auto* footer = NewObject<TppGroupFooterBand>(owner);
    footer->SetName(name + QStringLiteral("Footer"));
    footer->SetGroup(group);
    // Both bands already belong to the group when it joins the report.
    group->SetReport(report);
    group->SetDataPipeline(pipeline);
    group->SetBreakName(field);
    return group;
}
