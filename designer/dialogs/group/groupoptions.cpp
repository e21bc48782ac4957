#include "designer/dialogs/group/groupoptions.h"

#include "report/model/groups/group.h"

TppGroupOptions TppGroupOptions::FromGroup(TppGroup* group) {
    TppGroupOptions o;
    o.BreakName = group->BreakName();
    o.BreakType = group->BreakType();
    o.DataPipeline = group->DataPipeline();
    o.Group = group;
    o.KeepTogether = group->KeepTogether();
    o.NewColumn = group->NewColumn();
    o.NewColumnThreshold = group->NewColumnThreshold();
    o.NewPage = group->NewPage();
    o.NewPageThreshold = group->NewPageThreshold();
    o.ReprintOnSubsequentColumn = group->ReprintOnSubsequentColumn();
    o.ReprintOnSubsequentPage = group->ReprintOnSubsequentPage();
    o.ResetPageNo = group->ResetPageNo();
    return o;
}

void TppGroupOptions::Apply(TppGroup* group) const {
    if (group->BreakType() != BreakType) group->SetBreakType(static_cast<TppBreakType>(BreakType));
    if (group->BreakName() != BreakName) group->SetBreakName(BreakName);
    if (group->DataPipeline() != DataPipeline) group->SetDataPipeline(DataPipeline);
    // Keep-together and new page/column exclude each other in the group; a new page or column
    // wins, while the option kept for it stays in the entry (the dialog shows it again when
    // the new page is unticked).
    const bool keepTogether = KeepTogether && !NewPage && !NewColumn;
    if (!keepTogether) group->SetKeepTogether(false);
    group->SetNewColumn(NewColumn);
    group->SetNewColumnThreshold(NewColumnThreshold);
    group->SetNewPage(NewPage);
    group->SetNewPageThreshold(NewPageThreshold);
    if (keepTogether) group->SetKeepTogether(true);
    group->SetReprintOnSubsequentColumn(ReprintOnSubsequentColumn);
    group->SetReprintOnSubsequentPage(ReprintOnSubsequentPage);
    group->SetResetPageNo(ResetPageNo);
}
