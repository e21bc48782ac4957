#pragma once
// The data pipelines a component can use, keyed by their user names: those of the root's
// owner, then, in the main thread's context, those of every other form. Reports resolve
// their stored pipeline names against it and the designer offers it as data choices.

#include "platform/core/lists.h"

class TComponent;
class TppDataPipeline;

class TppDataPipelineList : public TStringList {
    RL_CLASS(TppDataPipelineList, TStringList)
public:
    explicit TppDataPipelineList(TComponent* root);

    TComponent* Root() const { return root_; }
    void SetRoot(TComponent* root);
    void Refresh();
    // The first listed pipeline of that component name (without regard to case), or none.
    TppDataPipeline* FindByName(const QString& name) const;
    // The pipeline listed under that user name (without regard to case), or none.
    TppDataPipeline* FindByUserName(const QString& userName) const;
    TppDataPipeline* GetPipeline(int index) const;

private:
    void AddPipelinesOf(TComponent* owner);

    TComponent* root_ = nullptr;
};
