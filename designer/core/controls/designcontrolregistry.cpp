/*
 * Holds the table that pairs component classes with control classes, and makes controls from it. A
 * null registry means that nothing is registered: Register creates the table on demand, while the
 * lookups only read it. CreateInstance climbs from the component's class through its parents until
 * a row fits.
 */
#include "designer/core/controls/designcontrolregistry.h"

#include "designer/core/controls/designcontrol.h"
#include "designer/core/controls/kindcontrols.h"
#include "report/foundation/errors.h"
#include "report/model/components/component.h"

#include <memory>
#include <vector>

namespace {

std::unique_ptr<std::vector<TppDesignControlRegistryItem>>& Registry() {
    static std::unique_ptr<std::vector<TppDesignControlRegistryItem>> registry;
    return registry;
}

std::vector<TppDesignControlRegistryItem>& Rows() {
    auto& registry = Registry();
    if (!registry) registry = std::make_unique<std::vector<TppDesignControlRegistryItem>>();
    return *registry;
}

} // namespace

void TppDesignControlFactory::Register(TClass componentClass, TClass controlClass) {
    for (TppDesignControlRegistryItem& row : Rows())
        if (row.ComponentClass == componentClass) {
            row.ControlClass = controlClass;
            return;
        }
    Rows().push_back({componentClass, controlClass});
}

TClass TppDesignControlFactory::ControlClassFor(TClass componentClass) {
    if (!Registry()) return nullptr;
    // The class chain is the outer loop, so the nearest ancestor wins whatever the order of the
    // rows. A class derived from TppLabel without a row of its own gets the label's control, not
    // that of TppComponent.
    for (TClass cls = componentClass; cls; cls = cls->ClassParent())
        for (const TppDesignControlRegistryItem& row : *Registry())
            if (row.ComponentClass == cls) return row.ControlClass;
    return nullptr;
}

TppDesignControl* TppDesignControlFactory::CreateInstance(TppComponent* component) {
    if (!component)
        throw EDesignError(
            QStringLiteral("TppDesignControlFactory.CreateInstance: aComponent is nil"));
    TClass controlClass = ControlClassFor(component->ClassType());
    if (!controlClass)
        throw EDesignError(QStringLiteral("TppDesignControlFactory.CreateInstance: No design "
                                          "control registered for ") +
                           component->ClassName());
    // Owned until the cast succeeds, so an object of the wrong class is freed when the throw below
    // leaves; release then hands the control to the caller.
    TOwned<TObject> made(controlClass->Create(nullptr));
    auto* control = dynamic_cast<TppDesignControl*>(made.get());
    if (!control)
        throw EDesignError(QStringLiteral("TppDesignControlFactory.CreateInstance: ") +
                           controlClass->ClassName() + QStringLiteral(" is no design control"));
    made.release();
    return control;
}

int TppDesignControlFactory::Count() {
    return Registry() ? static_cast<int>(Registry()->size()) : 0;
}

TppDesignControlRegistryItem TppDesignControlFactory::Item(int index) {
    // Needs an existing registry, so index must be below Count(), which is 0 without one.
    return Registry()->at(static_cast<size_t>(index));
}

void ppRegisterDesignControls() {
    // Starts from an empty table: rows registered earlier are lost, so additional ones must be
    // registered after this call.
    Registry() = std::make_unique<std::vector<TppDesignControlRegistryItem>>();
    TppDesignControlFactory::Register(TppComponent::StaticClass(), TppDesignControl::StaticClass());
    ppRegisterKindControls();
}

void ppUnRegisterDesignControls() {
    Registry().reset();
}
