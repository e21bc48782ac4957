#include "report/components/componentsstartup.h"

#include "platform/core/classes.h"
#include "report/components/barcode/barcode.h"
#include "report/components/barcode/barcodertti.h"
#include "report/components/barcode/dbbarcode.h"
#include "report/components/barcode/drawbarcode.h"
#include "report/components/richtext/drawrichtext.h"
#include "report/components/richtext/richeditclass.h"
#include "report/foundation/rtti.h"

void ppComponentsStartup() {
    RegisterClass(TppDrawBarCode::StaticClass());
    RegisterClasses({TppBarCode::StaticClass(), TppDBBarCode::StaticClass()});
    ppRegisterRTTI(TraTppBarCodeRTTI::Class());
    RegisterClass(TppDrawRichText::StaticClass());
    ppSetRichEditClass(TppRichEdit::StaticClass());
    ppRegisterRTTI(TraTppDrawRichTextRTTI::Class());
}

void ppComponentsShutdown() {
    ppUnRegisterRTTI(TraTppDrawRichTextRTTI::Class());
    ppSetRichEditClass(nullptr);
    UnRegisterClass(TppDrawRichText::StaticClass());
    ppUnRegisterRTTI(TraTppBarCodeRTTI::Class());
    UnRegisterClass(TppDBBarCode::StaticClass());
    UnRegisterClass(TppBarCode::StaticClass());
    UnRegisterClass(TppDrawBarCode::StaticClass());
}
