#pragma once
// What the user changes on one report object through a tool of the designer (an item of
// the object's right-click menu, a row of the inspector, a dialog either of them opens)
// reaches the designer as one change: one undo task that gives back what was there, also
// where the object's setters announce nothing (a band's, a group's, a report's).

#include <functional>

class TComponent;

class IppDesignerEdits {
public:
    // Runs change on object, recorded as one task. A change that answers false (a dialog
    // cancelled) is given back whole and leaves no task; answers what change answered.
    virtual bool EditObject(TComponent* object, const std::function<bool()>& change) = 0;

protected:
    ~IppDesignerEdits() = default;
};

// Through the designer the object reports to; without one, change just runs.
void ppEditAsUser(TComponent* object, const std::function<void()>& change);
// The same for a change that may be cancelled: when change answers false, what it changed
// is given back and nothing is recorded. Without a designer nothing is given back.
bool ppEditOrCancel(TComponent* object, const std::function<bool()>& change);
