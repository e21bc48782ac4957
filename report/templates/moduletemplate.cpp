/*
 * Runs a template load on the module that owns the template, by way of a layout swap. BeforeLoad
 * empties the module into the swap, ComponentRead hands over each object read, and AfterLoad lets
 * the swap settle which contents the module ends up with. The swap lives only between those two
 * ends, and its absence means no load is under way.
 */
#include "report/templates/moduletemplate.h"

#include "report/foundation/relative.h"
#include "report/templates/layoutswap_p.h"

#include <QScopeGuard>
#include <exception>
#include <utility>

RL_DEFINE_CLASS(TppReportModuleTemplate) {}

TppReportModuleTemplate::TppReportModuleTemplate(TComponent* owner) : TppTemplate(owner) {}

TppReportModuleTemplate::~TppReportModuleTemplate() = default;

TppRelative* TppReportModuleTemplate::Module() const {
    return dynamic_cast<TppRelative*>(Owner());
}

bool TppReportModuleTemplate::BeforeLoad() {
    inherited::BeforeLoad();
    TppRelative* module = Module();
    if (!module) return false;
    if (!Root()) SetRoot(module->Owner() ? module->Owner() : module);
    auto swap = std::make_unique<TppLayoutSwap>();
    swap->Begin(module);
    // Kept only once Begin has succeeded: if it throws, swap_ stays empty.
    swap_ = std::move(swap);
    return true;
}

void TppReportModuleTemplate::ComponentRead(TComponent* component) {
    if (swap_) swap_->Read(component, Module()->ClassType());
}

bool TppReportModuleTemplate::LoadReadLayout() const {
    return swap_ && swap_->HasRead();
}

void TppReportModuleTemplate::AfterLoad(bool success) {
    std::unique_ptr<TppLayoutSwap> swap = std::move(swap_);
    std::exception_ptr failure = swap ? swap->Finish(Module(), success) : nullptr;
    swap.reset();
    inherited::AfterLoad(success && !failure);
    // Raised last, after the base class has heard that the load failed.
    if (failure) std::rethrow_exception(failure);
}

void TppReportModuleTemplate::New() {
    if (TppRelative* module = Module()) {
        auto* fresh = dynamic_cast<TppRelative*>(module->ClassType()->Create(nullptr));
        // The fresh module has no owner, so it is freed here, also when the hand-over throws.
        auto release = qScopeGuard([fresh] { fresh->Free(); });
        TppRelative* parent = module->Parent();
        const int position = module->GetPosition();
        module->AssignRelatives(fresh);
        // The contents are new; the module stays where it stands.
        if (module->Parent() != parent) {
            module->SetParent(parent);
            if (parent) module->SetPosition(position);
        }
    }
    DoOnLayoutCleared();
}
