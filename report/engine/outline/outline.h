#pragma once
// TppOutline: the report's outline built while the report generates. It follows the report
// (page ends), keeps the tree of nodes under its root and the tree of node creators that
// make them, and puts a copy of the tree on every page the engine sends.

#include "report/model/report/reportoutline.h"

class TppOutlineNode;
class TppOutlineNodeCreator;
class TppCustomReport;

class TppOutline : public TppCustomOutline {
    RL_CLASS(TppOutline, TppCustomOutline)
public:
    explicit TppOutline(TComponent* owner);

    // Leaves the old report's events, listens to the new one's.
    void SetReport(TppCustomReport* report) override;
    // A new tree for a new run (EOutlineError without a report).
    void Initialize() override;
    // The engine's current page gets a copy of the tree.
    void AddOutlineToPage() override;

    TppOutlineNode* RootNode() const { return root_; }
    TppOutlineNodeCreator* NodeCreator() const { return creator_; }
    // The highest page whose end was processed.
    int HighPageNo() const { return highPageNo_; }
    // Once complete, the outline stays complete: the report generated its last band or is
    // in its second pass.
    bool Complete();

    // A creator of the participant's class under parent (none: the top), with the
    // creators of the participant's children below it.
    TppOutlineNodeCreator* CreateNodeCreator(TComponent* participant,
                                             TppOutlineNodeCreator* parent);
    void DoOutlineNodeCreate(TObject* participant, TppOutlineNode* node, bool& allow);
    // Whether a handler or a listener is told of new nodes.
    bool NodeCreateHeard() const;

    void EventNotify(TppCommunicator* sender, int eventID, TraParamList* params) override;
    void BeforeDestruction() override;

private:
    void FreeTree();
    void PageEnd();

    TppOutlineNode* root_ = nullptr;
    TppOutlineNodeCreator* creator_ = nullptr;
    bool complete_ = false;
    int highPageNo_ = 0;
};
