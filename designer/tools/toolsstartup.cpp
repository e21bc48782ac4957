#include "designer/tools/toolsstartup.h"

#include "designer/tools/docks.h"
#include "designer/tools/dropdownpanel.h"
#include "designer/tools/inspector/inspector.h"
#include "designer/tools/inspector/reportitems.h"
#include "designer/tools/palettes/borderpalette.h"
#include "designer/tools/palettes/choicepalettes.h"
#include "designer/tools/palettes/colorpalette.h"
#include "designer/tools/palettes/fontcontrols.h"
#include "designer/tools/popups/popupmenu.h"
#include "designer/tools/rtfeditor/rtfeditor.h"
#include "designer/tools/rtfeditor/rtfeditorcontroller.h"
#include "designer/tools/toolbar.h"
#include "designer/tools/toolbars/fixedtoolbars.h"
#include "designer/tools/toolbars/toolbarlink.h"
#include "designer/tools/toolimagelist.h"
#include "designer/tools/toolwindow.h"
#include "designer/tools/trees/bevel.h"
#include "designer/tools/trees/datatreewindow.h"
#include "designer/tools/trees/reportlistview.h"
#include "designer/tools/trees/reporttreewindow.h"
#include "platform/core/classes.h"

#include <vector>

namespace {

const std::vector<TClass>& Classes() {
    static const std::vector<TClass> classes = {TppToolWindow::StaticClass(),
                                                TppToolPaletteWindow::StaticClass(),
                                                TppHorizontalDock::StaticClass(),
                                                TppVerticalDock::StaticClass(),
                                                TppToolbar::StaticClass(),
                                                TppToolbarButton::StaticClass(),
                                                TppToolbarSeparator::StaticClass(),
                                                TppDropDownPanel::StaticClass(),
                                                TppColorPalette::StaticClass(),
                                                TppColorButton::StaticClass(),
                                                TppAnchorsPalette::StaticClass(),
                                                TppAnchorsButton::StaticClass(),
                                                TppBorderButton::StaticClass(),
                                                TppBorderPalette::StaticClass(),
                                                TppLineStylePalette::StaticClass(),
                                                TppLineStyleButton::StaticClass(),
                                                TppLineThicknessPalette::StaticClass(),
                                                TppLineThicknessButton::StaticClass(),
                                                TppFontButton::StaticClass(),
                                                TppBevel::StaticClass(),
                                                TppReportTreeView::StaticClass(),
                                                TppListView::StaticClass(),
                                                TppReportListView::StaticClass(),
                                                TppReportTreeWindow::StaticClass(),
                                                TppDataTreeWindow::StaticClass(),
                                                TppStandardToolbar::StaticClass(),
                                                TppFormatToolbar::StaticClass(),
                                                TppEditToolbar::StaticClass(),
                                                TppSizeToolbar::StaticClass(),
                                                TppNudgeToolbar::StaticClass(),
                                                TppDrawToolbar::StaticClass(),
                                                TppAlignToolbar::StaticClass()};
    return classes;
}

} // namespace

void ppDesignerToolsStartup() {
    for (TClass cls : Classes())
        RegisterClass(cls);
    ppInspectorStartup();
    ppRegisterDialogForm(TppCustomRTFEditor::StaticClass(), TppRTFEditor::StaticClass());
    TppJvInspectorRichTextDialogItem::SetCommand([](TObject* inspected, const QString&) {
        TppRTFEditorController::Edit(dynamic_cast<TComponent*>(inspected));
    });
    ppPopupMenusStartup();
    ppSetDesignerToolbarsFactory(&ppCreateDesignerToolbars);
}

void ppDesignerToolsShutdown() {
    if (ppDesignerToolbarsFactory() == &ppCreateDesignerToolbars)
        ppSetDesignerToolbarsFactory(nullptr);
    ppPopupMenusShutdown();
    TppJvInspectorRichTextDialogItem::SetCommand(nullptr);
    ppUnRegisterDialogForm(TppCustomRTFEditor::StaticClass());
    ppInspectorShutdown();
    for (TClass cls : Classes())
        UnRegisterClass(cls);
    ppFreeDropDownHints();
    ppFreeToolImageList();
}
