#include "report/components/componentsstartup.h"

#include "platform/core/classes.h"
#include "report/components/barcode/drawbarcode.h"
#include "report/components/richtext/drawrichtext.h"
#include "report/components/richtext/richeditclass.h"
#include "report/foundation/rtti.h"

void ppComponentsStartup() {
    RegisterClass(TppDrawBarCode::StaticClass());
    RegisterClass(TppDrawRichText::StaticClass());
    ppSetRichEditClass(TppRichEdit::StaticClass());
    ppRegisterRTTI(TraTppDrawRichTextRTTI::Class());
}

void ppComponentsShutdown() {
    ppUnRegisterRTTI(TraTppDrawRichTextRTTI::Class());
    ppSetRichEditClass(nullptr);
    UnRegisterClass(TppDrawRichText::StaticClass());
    UnRegisterClass(TppDrawBarCode::StaticClass());
}
