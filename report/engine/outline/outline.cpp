/*
 * Builds a report's outline from two trees: the nodes themselves, and the node creators, made by
 * walking down from the report through its outline participants. Initialize needs a report; it
 * drops the old trees, makes a new root and creators and turns the page events on. When the report
 * then signals the end of a page, groups are corrected for keep-together and each creator ends its
 * page. AddOutlineToPage hangs the current outline on the engine's page as a draw command. A
 * report with a collapsed drill-down gets one placeholder node and no creators.
 */
#include "report/engine/outline/outline.h"

#include "platform/core/lists.h"
#include "report/components/subreport/subreport.h"
#include "report/engine/outline/outlinecreators.h"
#include "report/engine/outline/outlinenodes.h"
#include "report/foundation/errors.h"
#include "report/foundation/eventids.h"
#include "report/foundation/outlineintf.h"
#include "report/model/bands/band.h"
#include "report/model/customengine.h"
#include "report/model/pages/page.h"
#include "report/model/report/childreport.h"
#include "report/model/report/customreport.h"
#include "report/model/report/report.h"

#include <functional>

RL_DEFINE_CLASS(TppOutline) {}

namespace {

// A drill-down sub-report that does not expand all its instances anywhere in the report.
bool HasCollapsedDrillDown(TppCustomReport* report) {
    // Ends the recursion at a sub-report that has no child report.
    if (!report) return false;
    for (int i = 0; i < report->BandCount(); ++i) {
        std::vector<TppComponent*> subs;
        report->Bands(i)->GetSubReports(subs);
        for (TppComponent* component : subs) {
            auto* sub = dynamic_cast<TppSubReport*>(component);
            if (!sub) continue;
            // An expanded drill-down does not settle the answer: its child report is searched too,
            // since a collapsed one may be nested inside.
            if (sub->IsDrillDown() && !sub->ExpandAll()) return true;
            if (HasCollapsedDrillDown(sub->ChildReport())) return true;
        }
    }
    return false;
}

void SetPageEvents(TppCommunicator* outline, bool on) {
    for (int id : {ppevEndFirstPass, ppevEndPage, ppevStartPage})
        outline->EventMask().set(static_cast<size_t>(id), on);
}

// Visits a parent before its children. A child that is not a node creator becomes null in the cast
// and is skipped along with whatever is below it.
void ForEachCreator(TppOutlineNodeCreator* creator,
                    const std::function<void(TppOutlineNodeCreator*)>& proc) {
    if (!creator) return;
    proc(creator);
    for (int i = 0; i < creator->GetChildCount(); ++i)
        ForEachCreator(dynamic_cast<TppOutlineNodeCreator*>(creator->GetChild(i)), proc);
}

// Inner groups first; whether a group at or below creator was kept together.
bool CorrectKeepTogether(TppOutlineNodeCreator* creator) {
    bool innerKept = false;
    // The recursive call stands left of the "or" on purpose: with innerKept first, one kept child
    // would short-circuit the rest and leave later siblings uncorrected.
    for (int i = 0; i < creator->GetChildCount(); ++i)
        if (auto* child = dynamic_cast<TppOutlineNodeCreator*>(creator->GetChild(i)))
            innerKept = CorrectKeepTogether(child) || innerKept;
    auto* group = dynamic_cast<TppOutlineGroupNodeCreator*>(creator);
    // The group is asked even when an inner group was kept, and is told so through the argument. A
    // creator that is not a group just passes the inner result up.
    return (group && group->KeepTogether(innerKept)) || innerKept;
}

} // namespace

TppOutline::TppOutline(TComponent* owner) : TppCustomOutline(owner) {}

void TppOutline::BeforeDestruction() {
    // Unsubscribes from the report first, so no page event arrives while the trees are being
    // freed.
    SetReport(nullptr);
    FreeTree();
    inherited::BeforeDestruction();
}

void TppOutline::FreeTree() {
    // Nodes tell their creators when they go: the nodes first.
    if (root_) {
        // The member is cleared before the free, so code that reaches back to the outline during
        // destruction finds null and not a half-destroyed tree.
        TppOutlineNode* root = root_;
        root_ = nullptr;
        root->Free();
    }
    if (creator_) {
        TppOutlineNodeCreator* creator = creator_;
        creator_ = nullptr;
        creator->Free();
    }
}

void TppOutline::SetReport(TppCustomReport* report) {
    // Setting the same report again must not subscribe the outline twice.
    if (report == Report()) return;
    // Has to precede the inherited call, after which Report() no longer gives the old report.
    if (Report()) Report()->RemoveEventSubscriber(this);
    inherited::SetReport(report);
    if (report) report->AddEventSubscriber(this);
}

void TppOutline::Initialize() {
    TppCustomReport* report = Report();
    if (!report) throw EOutlineError(QStringLiteral("TppOutline.Initialize: Report is nil."));
    // Lets page 1 of a new run pass the page test in PageEnd after an earlier run reached a higher
    // number.
    highPageNo_ = 0;
    FreeTree();
    root_ = NewObject<TppOutlineNode>(nullptr);
    root_->SetNodeType(ntRoot);
    root_->SetPageReference(-1);
    if (HasCollapsedDrillDown(report)) {
        // The placeholder outline is final at once. creator_ stays null after FreeTree, so PageEnd
        // would return early even if an event came through.
        complete_ = true;
        auto* none = NewObject<TppOutlineNode>(nullptr);
        none->SetCaption(QStringLiteral("NoOutline: DrillDown not supported"));
        none->SetNodeType(ntNoOutline);
        none->SetPageReference(-1);
        none->SetOpen(true);
        none->SetParentNode(root_);
        SetPageEvents(this, false);
        return;
    }
    complete_ = false;
    creator_ = CreateNodeCreator(report, nullptr);
    SetPageEvents(this, true);
}

// Makes the creator for one participant and then, by recursion, those for its outline children.
// Each child in the list must be a component that implements the interface and names a creator
// class; a null or other child ends in the exception below.
TppOutlineNodeCreator* TppOutline::CreateNodeCreator(TComponent* participant,
                                                     TppOutlineNodeCreator* parent) {
    auto* outlined = dynamic_cast<IppOutlineParticipant*>(participant);
    TClass cls = outlined ? outlined->GetNodeCreatorClass() : nullptr;
    if (!outlined || !cls)
        throw EOutlineError(QStringLiteral(
            "TppOutline.CreateNodeCreator: The outline participant does not support the "
            "IppOutlineParticipant interface."));
    // Held by an owner until the cast has succeeded, so the exception for a wrong class does not
    // leak the object.
    TOwned<TObject> made(cls->Create(nullptr));
    auto* creator = dynamic_cast<TppOutlineNodeCreator*>(made.get());
    if (!creator)
        throw EOutlineError(QStringLiteral("TppOutline.CreateNodeCreator: ") + cls->ClassName());
    made.release();
    // The topmost participant is itself the main report; creators below inherit it from their
    // parent.
    creator->SetMainReport(parent ? parent->MainReport()
                                  : dynamic_cast<TppCustomReport*>(participant));
    creator->SetParticipant(participant);
    creator->SetOutline(this);
    if (parent) creator->SetParent(parent);
    // Follows the setters, so the creator subscribes with its main report, participant, outline
    // and parent known, and before its children do.
    creator->Subscribe();
    // A copy: the participant makes its list again on every call.
    std::vector<TObject*> children;
    if (TList* list = outlined->GetOutlineChildren())
        for (int i = 0; i < list->Count(); ++i)
            children.push_back(static_cast<TObject*>(list->Items(i)));
    for (TObject* child : children)
        CreateNodeCreator(dynamic_cast<TComponent*>(child), creator);
    return creator;
}

// Latches: once the last band is generated or the second pass is running, the answer stays true
// until Initialize resets it. Without a report or engine the stored value is returned.
bool TppOutline::Complete() {
    if (complete_) return true;
    TppCustomEngine* engine = Report() ? Report()->Engine() : nullptr;
    if (engine && (engine->LastBandGenerated() || engine->InState(ppesSecondPass)))
        complete_ = true;
    return complete_;
}

void TppOutline::AddOutlineToPage() {
    TppCustomEngine* engine = Report() ? Report()->Engine() : nullptr;
    TppPage* page = engine ? engine->GetPage() : nullptr;
    if (!page || !root_) return;
    // A page carries one outline command, so an earlier one is detached and freed before the new
    // one is attached.
    if (TppDrawCommand* old = page->GetOutlineDrawCommand()) {
        old->SetPage(nullptr);
        old->Free();
    }
    auto* command = NewObject<TppOutlineDrawCommand>(nullptr);
    // Hands over the result of PageCopy and not root_ itself, which the outline goes on using and
    // frees in FreeTree.
    command->SetOutline(root_->PageCopy());
    command->SetCompleted(Complete());
    command->SetPage(page);
}

// Without a handler allow is left as it came in, so the caller's initial value decides.
void TppOutline::DoOutlineNodeCreate(TObject* participant, TppOutlineNode* node, bool& allow) {
    if (OnNodeCreate) OnNodeCreate(participant, node, allow);
}

// Tells whether a node-create event would reach anyone. A handler that belongs to something other
// than the report counts as heard. If it is the report's own, the answer depends on who is behind
// it: with no OnOutlineNodeCreate handler and no subscriber whose mask has the event, the result
// is false.
bool TppOutline::NodeCreateHeard() const {
    if (!OnNodeCreate) return false;
    // The report passes the node on to its own handler and listeners only.
    auto* report = dynamic_cast<TppReport*>(Report());
    if (!report || OnNodeCreate.Target() != report) return true;
    if (report->OnOutlineNodeCreate) return true;
    for (int i = 0; i < report->EventSubscriberCount(); ++i)
        if (TppCommunicator* listener = report->GetEventSubscriber(i))
            if (listener->EventMask().test(ppevOutlineNodeCreate)) return true;
    return false;
}

void TppOutline::EventNotify(TppCommunicator* sender, int eventID, TraParamList* params) {
    inherited::EventNotify(sender, eventID, params);
    // End-of-page events from a sender other than the outline's own report are ignored.
    if (eventID == ppevEndPage && sender == Report()) PageEnd();
}

void TppOutline::PageEnd() {
    TppCustomEngine* engine = Report()->Engine();
    // Handles a page number once: after page 3 is done, a second end of page 3 returns here, while
    // page 4 goes through.
    if (!creator_ || !engine || engine->AbsolutePageNo() <= highPageNo_) return;
    // Runs over the whole creator tree before the first creator ends its page.
    CorrectKeepTogether(creator_);
    ForEachCreator(creator_, [](TppOutlineNodeCreator* creator) { creator->PageEnd(); });
    highPageNo_ = engine->AbsolutePageNo();
}
