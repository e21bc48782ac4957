/*
 * Installs the process-wide registrations that the report engine works from: engine and band
 * engine classes, outline classes with their RTTI, output devices, text search highlighters and
 * background printing. Shutdown takes the same groups down in the opposite order, so whatever was
 * set up last goes first. Both functions walk one shared list of outline classes, which keeps what
 * is registered and what is unregistered the same.
 */
#include "report/engine/enginestartup.h"

#include "platform/core/classes.h"

#include "report/components/richtext/drawrichtext.h"
#include "report/engine/background/backgroundmanager.h"
#include "report/engine/bandengine.h"
#include "report/engine/devices/archivedevice.h"
#include "report/engine/devices/printerdevice.h"
#include "report/engine/devices/reporttextfiledevice.h"
#include "report/engine/devices/screendevice.h"
#include "report/engine/devices/textfiledevice.h"
#include "report/engine/engine.h"
#include "report/engine/horizontalbandengine.h"
#include "report/engine/outline/outline.h"
#include "report/engine/outline/outlinecreators.h"
#include "report/engine/outline/outlinenodes.h"
#include "report/engine/textsearch/highlighters.h"
#include "report/model/draw/drawtext.h"
#include "report/model/report/customreport.h"
#include <array>

namespace {
// A class added here is covered by both start-up and shutdown. The array size must follow the
// list: with fewer entries than the size, the remaining elements would be null classes handed to
// RegisterClass.
std::array<TClass, 5> OutlineClasses() {
    return {TppTreeNode::StaticClass(), TppOutlineNode::StaticClass(),
            TppOutlineDrawCommand::StaticClass(), TppOutlineReportNodeCreator::StaticClass(),
            TppOutlineGroupNodeCreator::StaticClass()};
}
} // namespace

void ppEngineStartup() {
    ppSetEngineClass(TppEngine::StaticClass());
    ppSetBandEngineClasses(TppVerticalBandEngine::StaticClass(),
                           TppHorizontalBandEngine::StaticClass());
    for (TClass cls : OutlineClasses())
        RegisterClass(cls);
    ppRegisterRTTI(TraTppTreeNodeRTTI::Class());
    ppSetOutlineClass(TppOutline::StaticClass());
    ppRegisterDeviceClass<TppPrinterDevice>();
    ppRegisterDeviceClass<TppScreenDevice>();
    ppRegisterDeviceClass<TppTextFileDevice>();
    ppRegisterDeviceClass<TppReportTextFileDevice>();
    ppRegisterDeviceClass<TppArchiveDevice>();
    TppTextSearchDrawCommandHighlightRegistry::Register<TppTextSearchSelectionHighlighter>(
        TppDrawText::StaticClass());
    TppTextSearchDrawCommandHighlightRegistry::Register<TppTextSearchRichTextHighlighter>(
        TppDrawRichText::StaticClass());
    // Comes last, once the devices and highlighters are registered, and is therefore the first
    // thing shutdown stops.
    ppBackgroundPrintStartup();
}

void ppEngineShutdown() {
    // The running job still needs the devices.
    ppBackgroundPrintShutdown();
    // Each call repeats the highlighter and draw command pair given at start-up; a change to a
    // pair there must be made here too.
    TppTextSearchDrawCommandHighlightRegistry::UnRegister<TppTextSearchRichTextHighlighter>(
        TppDrawRichText::StaticClass());
    TppTextSearchDrawCommandHighlightRegistry::UnRegister<TppTextSearchSelectionHighlighter>(
        TppDrawText::StaticClass());
    TppTextSearchDrawCommandHighlightRegistry::Clear();
    ppUnRegisterDeviceClass(TppArchiveDevice::StaticClass());
    ppUnRegisterDeviceClass(TppReportTextFileDevice::StaticClass());
    ppUnRegisterDeviceClass(TppTextFileDevice::StaticClass());
    ppUnRegisterDeviceClass(TppScreenDevice::StaticClass());
    ppUnRegisterDeviceClass(TppPrinterDevice::StaticClass());
    // The setter has no counterpart for removal, so null withdraws the class. This happens before
    // the node and creator classes are unregistered below.
    ppSetOutlineClass(nullptr);
    ppUnRegisterRTTI(TraTppTreeNodeRTTI::Class());
    for (TClass cls : OutlineClasses())
        UnRegisterClass(cls);
    ppSetBandEngineClasses(nullptr, nullptr);
    ppSetEngineClass(nullptr);
}
