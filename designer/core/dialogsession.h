#pragma once
// A dialog of the File or Report menu that edits the report (page setup, data, print to file
// setup) is one user action: what its session changed is one undo task, and the layout is
// marked changed. A session cancelled is given back whole; one cancelled, or closed with OK
// on nothing changed, leaves no task and no mark (closing then asks about nothing).

#include <functional>
#include <vector>

class TComponent;
class TppCustomReport;

// Runs session on report (the designer's current report), the values of report and of each
// object of also (bands and groups whose values the dialog sets, which announce nothing)
// kept for the task. session answers false when the dialog was cancelled; answers the same.
bool ppEditInDialog(TppCustomReport* report, const std::vector<TComponent*>& also,
                    const std::function<bool()>& session);

// Every band and group of report: what a dialog that works on the whole report may change.
std::vector<TComponent*> ppBandsAndGroups(TppCustomReport* report);
