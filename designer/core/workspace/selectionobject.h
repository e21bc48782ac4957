#pragma once
// TppSelectionObject: one selected component on the workspace, with its outline (the
// bounds rectangle a drag moves) and either the shared sizing handles, when it is the only
// selected component, or its own four corner marks.

#include "report/foundation/communicator.h"

#include <unordered_map>

class TppBoundsRect;
class TppComponent;
class TppDesignControl;
class TppSelectionHandles;
class TppSizingHandles;
class TppWorkspace;

template <class Key, class Item> class TppKeyedList;

class TppSelectionObject : public TppCommunicator {
    RL_CLASS(TppSelectionObject, TppCommunicator)
public:
    explicit TppSelectionObject(TComponent* owner);

    // --- virtual operation added -------------------------------------------------------------
    virtual void SetWorkspace(TppWorkspace* workspace);

    TppWorkspace* Workspace() const { return workspace_; }
    bool Active() const { return active_; }
    void SetActive(bool value) { active_ = value; }
    TppComponent* Component() const { return component_; }
    TppDesignControl* DesignControl() const { return designControl_; }
    void SetDesignControl(TppDesignControl* control);
    TppBoundsRect* BoundsRect() const { return boundsRect_; }
    TppSelectionHandles* Marks() const { return marks_; }
    TppSizingHandles* SizingHandles() const { return sizingHandles_; }
    void SetSizingHandles(TppSizingHandles* handles);
    // The list the object is kept in; it leaves it when it goes.
    void SetCollection(TppKeyedList<TppComponent, TppSelectionObject>* list) { list_ = list; }

    void ShowMarks(bool show);
    void SetBoundsVisible(bool visible);
    // The outline takes the design control's place.
    void UpdateBounds();
    // The component takes the outline's bounds, its top relative to its band's.
    void ApplyBounds();
    int GetBoundsLocks() const;

    void Notify(TppCommunicator* communicator, int operation) override;
    void Notification(TComponent* component, TOperation operation) override;
    void BeforeDestruction() override;

protected:
    ~TppSelectionObject() override;

private:
    void RecolourHandles();
    void PlaceBoundsRect();

    bool active_ = true;
    TppComponent* component_ = nullptr;
    TppDesignControl* designControl_ = nullptr;
    TppWorkspace* workspace_ = nullptr;
    TppBoundsRect* boundsRect_;
    TppSelectionHandles* marks_;
    TppSizingHandles* sizingHandles_ = nullptr;
    TppKeyedList<TppComponent, TppSelectionObject>* list_ = nullptr;
};
