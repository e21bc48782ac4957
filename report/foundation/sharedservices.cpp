/*
 * Registers the font class, sets the display format class and then registers the registries;
 * shutdown undoes these steps in reverse, clearing the format class with null.
 */
#include "report/foundation/sharedservices.h"

#include "platform/core/classes.h"
#include "report/foundation/displayformats.h"
#include "report/foundation/fonts.h"
#include "report/foundation/registries.h"

void ppRegisterSharedServices() {
    RegisterClass(TppFont::StaticClass());
    ppSetDisplayFormatClass(TppDisplayFormat::StaticClass());
    ppRegisterRegistries();
}

void ppUnRegisterSharedServices() {
    ppUnRegisterRegistries();
    ppSetDisplayFormatClass(nullptr);
    UnRegisterClass(TppFont::StaticClass());
}
