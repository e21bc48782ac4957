/*
 * Connects the designer's tools to the rest of the program and disconnects them again. Startup
 * registers the streamable classes, starts the inspector, names the form that serves as rich text
 * editor, gives the inspector's dialog rows their commands, starts the popup menus and installs
 * the toolbars factory. Shutdown undoes these steps in reverse order and then frees the drop-down
 * hints and the shared image list. The dialog commands work through short-lived popup menus, so an
 * inspector row and a context menu run the same code.
 */
#include "designer/tools/toolsstartup.h"

#include "designer/tools/docks.h"
#include "designer/tools/dropdownpanel.h"
#include "designer/tools/inspector/inspector.h"
#include "designer/tools/inspector/reportitems.h"
#include "designer/tools/palettes/borderpalette.h"
#include "designer/tools/palettes/choicepalettes.h"
#include "designer/tools/palettes/colorpalette.h"
#include "designer/tools/palettes/fontcontrols.h"
#include "designer/tools/popups/bandpopups.h"
#include "designer/tools/popups/componentpopups.h"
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
#include "report/components/data/dbtext.h"
#include "report/components/data/variable.h"
#include "report/model/bands/band.h"
#include "report/model/report/customreport.h"

#include <QScopeGuard>

#include <vector>

namespace {

// Startup and shutdown both walk this one list, so a class added here is registered and
// unregistered without further changes. It is a local static, built on the first call, which keeps
// the StaticClass calls out of the program's static initialisation.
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

// The inspector's dialog rows run the same commands as the objects' menus, on a menu of
// their own made for the object (the shared menus may be open).
template <class Menu, class Action> void OnNewMenu(TComponent* object, Action action) {
    auto* menu = NewObject<Menu>(nullptr);
    // The guard frees the menu on every way out, also when the action throws. The menu has no
    // owner that would free it otherwise, so an action must not keep the pointer after it returns.
    auto freeMenu = qScopeGuard([menu] { menu->Free(); });
    auto* component = dynamic_cast<TppComponent*>(object);
    // The menu speaks the language of the object's report. An object that is no report component,
    // or one without a report, gets language 0.
    TppCustomReport* report = component ? component->GetReport() : nullptr;
    menu->SetLanguage(report ? report->Language() : 0);
    action(menu);
}

// Runs one item of a new menu on the object, with the item given by name. That name has to match
// one the menu class knows, because the compiler can't check it.
template <class Menu> void ChooseOnNewMenu(TComponent* object, const char* item) {
    OnNewMenu<Menu>(object, [&](Menu* menu) { menu->Choose(object, QLatin1String(item)); });
}

// The inspector's item classes hold these commands as class-wide settings, so one call serves
// every inspector. Each command receives the inspected object as a plain TObject and casts it to
// the type it needs.
void InstallInspectorDialogCommands() {
    TppJvInspectorRichTextDialogItem::SetCommand([](TObject* inspected, const QString&) {
        TppRTFEditorController::Edit(dynamic_cast<TComponent*>(inspected));
    });
    TppJvInspectorImageDialogItem::SetCommand([](TObject* inspected, const QString&) {
        ChooseOnNewMenu<TppImagePopupMenu>(dynamic_cast<TComponent*>(inspected), "Picture");
    });
    TppJvInspectorDisplayFormatDialogItem::SetCommand([](TObject* inspected, const QString&) {
        // Variables and data texts have different menu classes, so the object's type picks the
        // menu. An object of neither type is left alone and no dialog opens.
        if (auto* variable = dynamic_cast<TppCustomVariable*>(inspected))
            ChooseOnNewMenu<TppCustomVariablePopupMenu>(variable, "DisplayFormat");
        else if (auto* text = dynamic_cast<TppDBText*>(inspected))
            ChooseOnNewMenu<TppDBTextPopupMenu>(text, "DisplayFormat");
    });
    TppJvInspectorCaclTimingDialogItem::SetCommand([](TObject* inspected, const QString&) {
        auto* variable = dynamic_cast<TppVariable*>(inspected);
        if (!variable) return;
        OnNewMenu<TppVariablePopupMenu>(variable, [variable](TppVariablePopupMenu* menu) {
            // The timing dialog is called directly and not through Choose, so the menu must be
            // told its component first.
            menu->SetComponent(variable);
            menu->ShowTimingDialog();
        });
    });
    TppJvInspectorCaclOrderDialogItem::SetCommand([](TObject* inspected, const QString&) {
        auto* variable = dynamic_cast<TppVariable*>(inspected);
        // Calculation order belongs to the band, so a variable that sits in no band has nothing to
        // show.
        if (!variable || !variable->Band()) return;
        // The menu is made for the variable, which supplies the report language, but it works on
        // the variable's band, set before the dialog is shown.
        OnNewMenu<TppBandPopupMenu>(variable, [variable](TppBandPopupMenu* menu) {
            menu->SetComponent(variable->Band());
            menu->ShowCalcOrderDialog();
        });
    });
}

// Has to clear the same five item classes that InstallInspectorDialogCommands fills; a command
// added there needs its line here.
void RemoveInspectorDialogCommands() {
    TppJvInspectorRichTextDialogItem::SetCommand(nullptr);
    TppJvInspectorImageDialogItem::SetCommand(nullptr);
    TppJvInspectorDisplayFormatDialogItem::SetCommand(nullptr);
    TppJvInspectorCaclTimingDialogItem::SetCommand(nullptr);
    TppJvInspectorCaclOrderDialogItem::SetCommand(nullptr);
}

} // namespace

void ppDesignerToolsStartup() {
    for (TClass cls : Classes())
        RegisterClass(cls);
    ppInspectorStartup();
    // Callers ask for the abstract editor class and get TppRTFEditor, so they need not know the
    // concrete form.
    ppRegisterDialogForm(TppCustomRTFEditor::StaticClass(), TppRTFEditor::StaticClass());
    InstallInspectorDialogCommands();
    ppPopupMenusStartup();
    ppSetDesignerToolbarsFactory(&ppCreateDesignerToolbars);
}

void ppDesignerToolsShutdown() {
    // The factory is cleared just when it is still the one set at startup; a factory installed by
    // other code since then stays in place.
    if (ppDesignerToolbarsFactory() == &ppCreateDesignerToolbars)
        ppSetDesignerToolbarsFactory(nullptr);
    ppPopupMenusShutdown();
    RemoveInspectorDialogCommands();
    ppUnRegisterDialogForm(TppCustomRTFEditor::StaticClass());
    ppInspectorShutdown();
    // Classes go after the popup menus, dialog form and inspector, which were started when the
    // classes were already registered.
    for (TClass cls : Classes())
        UnRegisterClass(cls);
    ppFreeDropDownHints();
    ppFreeToolImageList();
}
