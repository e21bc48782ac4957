/*
 * Pairs the report's component classes with their design controls and passes the pairs to the
 * factory's registry. ppRegisterDesignControls calls it after making a fresh table with the
 * general TppComponent row, which serves classes that have no closer one.
 */
#include "designer/core/controls/kindcontrols.h"

#include "designer/core/controls/designcontrolregistry.h"
#include "report/components/barcode/barcode.h"
#include "report/components/barcode/dbbarcode.h"
#include "report/components/data/dbcalc.h"
#include "report/components/data/dbtext.h"
#include "report/components/data/systemvariable.h"
#include "report/components/data/variable.h"
#include "report/components/image/dbimage.h"
#include "report/components/image/image.h"
#include "report/components/layout/pagebreak.h"
#include "report/components/layout/region.h"
#include "report/components/richtext/dbrichtext.h"
#include "report/components/richtext/richtext.h"
#include "report/components/shapes/line.h"
#include "report/components/shapes/shape.h"
#include "report/components/subreport/subreport.h"
#include "report/components/text/dbmemo.h"
#include "report/components/text/label.h"
#include "report/components/text/memo.h"

#include <utility>

void ppRegisterKindControls() {
    // The order of the rows does not matter, since the lookup goes by class ancestry: a derived
    // class with its own row gets that one even if its parent stands first. A new kind of
    // component needs a row here only if its nearest ancestor's control does not suit it. The
    // control class must derive from TppDesignControl, or CreateInstance throws when the first
    // such component needs its control.
    const std::pair<TClass, TClass> rows[] = {
        {TppLabel::StaticClass(), TppLabelControl::StaticClass()},
        {TppDBText::StaticClass(), TppDBTextControl::StaticClass()},
        {TppMemo::StaticClass(), TppMemoControl::StaticClass()},
        {TppDBMemo::StaticClass(), TppDBMemoControl::StaticClass()},
        {TppRichText::StaticClass(), TppRichTextControl::StaticClass()},
        {TppDBRichText::StaticClass(), TppDBRichTextControl::StaticClass()},
        {TppVariable::StaticClass(), TppVariableControl::StaticClass()},
        {TppSystemVariable::StaticClass(), TppSystemVariableControl::StaticClass()},
        {TppDBCalc::StaticClass(), TppDBCalcControl::StaticClass()},
        {TppImage::StaticClass(), TppImageControl::StaticClass()},
        {TppDBImage::StaticClass(), TppDBImageControl::StaticClass()},
        {TppShape::StaticClass(), TppShapeControl::StaticClass()},
        {TppLine::StaticClass(), TppLineControl::StaticClass()},
        {TppBarCode::StaticClass(), TppBarCodeControl::StaticClass()},
        {TppDBBarCode::StaticClass(), TppDBBarCodeControl::StaticClass()},
        {TppRegion::StaticClass(), TppRegionControl::StaticClass()},
        {TppSubReport::StaticClass(), TppSubreportControl::StaticClass()},
        {TppPageBreak::StaticClass(), TppPageBreakControl::StaticClass()},
    };
    // Register replaces the control of a class already listed, so running this again adds no
    // second rows, and of two rows for one class the later would win.
    for (const auto& [component, control] : rows)
        TppDesignControlFactory::Register(component, control);
}
