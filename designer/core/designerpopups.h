#pragma once
// The right-click menus of bands and components as the designer window sees them. The
// tool layer makes them (one shared menu per report class) and hands them out through the
// source set here; without a source the workspace has no right-click menus.

#include "platform/ui/menus.h"

class TppDesignPopupMenu : public TPopupMenu {
    RL_CLASS(TppDesignPopupMenu, TPopupMenu)
public:
    explicit TppDesignPopupMenu(TComponent* owner);

    // Captions in that language; the items are built anew when it changes.
    virtual void SetLanguage(int language) = 0;
    // The band or component the menu acts on; none between two openings.
    virtual TComponent* GetComponent() const = 0;
    virtual void SetComponent(TComponent* object) = 0;
    // A band's menu (its object is found by the y of the click).
    virtual bool ActsOnBands() const = 0;

protected:
    ~TppDesignPopupMenu() override;
};

using TppDesignPopupMenuSource = TppDesignPopupMenu* (*)(TComponent* object);
// The tool layer's start-up sets it, its shutdown clears it.
void ppSetDesignPopupMenuSource(TppDesignPopupMenuSource source);
// The shared menu for the object's class; none for none or without a source.
TppDesignPopupMenu* ppGetDesignPopupMenu(TComponent* object);
