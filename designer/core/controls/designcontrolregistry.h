#pragma once
// Which design control class stands for which component class. A component gets the
// control of its own class's row, else of its nearest ancestor's; the row of TppComponent
// serves every component without a closer one.

#include "platform/core/object.h"

class TppComponent;
class TppDesignControl;

struct TppDesignControlRegistryItem {
    TClass ComponentClass = nullptr;
    TClass ControlClass = nullptr;
};

class TppDesignControlFactory {
public:
    // A class registered again keeps its row and takes the new control class.
    static void Register(TClass componentClass, TClass controlClass);
    // A new design control without owner for the component; EDesignError for none or for a
    // class without a registered ancestor.
    static TppDesignControl* CreateInstance(TppComponent* component);
    // The control class for a component class, or none.
    static TClass ControlClassFor(TClass componentClass);

    static int Count();
    static TppDesignControlRegistryItem Item(int index);
};

// Creates the registry with the rows of the component classes there are; the designer's
// start-up runs it, its shutdown frees the registry.
void ppRegisterDesignControls();
void ppUnRegisterDesignControls();
