/*
 * Enters the template classes in the library's global registries and takes them out again. Both
 * functions walk one table, so a descriptor added there is registered and unregistered alike.
 */
#include "report/templates/templatesstartup.h"

#include "platform/core/classes.h"
#include "report/foundation/rtti.h"
#include "report/model/template/customtemplate.h"
#include "report/templates/moduletemplate.h"
#include "report/templates/reporttemplate.h"
#include "report/templates/templatertti.h"

namespace {

// The table is built on the first call, not during static initialisation; the closing nullptr is
// what ends both loops.
const TraRTTI* const* RTTIClasses() {
    static const TraRTTI* const classes[] = {
        TraTppTemplateDBSettingsRTTI::Class(), TraTppCustomTemplateRTTI::Class(),
        TraTppTemplateRTTI::Class(), TraTppReportTemplateRTTI::Class(), nullptr};
    return classes;
}

} // namespace

void ppTemplatesStartup() {
    ppSetReportTemplateClass(TppReportTemplate::StaticClass());
    RegisterClass(TppReportModuleTemplate::StaticClass());
    for (const TraRTTI* const* rtti = RTTIClasses(); *rtti; ++rtti)
        ppRegisterRTTI(*rtti);
}

void ppTemplatesShutdown() {
    for (const TraRTTI* const* rtti = RTTIClasses(); *rtti; ++rtti)
        ppUnRegisterRTTI(*rtti);
    UnRegisterClass(TppReportModuleTemplate::StaticClass());
    ppSetReportTemplateClass(nullptr);
}
