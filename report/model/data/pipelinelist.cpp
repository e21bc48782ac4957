/*
 * Fills a string list with pipelines, each entry pairing a user name with the pipeline object.
 * Setting the root rebuilds the list at once; later changes to the forms or names show only after
 * another Refresh. The Find methods search the listed entries, not the forms.
 */
#include "report/model/data/pipelinelist.h"

#include "platform/ui/application.h"
#include "report/foundation/utils.h"
#include "report/model/data/datapipeline.h"

RL_DEFINE_CLASS(TppDataPipelineList) {}

TppDataPipelineList::TppDataPipelineList(TComponent* root) {
    SetRoot(root);
}

void TppDataPipelineList::SetRoot(TComponent* root) {
    root_ = root;
    Refresh();
}

void TppDataPipelineList::Refresh() {
    // Cleared before the root is tested, so a null root leaves an empty list.
    Clear();
    if (!root_) return;
    // A report module's data modules would come first; this system has none.
    TComponent* home = root_->Owner();
    if (home) AddPipelinesOf(home);
    // Other windows only where shared objects may be touched; there are no data modules.
    if (!ppIsMainThreadContext()) return;
    TScreen* screen = Screen();
    for (int i = 0; i < screen->FormCount(); ++i) {
        TComponent* form = screen->FormComponent(i);
        // The owner's pipelines were added first and keep their place ahead of those of other
        // forms.
        if (form && form != home) AddPipelinesOf(form);
    }
}

void TppDataPipelineList::AddPipelinesOf(TComponent* owner) {
    for (TComponent* c : owner->ComponentList()) {
        auto* pipeline = dynamic_cast<TppDataPipeline*>(c);
        // Skips invisible pipelines and objects already listed; two different pipelines with the
        // same user name are not caught by this test.
        if (!pipeline || !pipeline->Visible() || IndexOfObject(pipeline) >= 0) continue;
        AddObject(pipeline->GetUserName(), pipeline);
    }
}

TppDataPipeline* TppDataPipelineList::FindByName(const QString& name) const {
    for (int i = 0; i < Count(); ++i) {
        TppDataPipeline* pipeline = GetPipeline(i);
        if (pipeline && pipeline->Name().compare(name, Qt::CaseInsensitive) == 0) return pipeline;
    }
    return nullptr;
}

TppDataPipeline* TppDataPipelineList::FindByUserName(const QString& userName) const {
    int index = IndexOf(userName);
    return index < 0 ? nullptr : GetPipeline(index);
}

TppDataPipeline* TppDataPipelineList::GetPipeline(int index) const {
    return dynamic_cast<TppDataPipeline*>(GetObject(index));
}
