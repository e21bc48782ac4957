#include "report/foundation/foundation.h"

#include "platform/core/classes.h"
#include "report/foundation/relative.h"
#include "report/foundation/rtti.h"

void ppFoundationStartup() {
    RegisterClasses({TppCommunicator::StaticClass(), TppRelative::StaticClass()});
    ppRegisterRTTI(TraTObjectRTTI::Class());
    ppRegisterRTTI(TraTComponentRTTI::Class());
    ppRegisterRTTI(TraTppCommunicatorRTTI::Class());
    ppRegisterRTTI(TraTppRelativeRTTI::Class());
}

void ppFoundationShutdown() {
    ppUnRegisterRTTI(TraTppRelativeRTTI::Class());
    ppUnRegisterRTTI(TraTppCommunicatorRTTI::Class());
    ppUnRegisterRTTI(TraTComponentRTTI::Class());
    ppUnRegisterRTTI(TraTObjectRTTI::Class());
    UnRegisterClass(TppRelative::StaticClass());
    UnRegisterClass(TppCommunicator::StaticClass());
}
