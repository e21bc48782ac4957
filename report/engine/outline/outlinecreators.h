#pragma once
// The node creators: one per outline participant (report, section sub-report, group), in a
// tree that mirrors the participants. Each listens to its participant's generation events,
// makes its nodes, and gives the nodes that spanned a page their page entries.

#include "report/foundation/relative.h"

#include <deque>

class TppCustomReport;
class TppOutline;
class TppOutlineNode;

class TppOutlineNodeCreator : public TppRelative {
    RL_CLASS(TppOutlineNodeCreator, TppRelative)
public:
    explicit TppOutlineNodeCreator(TComponent* owner);

    TppCustomReport* MainReport() const { return mainReport_; }
    void SetMainReport(TppCustomReport* report) { mainReport_ = report; }
    TComponent* Participant() const { return participant_; }
    // A participant freed while the report runs (by a handler) leaves the creator idle.
    void SetParticipant(TComponent* participant);
    TppOutline* Outline() const { return outline_; }
    void SetOutline(TppOutline* outline) { outline_ = outline; }
    // The node this creator made last.
    TppOutlineNode* CurrentNode() const { return currentNode_; }
    TppOutlineNodeCreator* ParentCreator() const;

    virtual void Subscribe() = 0;
    virtual void PageEnd() = 0;
    // Every reference to the node goes; called before the node's subtree is freed.
    virtual void NodeDestroyed(TppOutlineNode* node);

    void BeforeDestruction() override;
    void Notification(TComponent* component, TOperation operation) override;

protected:
    // Under the current node of the nearest enclosing creator that has one, else the root.
    TppOutlineNode* NewNode();
    // Active unless the participant says no or the outline's handler vetoes it.
    void Accept(TppOutlineNode* node, bool active);
    void SetCurrentNode(TppOutlineNode* node) { currentNode_ = node; }
    // Only while the main report's settings ask for page entries.
    void ListForPageEntries(TppOutlineNode* node);
    // Gives each listed node without a waiting child its entry for this page, and empties
    // the list.
    void AddPageEntries();
    // The page being generated was generated before: nothing grows.
    bool PageSeenBefore() const;
    int MainPageNo() const;

private:
    TppCustomReport* mainReport_ = nullptr;
    TComponent* participant_ = nullptr;
    TppOutline* outline_ = nullptr;
    TppOutlineNode* currentNode_ = nullptr;
    std::deque<TppOutlineNode*> pageList_;
};

// Reports and sub-reports printed as sections: one node per run of the report.
class TppOutlineReportNodeCreator : public TppOutlineNodeCreator {
    RL_CLASS(TppOutlineReportNodeCreator, TppOutlineNodeCreator)
public:
    explicit TppOutlineReportNodeCreator(TComponent* owner);

    void Subscribe() override;
    void PageEnd() override;
    void EventNotify(TppCommunicator* sender, int eventID, TraParamList* params) override;

private:
    // The report itself, or a sub-report's own report.
    TppCustomReport* Report() const;
    void MakeReportNode();
};

// Groups: one node per break, made when the header (or, with no visible header, the first
// detail) generates and closed after the footer.
class TppOutlineGroupNodeCreator : public TppOutlineNodeCreator {
    RL_CLASS(TppOutlineGroupNodeCreator, TppOutlineNodeCreator)
public:
    explicit TppOutlineGroupNodeCreator(TComponent* owner);

    void Subscribe() override;
    void PageEnd() override;
    void NodeDestroyed(TppOutlineNode* node) override;
    void EventNotify(TppCommunicator* sender, int eventID, TraParamList* params) override;

    // A kept-together group that has to move: its node on this page goes and the one
    // before is current again. Whether it did.
    bool KeepTogether(bool innerKept);

private:
    void MakeGroupNode();

    TppOutlineNode* firstNodeOnPage_ = nullptr;
    TppOutlineNode* previousNode_ = nullptr;
    bool headerVisible_ = false;
};
