#pragma once
// What the designer window asks of its toolbars. The tool layer, above this one, builds them
// and installs the factory at start-up; without it the window simply has no toolbars.

#include <QString>
#include <QStringList>
#include <vector>

class TComponent;
class TObject;
class TppBorder;
class TppComponent;
class TppDesignerWindow;

// What the toolbars show for a selection.
struct TppToolbarSelection {
    int Count = 0;
    TppComponent* Text = nullptr;     // has a font
    TppComponent* Fill = nullptr;     // no font (one selected: and a background colour)
    TppComponent* Line = nullptr;     // a line
    TppComponent* Graphic = nullptr;  // a shape or line
    TppComponent* Anchored = nullptr; // the first selected
    TppComponent* Bordered = nullptr; // has a "Border" object property
    bool Justify = false;             // one of them can be fully justified
};

TppToolbarSelection ppToolbarSelectionOf(const std::vector<TComponent*>& selection);
// The component's "Border" object property, or none.
TppBorder* ppBorderOf(TObject* component);

class TppDesignerToolbars {
public:
    virtual ~TppDesignerToolbars() = default;
    virtual void ShowState(const TppToolbarSelection& state) = 0;
    virtual void LoadState() = 0;
    virtual void SaveState() = 0;
    virtual void SetLanguage(int index) = 0;
    virtual void UpdateComponentButtons(const QStringList& classNames) = 0;
    // The palette's select button is pressed again (a component was placed).
    virtual void SelectObjectPressed() = 0;
    // The font the Format toolbar's size box shows again.
    virtual void ShowFontSize(int size) = 0;
    // The window was minimised (the floating tools hide with it) or came back.
    virtual void WindowMinimized(bool minimized) = 0;
};

using TppDesignerToolbarsFactory = TppDesignerToolbars* (*)(TppDesignerWindow* window);
void ppSetDesignerToolbarsFactory(TppDesignerToolbarsFactory factory);
TppDesignerToolbarsFactory ppDesignerToolbarsFactory();
