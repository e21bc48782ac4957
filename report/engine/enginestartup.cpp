#include "report/engine/enginestartup.h"

#include "report/engine/bandengine.h"
#include "report/engine/devices/printerdevice.h"
#include "report/engine/devices/screendevice.h"
#include "report/engine/engine.h"
#include "report/engine/horizontalbandengine.h"
#include "report/model/report/customreport.h"

void ppEngineStartup() {
    ppSetEngineClass(TppEngine::StaticClass());
    ppSetBandEngineClasses(TppVerticalBandEngine::StaticClass(),
                           TppHorizontalBandEngine::StaticClass());
    ppRegisterDeviceClass<TppPrinterDevice>();
    ppRegisterDeviceClass<TppScreenDevice>();
}

void ppEngineShutdown() {
    ppUnRegisterDeviceClass(TppScreenDevice::StaticClass());
    ppUnRegisterDeviceClass(TppPrinterDevice::StaticClass());
    ppSetBandEngineClasses(nullptr, nullptr);
    ppSetEngineClass(nullptr);
}
