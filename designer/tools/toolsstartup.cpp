#include "designer/tools/toolsstartup.h"

#include "designer/tools/docks.h"
#include "designer/tools/dropdownpanel.h"
#include "designer/tools/toolbar.h"
#include "designer/tools/toolimagelist.h"
#include "designer/tools/toolwindow.h"
#include "platform/core/classes.h"

#include <vector>

namespace {

const std::vector<TClass>& Classes() {
    static const std::vector<TClass> classes = {
        TppToolWindow::StaticClass(),       TppToolPaletteWindow::StaticClass(),
        TppHorizontalDock::StaticClass(),   TppVerticalDock::StaticClass(),
        TppToolbar::StaticClass(),          TppToolbarButton::StaticClass(),
        TppToolbarSeparator::StaticClass(), TppDropDownPanel::StaticClass()};
    return classes;
}

} // namespace

void ppDesignerToolsStartup() {
    for (TClass cls : Classes())
        RegisterClass(cls);
}

void ppDesignerToolsShutdown() {
    for (TClass cls : Classes())
        UnRegisterClass(cls);
    ppFreeDropDownHints();
    ppFreeToolImageList();
}
