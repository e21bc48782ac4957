#include "report/components/componentsstartup.h"

#include "platform/core/classes.h"
#include "report/components/barcode/drawbarcode.h"

void ppComponentsStartup() {
    RegisterClass(TppDrawBarCode::StaticClass());
}

void ppComponentsShutdown() {
    UnRegisterClass(TppDrawBarCode::StaticClass());
}
