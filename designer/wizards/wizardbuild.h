#pragma once
// The report wizard's build: from the chosen fields, group fields, layout, orientation and
// style it fills a report with a title, page footer, groups, labels, data components, lines,
// shapes and boxes. The wizard's orders are its own: nothing is written into the pipeline's
// fields.

#include "designer/wizards/wizardtypes.h"
#include "report/foundation/printersetup.h"

#include <QString>
#include <map>
#include <vector>

class TppCustomReport;
class TppField;

// A field's place in the wizard's lists; -1 when it is in none.
struct TppWizardFieldOrder {
    int SelectOrder = -1;
    int GroupOrder = -1;
};
using TppWizardFieldOrders = std::map<const TppField*, TppWizardFieldOrder>;

struct TppWizardChoices {
    // In the order they were chosen.
    std::vector<TppField*> SelectedFields;
    // In priority order; each is also a selected field.
    std::vector<TppField*> GroupFields;
    // The wizard's orders; a selected field without an entry takes its places in the lists.
    TppWizardFieldOrders Orders;
    TppReportLayoutType Layout = rlTabular;
    TPrinterOrientation Orientation = poPortrait;
    TppReportStyleType Style = rsCorporate;
    bool AdjustFieldWidths = true;
    QString DataName;
};

// Every selected field numbered by its place in the selected list and the group list.
TppWizardFieldOrders ppWizardOrdersFromLists(const std::vector<TppField*>& selected,
                                             const std::vector<TppField*>& groups);

// Builds into report (its default bands made already), inside its update bracket, which
// ends and marks the report modified also when the build fails. A grouped layout without
// group fields builds as Tabular. Raises EInvalidOperation when the style or layout class is
// not registered.
void ppBuildWizardReport(TppCustomReport* report, const TppWizardChoices& choices);
