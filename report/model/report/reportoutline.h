#pragma once
// TppCustomOutline: the report outline as the report sees it. A report makes its outline
// on demand, prepares it for each generation and lets it put what it built so far on every
// page; the outline itself (nodes, node creators, the draw command it adds) belongs to the
// engine's layer, which installs its class with ppSetOutlineClass.

#include "report/foundation/communicator.h"

class TppCustomReport;

// The outline made a node; a handler may refuse it.
using TppOutlineNodeCreateEvent = TEvent<void(TObject* Sender, TObject* aNode, bool& aAccept)>;

class TppCustomOutline : public TppCommunicator {
    RL_CLASS(TppCustomOutline, TppCommunicator)
public:
    explicit TppCustomOutline(TComponent* owner) : TppCommunicator(owner) {}

    TppCustomReport* Report() const { return report_; }
    virtual void SetReport(TppCustomReport* report) { report_ = report; }
    // Called for every node made, with the node and whether it is kept.
    TppOutlineNodeCreateEvent OnNodeCreate;

    // A new generation starts.
    virtual void Initialize() = 0;
    // The outline built so far goes on the page being generated.
    virtual void AddOutlineToPage() = 0;

private:
    TppCustomReport* report_ = nullptr;
};

// The outline class reports make (a TppCustomOutline descendant constructed with the
// report as owner); without one a report has no outline.
void ppSetOutlineClass(TClass outlineClass);
TClass ppOutlineClass();
