#pragma once
// What the foundation knows of the designer window without its widgets: the selection
// list it passes around, and the designer registration list of plug-in page classes that
// every designer window follows (report/ui's TppComponentDesigner subscribes to it).

#include "platform/core/events.h"
#include "platform/core/lists.h"

class TppRegList;

class TppDesignerSelectionList : public TList {
public:
    TObject* GetItem(int index) const { return static_cast<TObject*>(Items(index)); }
};

using TppSelectionChangeEvent = TEvent<void(TppDesignerSelectionList* aSelection)>;

// The designer registration list: class names with their designer page classes.
TppRegList* ppDesignerRegistrationList();
// The list, or none before its first use and after shutdown.
TppRegList* ppExistingDesignerRegistrationList();
// Appends the object of every entry named exactly as cls, in list order.
void ppGetDesignerRegistrations(TClass cls, TList* list);
// Foundation shutdown.
void ppFreeDesignerRegistrationList();
