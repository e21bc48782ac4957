/*
 * Registers the report model's classes for streaming and for access by name, and takes them off
 * again at shutdown. The work is split into pairs of a start-up and a shutdown step, one pair for
 * each area, and the two public functions run these pairs in opposite orders. Where an area has
 * many classes, both steps of the pair walk the same null-ended table, so what is registered and
 * what is removed cannot drift apart. Short lists are written out in both steps and must be kept
 * equal by hand.
 */
#include "report/model/modelstartup.h"

#include "platform/core/classes.h"
#include "report/foundation/registries.h"
#include "report/foundation/rtti.h"
#include "report/model/bands/bandkindsrtti.h"
#include "report/model/bands/detailband.h"
#include "report/model/bands/groupbands.h"
#include "report/model/bands/pagestyle.h"
#include "report/model/cache/cacheable.h"
#include "report/model/components/componentrtti.h"
#include "report/model/data/datastartup.h"
#include "report/model/devices/device.h"
#include "report/model/draw/drawimage.h"
#include "report/model/draw/drawshape.h"
#include "report/model/draw/drawtext.h"
#include "report/model/groups/group.h"
#include "report/model/groups/grouprtti.h"
#include "report/model/pages/page.h"
#include "report/model/pages/pagerequest.h"
#include "report/model/producer/producerrtti.h"
#include "report/model/report/childreport.h"
#include "report/model/report/report.h"
#include "report/model/report/reportrtti.h"

namespace {

// Comes before ReportStartup, which registers TraTppGroupRTTI, a class derived from this one.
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

// Undoes PagesStartup from its last registration back to its first.
void PagesShutdown() {
    ppUnRegisterRTTI(TraTppPageRTTI::Class());
    ppUnRegisterRTTI(TraTppDrawCommandRTTI::Class());
    UnRegisterClass(TppPageRequest::StaticClass());
    UnRegisterClass(TppPage::StaticClass());
    // Has no counterpart in PagesStartup: the registry of device classes is simply dropped once
    // the page classes are off.
    ppFreeDeviceClassRegistry();
}

// To stream a further draw command, add its class before the nullptr; start-up and shutdown then
// both pick it up. The table is a local static, so StaticClass is first called when start-up asks
// for the table and not while static objects are being initialised.
const TClass* DrawCommandClasses() {
    static const TClass classes[] = {TppDrawText::StaticClass(),     TppDrawVar::StaticClass(),
                                     TppDrawCalc::StaticClass(),     TppDrawShape::StaticClass(),
                                     TppDrawLine::StaticClass(),     TppDrawImage::StaticClass(),
                                     TppDrawVariable::StaticClass(), nullptr};
    return classes;
}

void DrawCommandsStartup() {
    // The closing nullptr ends the loop, so no count has to be kept. Without it the loop would run
    // past the array.
    for (const TClass* c = DrawCommandClasses(); *c; ++c)
        RegisterClass(*c);
    ppRegisterRTTI(TraTppDrawTextRTTI::Class());
}

// The steps are reversed, by-name access before the classes, but the table itself is walked in the
// same direction as at start-up.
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

// The band kinds in the order they are registered for streaming.
const TClass* BandClasses() {
    static const TClass classes[] = {TppHeaderBand::StaticClass(),
                                     TppTitleBand::StaticClass(),
                                     TppDetailBand::StaticClass(),
                                     TppSummaryBand::StaticClass(),
                                     TppFooterBand::StaticClass(),
                                     TppGroupHeaderBand::StaticClass(),
                                     TppGroupFooterBand::StaticClass(),
                                     TppColumnHeaderBand::StaticClass(),
                                     TppColumnFooterBand::StaticClass(),
                                     TppPageStyle::StaticClass(),
                                     nullptr};
    return classes;
}

// The by-name classes of particular band kinds. The general band classes are in
// BandAndComponentRTTIs, which ReportStartup registers before it calls BandsStartup.
const TraRTTI* const* BandKindRTTIs() {
    static const TraRTTI* const classes[] = {
        TraTppPageBandRTTI::Class(),         TraTppReportBandRTTI::Class(),
        TraTppFooterBandRTTI::Class(),       TraTppDetailBandRTTI::Class(),
        TraTppColumnFooterBandRTTI::Class(), TraTppGroupBandRTTI::Class(),
        TraTppGroupHeaderBandRTTI::Class(),  nullptr};
    return classes;
}

void BandsStartup() {
    for (const TClass* c = BandClasses(); *c; ++c)
        RegisterClass(*c);
    for (const TraRTTI* const* c = BandKindRTTIs(); *c; ++c)
        ppRegisterRTTI(*c);
    // An enumeration is registered under a name, and BandsShutdown removes it by that name, so the
    // two literals must stay identical.
    ppRegisterEnum(QStringLiteral("TppColumnTraversalType"),
                   TypeInfoTraits<TppColumnTraversalType>::Get());
}

void BandsShutdown() {
    ppUnRegisterEnum(QStringLiteral("TppColumnTraversalType"));
    for (const TraRTTI* const* c = BandKindRTTIs(); *c; ++c)
        ppUnRegisterRTTI(*c);
    for (const TClass* c = BandClasses(); *c; ++c)
        UnRegisterClass(*c);
}

// Registers the group and report classes, then the general band and component access, and leaves
// the band kinds to BandsStartup at the end.
void ReportStartup() {
    RegisterClasses(
        {TppGroup::StaticClass(), TppChildReport::StaticClass(), TppReport::StaticClass()});
    ppRegisterRTTI(TraTppCustomReportRTTI::Class());
    ppRegisterRTTI(TraTppBandedReportRTTI::Class());
    ppRegisterRTTI(TraTppReportRTTI::Class());
    ppRegisterRTTI(TraTppGroupRTTI::Class());
    for (const TraRTTI* const* c = BandAndComponentRTTIs(); *c; ++c)
        ppRegisterRTTI(*c);
    BandsStartup();
}

void ReportShutdown() {
    // Called from here and not from ppModelShutdown, because ReportStartup is what started the
    // bands, as its last step.
    BandsShutdown();
    for (const TraRTTI* const* c = BandAndComponentRTTIs(); *c; ++c)
        ppUnRegisterRTTI(*c);
    ppUnRegisterRTTI(TraTppGroupRTTI::Class());
    ppUnRegisterRTTI(TraTppReportRTTI::Class());
    ppUnRegisterRTTI(TraTppBandedReportRTTI::Class());
    ppUnRegisterRTTI(TraTppCustomReportRTTI::Class());
    // The list from ReportStartup written backwards. It is not a shared table, so a class added
    // there must be added here too.
    for (TClass cls :
         {TppReport::StaticClass(), TppChildReport::StaticClass(), TppGroup::StaticClass()})
        UnRegisterClass(cls);
}

} // namespace

// Data comes up first and reports last. A new step needs its shutdown at the mirrored place below:
// one added after ReportStartup would have to be undone before ReportShutdown.
void ppModelStartup() {
    ppDataStartup();
    CacheStartup();
    PagesStartup();
    DrawCommandsStartup();
    ppProducerStartup();
    ReportStartup();
}

// Six steps in exact reverse, so that ppDataStartup, the first to run, is the last to be undone.
void ppModelShutdown() {
    ReportShutdown();
    ppProducerShutdown();
    DrawCommandsShutdown();
    PagesShutdown();
    CacheShutdown();
    ppDataShutdown();
}
