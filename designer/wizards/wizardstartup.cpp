/*
 * Makes the wizard's styles and layouts known by name and sets the layout factory; shutdown takes
 * both back. The build creates its style and layout by class name, so startup has to run before a
 * build. Both functions walk the same list, so what is registered is also unregistered.
 */
#include "designer/wizards/wizardstartup.h"

#include "designer/wizards/layoutfactory.h"
#include "designer/wizards/reportlayout.h"
#include "designer/wizards/reportstyle.h"
#include "platform/core/classes.h"

namespace {
// The list ends with a null that stops both loops. A new style or layout has to be added here as
// well as to the names the build uses.
const TClass* WizardClasses() {
    static const TClass classes[] = {TppBoldStyle::StaticClass(),
                                     TppCasualStyle::StaticClass(),
                                     TppCompactStyle::StaticClass(),
                                     TppCorporateStyle::StaticClass(),
                                     TppFormalStyle::StaticClass(),
                                     TppSoftGrayStyle::StaticClass(),
                                     TppTabularLayout::StaticClass(),
                                     TppVerticalLayout::StaticClass(),
                                     TppSteppedLayout::StaticClass(),
                                     TppBlockLayout::StaticClass(),
                                     TppOutline1Layout::StaticClass(),
                                     TppOutline2Layout::StaticClass(),
                                     TppAlignLeft1Layout::StaticClass(),
                                     TppAlignLeft2Layout::StaticClass(),
                                     nullptr};
    return classes;
}
} // namespace

void ppWizardsStartup() {
    // Static because its address is kept after this function returns.
    static const TppLayoutFactory factory;
    for (const TClass* c = WizardClasses(); *c; ++c)
        RegisterClass(*c);
    ppSetLayoutFactoryClass(&factory);
}

void ppWizardsShutdown() {
    // From here on a new build uses its own fallback factory.
    ppSetLayoutFactoryClass(nullptr);
    for (const TClass* c = WizardClasses(); *c; ++c)
        UnRegisterClass(*c);
}
