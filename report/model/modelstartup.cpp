#include "report/model/modelstartup.h"

#include "platform/core/classes.h"
#include "report/foundation/rtti.h"
#include "report/model/bands/bandrtti.h"
#include "report/model/cache/cacheable.h"
#include "report/model/components/componentrtti.h"
#include "report/model/data/datastartup.h"
#include "report/model/devices/device.h"
#include "report/model/draw/drawimage.h"
#include "report/model/draw/drawshape.h"
#include "report/model/draw/drawtext.h"
#include "report/model/groups/group.h"
#include "report/model/pages/page.h"
#include "report/model/pages/pagerequest.h"
#include "report/model/producer/producerrtti.h"
#include "report/model/report/customreportrtti.h"

namespace {

void CacheStartup() {
    ppRegisterRTTI(TraTppCacheableRTTI::Class());
}

void CacheShutdown() {
    ppUnRegisterRTTI(TraTppCacheableRTTI::Class());
}

void PagesStartup() {
    RegisterClasses({TppPage::StaticClass(), TppPageRequest::StaticClass()});
    ppRegisterRTTI(TraTppDrawCommandRTTI::Class());
    ppRegisterRTTI(TraTppPageRTTI::Class());
}

void PagesShutdown() {
    ppUnRegisterRTTI(TraTppPageRTTI::Class());
    ppUnRegisterRTTI(TraTppDrawCommandRTTI::Class());
    UnRegisterClass(TppPageRequest::StaticClass());
    UnRegisterClass(TppPage::StaticClass());
    ppFreeDeviceClassRegistry();
}

const TClass* DrawCommandClasses() {
    static const TClass classes[] = {TppDrawText::StaticClass(),     TppDrawVar::StaticClass(),
                                     TppDrawCalc::StaticClass(),     TppDrawShape::StaticClass(),
                                     TppDrawLine::StaticClass(),     TppDrawImage::StaticClass(),
                                     TppDrawVariable::StaticClass(), nullptr};
    return classes;
}

void DrawCommandsStartup() {
    for (const TClass* c = DrawCommandClasses(); *c; ++c)
        RegisterClass(*c);
    ppRegisterRTTI(TraTppDrawTextRTTI::Class());
}

void DrawCommandsShutdown() {
    ppUnRegisterRTTI(TraTppDrawTextRTTI::Class());
    for (const TClass* c = DrawCommandClasses(); *c; ++c)
        UnRegisterClass(*c);
}

const TraRTTI* const* BandAndComponentRTTIs() {
    static const TraRTTI* const classes[] = {
        TraTppBandRTTI::Class(),      TraTppCustomBandRTTI::Class(),  TraTppPrintableRTTI::Class(),
        TraTppComponentRTTI::Class(), TraTppStretchableRTTI::Class(), nullptr};
    return classes;
}

void ReportStartup() {
    RegisterClass(TppGroup::StaticClass());
    ppRegisterRTTI(TraTppCustomReportRTTI::Class());
    for (const TraRTTI* const* c = BandAndComponentRTTIs(); *c; ++c)
        ppRegisterRTTI(*c);
}

void ReportShutdown() {
    for (const TraRTTI* const* c = BandAndComponentRTTIs(); *c; ++c)
        ppUnRegisterRTTI(*c);
    ppUnRegisterRTTI(TraTppCustomReportRTTI::Class());
    UnRegisterClass(TppGroup::StaticClass());
}

} // namespace

void ppModelStartup() {
    ppDataStartup();
    CacheStartup();
    PagesStartup();
    DrawCommandsStartup();
    ppProducerStartup();
    ReportStartup();
}

void ppModelShutdown() {
    ReportShutdown();
    ppProducerShutdown();
    DrawCommandsShutdown();
    PagesShutdown();
    CacheShutdown();
    ppDataShutdown();
}
