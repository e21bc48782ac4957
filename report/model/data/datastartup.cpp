/*
 * Registers two component classes and two RTTI classes at start-up and removes them at shutdown in
 * the reverse order, so an addition to one function needs its mirror in the other.
 */
#include "report/model/data/datastartup.h"

#include "platform/core/classes.h"
#include "report/model/data/datartti.h"
#include "report/model/data/field.h"

void ppDataStartup() {
    RegisterClasses({TppField::StaticClass(), TppMasterFieldLink::StaticClass()});
    ppRegisterRTTI(TraTppDataPipelineRTTI::Class());
    ppRegisterRTTI(TraTppFieldRTTI::Class());
}

void ppDataShutdown() {
    ppUnRegisterRTTI(TraTppFieldRTTI::Class());
    ppUnRegisterRTTI(TraTppDataPipelineRTTI::Class());
    UnRegisterClass(TppMasterFieldLink::StaticClass());
    UnRegisterClass(TppField::StaticClass());
}
