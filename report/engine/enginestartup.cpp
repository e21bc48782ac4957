#include "report/engine/enginestartup.h"

#include "report/engine/bandengine.h"
#include "report/engine/engine.h"
#include "report/engine/horizontalbandengine.h"
#include "report/model/report/customreport.h"

void ppEngineStartup() {
    ppSetEngineClass(TppEngine::StaticClass());
    ppSetBandEngineClasses(TppVerticalBandEngine::StaticClass(),
                           TppHorizontalBandEngine::StaticClass());
}

void ppEngineShutdown() {
    ppSetBandEngineClasses(nullptr, nullptr);
    ppSetEngineClass(nullptr);
}
