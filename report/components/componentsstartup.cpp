#include "report/components/componentsstartup.h"

#include "platform/core/classes.h"
#include "report/components/barcode/barcode.h"
#include "report/components/barcode/barcodertti.h"
#include "report/components/barcode/dbbarcode.h"
#include "report/components/barcode/drawbarcode.h"
#include "report/components/layout/pagebreak.h"
#include "report/components/layout/region.h"
#include "report/components/layout/regionrtti.h"
#include "report/components/richtext/dbrichtext.h"
#include "report/components/richtext/drawrichtext.h"
#include "report/components/richtext/richeditclass.h"
#include "report/components/richtext/richtext.h"
#include "report/components/richtext/richtextrtti.h"
#include "report/foundation/rtti.h"

void ppComponentsStartup() {
    RegisterClass(TppDrawBarCode::StaticClass());
    RegisterClasses({TppBarCode::StaticClass(), TppDBBarCode::StaticClass()});
    ppRegisterRTTI(TraTppBarCodeRTTI::Class());
    RegisterClass(TppDrawRichText::StaticClass());
    ppSetRichEditClass(TppRichEdit::StaticClass());
    ppRegisterRTTI(TraTppDrawRichTextRTTI::Class());
    RegisterClasses({TppRichText::StaticClass(), TppDBRichText::StaticClass()});
    ppRegisterRTTI(TraTppCustomRichTextRTTI::Class());
    ppRegisterRTTI(TraTppDBRichTextRTTI::Class());
    RegisterClasses({TppRegion::StaticClass(), TppPageBreak::StaticClass()});
    ppRegisterRTTI(TraTppCustomRegionRTTI::Class());
}

void ppComponentsShutdown() {
    ppUnRegisterRTTI(TraTppCustomRegionRTTI::Class());
    UnRegisterClass(TppPageBreak::StaticClass());
    UnRegisterClass(TppRegion::StaticClass());
    ppUnRegisterRTTI(TraTppDBRichTextRTTI::Class());
    ppUnRegisterRTTI(TraTppCustomRichTextRTTI::Class());
    UnRegisterClass(TppDBRichText::StaticClass());
    UnRegisterClass(TppRichText::StaticClass());
    ppUnRegisterRTTI(TraTppDrawRichTextRTTI::Class());
    ppSetRichEditClass(nullptr);
    UnRegisterClass(TppDrawRichText::StaticClass());
    ppUnRegisterRTTI(TraTppBarCodeRTTI::Class());
    UnRegisterClass(TppDBBarCode::StaticClass());
    UnRegisterClass(TppBarCode::StaticClass());
    UnRegisterClass(TppDrawBarCode::StaticClass());
}
