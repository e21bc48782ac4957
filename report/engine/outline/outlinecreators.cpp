/*
 * Turns generation events of reports and groups into outline nodes, and page ends into page
 * entries below them. NewNode hangs a node under the nearest enclosing creator's current node,
 * Accept settles whether it is active, and ListForPageEntries queues it. PageEnd works that queue
 * off and queues the creator's still open node again, so a node can collect entries over several
 * pages. Each place in pageList_ is matched by one count in the node's Waiting, so the two must
 * change together. The outline must be set before a node is made.
 */
#include "report/engine/outline/outlinecreators.h"

#include "report/components/subreport/subreport.h"
#include "report/engine/outline/outline.h"
#include "report/engine/outline/outlinenodes.h"
#include "report/foundation/errors.h"
#include "report/foundation/eventids.h"
#include "report/foundation/language.h"
#include "report/foundation/outlineintf.h"
#include "report/foundation/settings.h"
#include "report/model/bands/customband.h"
#include "report/model/customengine.h"
#include "report/model/groups/group.h"
#include "report/model/report/childreport.h"
#include "report/model/report/customreport.h"
#include "report/model/report/report.h"

#include <algorithm>

RL_DEFINE_CLASS(TppOutlineNodeCreator) {
    b.Abstract();
}
RL_DEFINE_CLASS(TppOutlineReportNodeCreator) {}
RL_DEFINE_CLASS(TppOutlineGroupNodeCreator) {}

namespace {

TppOutlineSettings* SettingsOf(TComponent* participant) {
    auto* outlined = dynamic_cast<IppOutlineParticipant*>(participant);
    return outlined ? outlined->GetOutlineSettings() : nullptr;
}

// Without outline settings, as for a participant that has none or a null one, the answer is yes;
// only settings can refuse.
bool CreatesNode(TComponent* participant) {
    TppOutlineSettings* settings = SettingsOf(participant);
    return !settings || settings->CreateNode();
}

} // namespace

TppOutlineNodeCreator::TppOutlineNodeCreator(TComponent* owner) : TppRelative(owner) {}

void TppOutlineNodeCreator::BeforeDestruction() {
    // Gives back the count held for each place in the list, so that a node outliving this creator
    // is not left marked as waiting.
    for (TppOutlineNode* node : pageList_)
        node->SetWaiting(node->Waiting() - 1);
    pageList_.clear();
    inherited::BeforeDestruction();
}

// The free notification is what lets Notification clear the pointer when the participant goes, so
// it has to move along with participant_.
void TppOutlineNodeCreator::SetParticipant(TComponent* participant) {
    if (participant_ == participant) return;
    if (participant_) participant_->RemoveFreeNotification(this);
    participant_ = participant;
    if (participant_) participant_->FreeNotification(this);
}

void TppOutlineNodeCreator::Notification(TComponent* component, TOperation operation) {
    inherited::Notification(component, operation);
    if (operation == opRemove && component == participant_) participant_ = nullptr;
}

TppOutlineNodeCreator* TppOutlineNodeCreator::ParentCreator() const {
    return dynamic_cast<TppOutlineNodeCreator*>(Parent());
}

// Lowers Waiting by the places really removed: a list going from 3 to 2 takes off 1, and a node
// that was not listed keeps its count.
void TppOutlineNodeCreator::NodeDestroyed(TppOutlineNode* node) {
    if (currentNode_ == node) currentNode_ = nullptr;
    const auto before = pageList_.size();
    pageList_.erase(std::remove(pageList_.begin(), pageList_.end(), node), pageList_.end());
    node->SetWaiting(node->Waiting() - static_cast<int>(before - pageList_.size()));
}

// 0 means that there is no main report or no engine; NewNode raises it to 1 for the page
// reference.
int TppOutlineNodeCreator::MainPageNo() const {
    TppCustomEngine* engine = mainReport_ ? mainReport_->Engine() : nullptr;
    return engine ? engine->AbsolutePageNo() : 0;
}

// With a high page of 3, pages 2 and 3 count as seen and page 4 is new. Before the first page end
// the high page is 0 and nothing counts as seen.
bool TppOutlineNodeCreator::PageSeenBefore() const {
    const int high = outline_ ? outline_->HighPageNo() : 0;
    return high > 0 && high >= MainPageNo();
}

TppOutlineNode* TppOutlineNodeCreator::NewNode() {
    TppOutlineNode* parent = nullptr;
    // Creators without a current node are passed over. A closed node still serves as parent, since
    // only its presence is tested.
    for (TppOutlineNodeCreator* c = ParentCreator(); c && !parent; c = c->ParentCreator())
        parent = c->CurrentNode();
    if (!parent) parent = outline_->RootNode();
    auto* node = NewObject<TppOutlineNode>(nullptr);
    node->SetOpen(true);
    node->SetPageReference(std::max(1, MainPageNo()));
    node->SetCreator(this);
    node->SetParentNode(parent);
    return node;
}

// A refused or vetoed node stays in the tree and is only marked inactive. The handler is not asked
// about a node that starts inactive.
void TppOutlineNodeCreator::Accept(TppOutlineNode* node, bool active) {
    node->SetActive(active);
    if (!active) return;
    bool allow = true;
    outline_->DoOutlineNodeCreate(participant_, node, allow);
    if (!allow) node->SetActive(false);
}

void TppOutlineNodeCreator::ListForPageEntries(TppOutlineNode* node) {
    auto* report = dynamic_cast<TppReport*>(mainReport_);
    auto* settings =
        report ? dynamic_cast<TppOutlineReportSettings*>(report->OutlineSettings()) : nullptr;
    if (!node || !settings || !settings->CreatePageNodes()) return;
    pageList_.push_back(node);
    node->SetWaiting(node->Waiting() + 1);
}

void TppOutlineNodeCreator::AddPageEntries() {
    const int page = MainPageNo();
    // Page entries nobody is shown as they are made stay page numbers until read.
    const bool plain = !outline_->NodeCreateHeard();
    const QString prefix = ppGetLanguageText(18);
    const int prefixNo = plain ? ppOutlinePagePrefix(prefix) : 0;
    while (!pageList_.empty()) {
        TppOutlineNode* node = pageList_.front();
        pageList_.pop_front();
        node->SetWaiting(node->Waiting() - 1);
        // The node has already left the list here, so one with a waiting child gets no entry for
        // this page, and only PageEnd can list it again.
        if (node->ChildWaiting()) continue;
        if (plain) {
            node->AddPageEntry(page, prefixNo);
            continue;
        }
        auto* entry = NewObject<TppOutlineNode>(nullptr);
        // The same form as ppOutlinePageCaption gives plain entries, so captions do not depend on
        // whether anyone listens.
        entry->SetCaption(prefix + QLatin1Char(' ') + QString::number(page));
        entry->SetNodeType(ntPage);
        entry->SetPageReference(page);
        entry->SetParentNode(node);
        bool allow = true;
        outline_->DoOutlineNodeCreate(participant_, entry, allow);
        // Unlike a vetoed report or group node, a vetoed page entry is removed altogether.
        if (!allow) entry->Free();
    }
}

// --- reports ------------------------------------------------------------------------------------

TppOutlineReportNodeCreator::TppOutlineReportNodeCreator(TComponent* owner)
    : TppOutlineNodeCreator(owner) {
    EventMask().set(ppevGenerationStart);
}

// For a sub-report it is the child report that sends the generation start, so that one is
// subscribed to and compared with the sender.
TppCustomReport* TppOutlineReportNodeCreator::Report() const {
    if (auto* sub = dynamic_cast<TppSubReport*>(Participant())) return sub->ChildReport();
    return dynamic_cast<TppCustomReport*>(Participant());
}

void TppOutlineReportNodeCreator::Subscribe() {
    if (TppCustomReport* report = Report()) report->AddEventSubscriber(this);
}

void TppOutlineReportNodeCreator::EventNotify(TppCommunicator* sender, int eventID,
                                              TraParamList* params) {
    inherited::EventNotify(sender, eventID, params);
    if (eventID != ppevGenerationStart || sender != Report()) return;
    if (!Outline())
        throw EOutlineError(
            QStringLiteral("TppOutlineReportNodeCreator.EventNotify: Outline is nil"));
    if (!Participant())
        throw EOutlineError(
            QStringLiteral("TppOutlineReportNodeCreator.EventNotify: NodeCreatorComponent is nil"));
    MakeReportNode();
}

void TppOutlineReportNodeCreator::MakeReportNode() {
    auto* sub = dynamic_cast<TppSubReport*>(Participant());
    if (sub && sub->GetPrintBehavior() != pbSection) return;
    // A start event while the last node is still open makes no second node; PageEnd has to close
    // it first.
    if (PageSeenBefore() || (CurrentNode() && CurrentNode()->Open())) return;
    TppCustomReport* report = Report();
    TppOutlineNode* node = NewNode();
    // Takes the text before the first colon: "Sales: Totals" gives "Sales". An empty result, as
    // from ": Totals", falls back to the language text.
    QString caption = report ? report->GetDescription().section(QLatin1Char(':'), 0, 0) : QString();
    if (caption.isEmpty()) caption = ppGetLanguageText(1040);
    node->SetCaption(caption);
    node->SetNodeType(sub ? ntSubReport : ntReport);
    // Set before Accept, so that a handler called from there already finds the new node as the
    // current one.
    SetCurrentNode(node);
    Accept(node, CreatesNode(Participant()));
    ListForPageEntries(node);
}

void TppOutlineReportNodeCreator::PageEnd() {
    TppCustomReport* report = Report();
    TppCustomEngine* engine = report ? report->Engine() : nullptr;
    TppOutlineNode* current = CurrentNode();
    // Closing comes first, yet the node still gets an entry for this page because it is already
    // listed. A report running from page 2 to 4, with no waiting children, gets entries for 2, 3
    // and 4 and is not listed again after 4.
    if (current && engine && engine->LastBandGenerated()) current->SetOpen(false);
    AddPageEntries();
    if (current && current->Open()) ListForPageEntries(current);
}

// --- groups -------------------------------------------------------------------------------------

TppOutlineGroupNodeCreator::TppOutlineGroupNodeCreator(TComponent* owner)
    : TppOutlineNodeCreator(owner) {
    EventMask().set(ppevAfterGenerate);
    EventMask().set(ppevBeforeGenerate);
}

void TppOutlineGroupNodeCreator::Subscribe() {
    auto* group = dynamic_cast<TppGroup*>(Participant());
    if (!group) return;
    if (group->HeaderBand()) group->HeaderBand()->AddEventSubscriber(this);
    if (group->FooterBand()) group->FooterBand()->AddEventSubscriber(this);
    // The detail band is needed for groups whose header is missing, hidden or without height;
    // their node starts there.
    if (TppCustomReport* report = group->Report())
        if (TppBand* detail = report->GetBand(ppbtDetail, 0)) detail->AddEventSubscriber(this);
}

void TppOutlineGroupNodeCreator::NodeDestroyed(TppOutlineNode* node) {
    inherited::NodeDestroyed(node);
    if (firstNodeOnPage_ == node) firstNodeOnPage_ = nullptr;
    if (previousNode_ == node) previousNode_ = nullptr;
}

void TppOutlineGroupNodeCreator::EventNotify(TppCommunicator* sender, int eventID,
                                             TraParamList* params) {
    inherited::EventNotify(sender, eventID, params);
    auto* group = dynamic_cast<TppGroup*>(Participant());
    if (!group || PageSeenBefore()) return;
    TppBand* header = group->HeaderBand();
    // The detail band is known by its type: every group hears each detail, and looking the
    // band up in the report would cost each of them a walk over all bands (three to a group).
    auto* band = dynamic_cast<TppBand*>(sender);
    // The band's report is tested for null first, so that two missing reports do not pass as the
    // same one.
    const bool detail = band && band->GetBandType() == ppbtDetail && band->Report() &&
                        band->Report() == group->Report();
    if (eventID == ppevBeforeGenerate && header && sender == header) {
        // Remembered until the next header event, because the details that follow need it to know
        // whether the header has made the node.
        headerVisible_ = header->mmHeight() > 0 && header->Visible();
        if (headerVisible_) MakeGroupNode();
    } else if (eventID == ppevBeforeGenerate && detail) {
        // Runs for each detail, but MakeGroupNode returns while a node is open, so only the first
        // detail of a break makes one.
        if (!headerVisible_) MakeGroupNode();
    } else if (eventID == ppevAfterGenerate && group->FooterBand() &&
               sender == group->FooterBand()) {
        auto* footer = dynamic_cast<TppCustomBand*>(group->FooterBand());
        // A footer that overflows is not finished, so the node stays open until the footer
        // generates without overflow.
        if (CurrentNode() && !(footer && footer->GetOverFlow())) CurrentNode()->SetOpen(false);
    }
}

void TppOutlineGroupNodeCreator::MakeGroupNode() {
    if (CurrentNode() && CurrentNode()->Open()) return;
    // The unchecked cast relies on EventNotify having made sure that the participant is a group.
    auto* group = static_cast<TppGroup*>(Participant());
    TppOutlineNode* node = NewNode();
    node->SetCaption(group->BreakValue());
    node->SetNodeType(ntGroup);
    // Must be read before SetCurrentNode replaces it; KeepTogether goes back to this node.
    previousNode_ = CurrentNode();
    SetCurrentNode(node);
    Accept(node, CreatesNode(group));
    if (!firstNodeOnPage_) firstNodeOnPage_ = node;
    ListForPageEntries(node);
}

// Does nothing for the first node on the page, which began the page or was carried over to it.
// Otherwise, with break A closed and B open, B's node is freed and A's becomes current; as A is
// closed, the next MakeGroupNode makes B's node afresh.
bool TppOutlineGroupNodeCreator::KeepTogether(bool innerKept) {
    auto* group = dynamic_cast<TppGroup*>(Participant());
    TppOutlineNode* current = CurrentNode();
    if (!group || !current || !current->Open() || current == firstNodeOnPage_ ||
        !group->KeepTogether() || innerKept)
        return false;
    TppOutlineNode* previous = previousNode_;
    // Freeing the node clears every reference to it and to its subtree.
    current->Free();
    SetCurrentNode(previous);
    return true;
}

void TppOutlineGroupNodeCreator::PageEnd() {
    // Must come before the open node is listed again, or that node would be taken off at once for
    // the page just ended.
    AddPageEntries();
    firstNodeOnPage_ = nullptr;
    TppOutlineNode* current = CurrentNode();
    if (current && current->Open()) {
        ListForPageEntries(current);
        // A node carried over counts as first on the next page, which keeps KeepTogether from
        // removing it there.
        firstNodeOnPage_ = current;
    }
}
