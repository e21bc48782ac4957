// The popup menu registry's rows, made at the tool layer's start-up.

#include "designer/tools/popups/bandpopups.h"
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
#include "report/model/bands/basicbands.h"
#include "report/model/bands/detailband.h"
#include "report/model/bands/groupbands.h"
#include "report/model/bands/pagestyle.h"

#include <utility>
#include <vector>

namespace {

// Bridges two signatures: the designer's hook is given a function from TComponent to
// TppDesignPopupMenu, while the manager takes a TObject and returns a TppPopupMenu, and C++ does
// not convert between such function pointers. An EDesignError from the manager passes straight
// through.
TppDesignPopupMenu* MenuSource(TComponent* object) {
    return TppPopupMenuManager::GetPopupMenu(object);
}

// In this order: a class's first row is the one found.
const std::vector<std::pair<TClass, TClass>>& Rows() {
    // Built on the first call rather than during static initialisation, so the StaticClass calls
    // run only once start-up asks for the rows. Lookup is by exact class, so TppDBText needs a row
    // of its own beside TppLabel.
    static const std::vector<std::pair<TClass, TClass>> rows = {
        {TppLabel::StaticClass(), TppLabelPopupMenu::StaticClass()},
        {TppDBText::StaticClass(), TppDBTextPopupMenu::StaticClass()},
        {TppImage::StaticClass(), TppImagePopupMenu::StaticClass()},
        {TppDBImage::StaticClass(), TppDBImagePopupMenu::StaticClass()},
        {TppShape::StaticClass(), TppShapePopupMenu::StaticClass()},
        {TppLine::StaticClass(), TppLinePopupMenu::StaticClass()},
        {TppVariable::StaticClass(), TppVariablePopupMenu::StaticClass()},
        {TppSystemVariable::StaticClass(), TppSystemVariablePopupMenu::StaticClass()},
        {TppDBCalc::StaticClass(), TppDBCalcPopupMenu::StaticClass()},
        {TppMemo::StaticClass(), TppMemoPopupMenu::StaticClass()},
        {TppDBMemo::StaticClass(), TppDBMemoPopupMenu::StaticClass()},
        {TppRichText::StaticClass(), TppRichTextPopupMenu::StaticClass()},
        {TppDBRichText::StaticClass(), TppDBRichTextPopupMenu::StaticClass()},
        {TppRegion::StaticClass(), TppRegionPopupMenu::StaticClass()},
        {TppSubReport::StaticClass(), TppSubreportPopupMenu::StaticClass()},
        {TppBarCode::StaticClass(), TppBarCodePopupMenu::StaticClass()},
        {TppDBBarCode::StaticClass(), TppDBBarCodePopupMenu::StaticClass()},
        {TppPageBreak::StaticClass(), TppPageBreakPopupMenu::StaticClass()},
        {TppDetailBand::StaticClass(), TppDetailBandPopupMenu::StaticClass()},
        {TppHeaderBand::StaticClass(), TppHeaderBandPopupMenu::StaticClass()},
        {TppFooterBand::StaticClass(), TppFooterBandPopupMenu::StaticClass()},
        {TppTitleBand::StaticClass(), TppTitleBandPopupMenu::StaticClass()},
        {TppSummaryBand::StaticClass(), TppSummaryBandPopupMenu::StaticClass()},
        {TppColumnHeaderBand::StaticClass(), TppColumnHeaderBandPopupMenu::StaticClass()},
        {TppColumnFooterBand::StaticClass(), TppColumnFooterBandPopupMenu::StaticClass()},
        {TppGroupHeaderBand::StaticClass(), TppGroupHeaderBandPopupMenu::StaticClass()},
        {TppGroupFooterBand::StaticClass(), TppGroupFooterBandPopupMenu::StaticClass()},
        {TppPageStyle::StaticClass(), TppPageStyleBandPopupMenu::StaticClass()},
    };
    return rows;
}

} // namespace

// The registry's existence doubles as the "already started" flag: a second call returns here
// instead of appending every row again. After a shutdown the registry is gone, so start-up can run
// once more.
void ppPopupMenusStartup() {
    if (TppPopupMenuManager::Registry()) return;
    ppCreatePopupMenuRegistry();
    for (const auto& [reportClass, menuClass] : Rows())
        TppPopupMenuManager::RegisterPopupMenu(reportClass, menuClass);
    // Hooked up last, when every row is in place. A request for a label's menu before its row
    // existed would make the manager add a general row for TppLabel, and that earlier row would
    // then hide the proper one.
    ppSetDesignPopupMenuSource(&MenuSource);
}

// Undoes start-up in reverse: the source goes first, so the designer cannot reach MenuSource while
// the registry is being freed. The shared menus die with their rows, so a menu pointer obtained
// earlier must not be used after this call.
void ppPopupMenusShutdown() {
    ppSetDesignPopupMenuSource(nullptr);
    ppFreePopupMenuRegistry();
}
