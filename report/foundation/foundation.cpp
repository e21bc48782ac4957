/*
 * Sets up and tears down what the report foundation keeps process-wide: class and RTTI
 * registrations, shared services, settings storage, printers and two text hooks in the platform.
 * Startup installs the hooks last and shutdown removes them first, so they are in place only while
 * the services behind them are up.
 */
#include "report/foundation/foundation.h"

#include "platform/core/classes.h"
#include "platform/ui/commondialogs.h"
#include "report/foundation/designerregistry.h"
#include "report/foundation/dialogforms.h"
#include "report/foundation/inistorage.h"
#include "report/foundation/language.h"
#include "report/foundation/pagedef.h"
#include "report/foundation/parameters.h"
#include "report/foundation/relative.h"
#include "report/foundation/rtti.h"
#include "report/foundation/settings.h"
#include "report/foundation/sharedservices.h"
#include "report/foundation/valuerange.h"

void ppFoundationStartup() {
    RegisterClasses({TppCommunicator::StaticClass(), TppRelative::StaticClass()});
    ppRegisterRTTI(TraTObjectRTTI::Class());
    ppRegisterRTTI(TraTComponentRTTI::Class());
    ppRegisterRTTI(TraTppCommunicatorRTTI::Class());
    ppRegisterRTTI(TraTppRelativeRTTI::Class());
    RegisterClasses({TppParameter::StaticClass(), TppParameterList::StaticClass()});
    ppRegisterRTTI(TraTppParameterListRTTI::Class());
    ppRegisterSharedServices();
    ppIniStorageStartup();
    ppSettingsStartup();
    ppPrintersStartup();
    // The platform's file dialogs speak the library's language.
    SetFileChoiceTexts([](TFileChoiceText what, const QString& file) {
        // The enumerator's ordinal is added to the base number, so the order of TFileChoiceText
        // must match the library texts: ordinal 0 gives text 1215, ordinal 2 gives 1217.
        return ppFormatLanguageText(1215 + static_cast<int>(what), {file});
    });
    // Numbers a reader refuses are refused in the library's words.
    SetRangeRefusalText(&ppOutOfRangeText);
}

void ppFoundationShutdown() {
    // Both hooks are cleared before anything is freed, so the platform no longer calls into the
    // library for its texts during the teardown.
    SetRangeRefusalText(nullptr);
    SetFileChoiceTexts({});
    ppPrintersShutdown();
    ppSettingsShutdown();
    ppFreeDesignerRegistrationList();
    ppFreeDialogFormRegistry();
    ppIniStorageShutdown();
    ppUnRegisterSharedServices();
    ppUnRegisterRTTI(TraTppParameterListRTTI::Class());
    UnRegisterClass(TppParameterList::StaticClass());
    UnRegisterClass(TppParameter::StaticClass());
    ppUnRegisterRTTI(TraTppRelativeRTTI::Class());
    ppUnRegisterRTTI(TraTppCommunicatorRTTI::Class());
    ppUnRegisterRTTI(TraTComponentRTTI::Class());
    ppUnRegisterRTTI(TraTObjectRTTI::Class());
    UnRegisterClass(TppRelative::StaticClass());
    UnRegisterClass(TppCommunicator::StaticClass());
    // This stays last because ppResourceManager makes a new manager on demand: a text asked for
    // after this call would bring one back.
    ppFreeResourceManager();
}
