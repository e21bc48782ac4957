/*
 * Registers the report components with the class registry, the RTTI registry and the designer's
 * palette, and takes these registrations back at shutdown. Two tables drive most of the work:
 * kPalette names the components a user can place, and ComponentRTTIs lists RTTI classes that are
 * registered in one sweep. Classes outside both tables, such as the draw commands and the obsolete
 * calculation, are handled by single calls. Startup and shutdown walk the same tables, so an entry
 * added to one of them is covered on both sides, while a single call added to startup needs its
 * counterpart in shutdown.
 */
#include "report/components/componentsstartup.h"

#include "platform/core/classes.h"
#include "platform/graphics/encodedimage.h"
#include "platform/graphics/graphics.h"
#include "report/components/barcode/barcode.h"
#include "report/components/barcode/barcodertti.h"
#include "report/components/barcode/dbbarcode.h"
#include "report/components/barcode/drawbarcode.h"
#include "report/components/data/calc.h"
#include "report/components/data/calcreplace.h"
#include "report/components/data/dbcalc.h"
#include "report/components/data/dbtextrtti.h"
#include "report/components/data/systemvariable.h"
#include "report/components/data/variable.h"
#include "report/components/data/variablertti.h"
#include "report/components/image/dbimage.h"
#include "report/components/image/graphictypes.h"
#include "report/components/image/image.h"
#include "report/components/image/imagertti.h"
#include "report/components/layout/pagebreak.h"
#include "report/components/layout/region.h"
#include "report/components/layout/regionrtti.h"
#include "report/components/richtext/dbrichtext.h"
#include "report/components/richtext/drawrichtext.h"
#include "report/components/richtext/richeditclass.h"
#include "report/components/richtext/richtext.h"
#include "report/components/richtext/richtextrtti.h"
#include "report/components/shapes/line.h"
#include "report/components/shapes/shape.h"
#include "report/components/shapes/shapesrtti.h"
#include "report/components/subreport/subreport.h"
#include "report/components/subreport/subreportrtti.h"
#include "report/components/text/dbmemo.h"
#include "report/components/text/label.h"
#include "report/components/text/textrtti.h"
#include "report/foundation/rtti.h"
#include "report/model/components/classutils.h"

namespace {

// The array is a local static, so the Class() calls run on the first call of this function and not
// during static initialisation. Later calls return the same array. A null entry ends it, which
// spares callers a separate count.
const TraRTTI* const* ComponentRTTIs() {
    static const TraRTTI* const classes[] = {TraTppCustomTextRTTI::Class(),
                                             TraTppCustomMemoRTTI::Class(),
                                             TraTppDBMemoRTTI::Class(),
                                             TraTppCustomGraphicRTTI::Class(),
                                             TraTppShapeRTTI::Class(),
                                             TraTppLineRTTI::Class(),
                                             TraTppDBTextRTTI::Class(),
                                             TraTppDBCalcRTTI::Class(),
                                             TraTppVariableRTTI::Class(),
                                             TraTppSystemVariableRTTI::Class(),
                                             TraTppCustomImageRTTI::Class(),
                                             TraTppDBImageRTTI::Class(),
                                             nullptr};
    return classes;
}

// The designer's palette: page, position and library text of the hint.
struct TPaletteEntry {
    // Holds the function and not its result, so the table can be built without calling into the
    // component classes. The class is looked up when startup or shutdown walks the table.
    TClass (*Class)();
    const char* Page;
    int Position;
    int Hint;
};

// Position counts from 0 again on each page, so a new entry takes the next number of its own page:
// after TppPageBreak at 2, the next one under "Advanced Components" would be 3. Table order is
// also the order of registration.
const TPaletteEntry kPalette[] = {
    {&TppLabel::StaticClass, "Standard Components", 0, 172},
    {&TppMemo::StaticClass, "Standard Components", 1, 175},
    {&TppRichText::StaticClass, "Standard Components", 2, 351},
    {&TppSystemVariable::StaticClass, "Standard Components", 3, 491},
    {&TppVariable::StaticClass, "Standard Components", 4, 492},
    {&TppImage::StaticClass, "Standard Components", 5, 170},
    {&TppShape::StaticClass, "Standard Components", 6, 178},
    {&TppLine::StaticClass, "Standard Components", 7, 174},
    {&TppBarCode::StaticClass, "Standard Components", 8, 460},
    {&TppDBText::StaticClass, "Data Components", 0, 167},
    {&TppDBMemo::StaticClass, "Data Components", 1, 166},
    {&TppDBRichText::StaticClass, "Data Components", 2, 352},
    {&TppDBCalc::StaticClass, "Data Components", 3, 164},
    {&TppDBImage::StaticClass, "Data Components", 4, 165},
    {&TppDBBarCode::StaticClass, "Data Components", 5, 461},
    {&TppRegion::StaticClass, "Advanced Components", 0, 368},
    {&TppSubReport::StaticClass, "Advanced Components", 1, 369},
    {&TppPageBreak::StaticClass, "Advanced Components", 2, 1151},
};

} // namespace

void ppComponentsStartup() {
    // Layouts name Windows fonts: measuring and printing go through our substitutes.
    InstallFontSubstitutes();
    // The draw command classes are registered one by one because they have no palette entry, and
    // the loop over kPalette would miss them.
    RegisterClass(TppDrawBarCode::StaticClass());
    ppRegisterRTTI(TraTppBarCodeRTTI::Class());
    RegisterClass(TppDrawRichText::StaticClass());
    ppSetRichEditClass(TppRichEdit::StaticClass());
    ppRegisterRTTI(TraTppDrawRichTextRTTI::Class());
    ppRegisterRTTI(TraTppCustomRichTextRTTI::Class());
    ppRegisterRTTI(TraTppDBRichTextRTTI::Class());
    ppRegisterRTTI(TraTppCustomRegionRTTI::Class());
    // Each entry is registered twice: as a class that can be found by name, and as a component on
    // the designer's palette.
    for (const TPaletteEntry& e : kPalette) {
        RegisterClass(e.Class());
        // The hint goes in as a library text number, so the argument before it, a plain string,
        // stays empty.
        ppRegisterComponent(e.Class(), QLatin1String(e.Page), e.Position, 0, QString(), e.Hint);
    }
    for (const TraRTTI* const* c = ComponentRTTIs(); *c; ++c)
        ppRegisterRTTI(*c);
    ppRegisterRTTI(TraTppSubReportRTTI::Class());
    // Old layouts' calculations are read, then replaced by variables.
    RegisterClass(TppCalc::StaticClass());
    // Installs the replacement as a callback, so the code that calls it needs no direct dependency
    // on these component classes. Shutdown sets it back to null.
    ppSetReplaceObsoleteCalcsProc(&ppReplaceObsoleteCalcs);
    // Before the graphic types are first made: they list the picture classes registered.
    RegisterEncodedImageClasses();
}

// Undoes startup from its last step back to its first, except that the ComponentRTTIs list is
// walked forwards again. The font substitutes are not touched here.
void ppComponentsShutdown() {
    // The graphic types go first because they list the registered picture classes, which the next
    // call removes.
    ppFreeGraphicTypes();
    UnRegisterEncodedImageClasses();
    ppSetReplaceObsoleteCalcsProc(nullptr);
    UnRegisterClass(TppCalc::StaticClass());
    ppUnRegisterRTTI(TraTppSubReportRTTI::Class());
    for (const TraRTTI* const* c = ComponentRTTIs(); *c; ++c)
        ppUnRegisterRTTI(*c);
    // Walks the table backwards and, for each entry, leaves the palette before the class registry,
    // the mirror image of the startup loop.
    for (auto it = std::rbegin(kPalette); it != std::rend(kPalette); ++it) {
        ppUnRegisterComponent(it->Class());
        UnRegisterClass(it->Class());
    }
    ppUnRegisterRTTI(TraTppCustomRegionRTTI::Class());
    ppUnRegisterRTTI(TraTppDBRichTextRTTI::Class());
    ppUnRegisterRTTI(TraTppCustomRichTextRTTI::Class());
    ppUnRegisterRTTI(TraTppDrawRichTextRTTI::Class());
    // Clears the class reference set at startup before the remaining rich text and bar code
    // classes are unregistered.
    ppSetRichEditClass(nullptr);
    UnRegisterClass(TppDrawRichText::StaticClass());
    ppUnRegisterRTTI(TraTppBarCodeRTTI::Class());
    UnRegisterClass(TppDrawBarCode::StaticClass());
}
