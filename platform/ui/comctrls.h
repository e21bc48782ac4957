#pragma once
// The up-down control: two arrow buttons that step a position between Min and Max.

#include "platform/ui/controls.h"

enum TUDOrientation {
    udHorizontal,
    udVertical
};
RL_ENUM_TYPE(TUDOrientation, "udHorizontal", "udVertical");

enum TUDBtnType {
    btNext, // up, or right when horizontal
    btPrev
};
RL_ENUM_TYPE(TUDBtnType, "btNext", "btPrev");

using TUDClickEvent = TEvent<void(TObject* Sender, TUDBtnType Button)>;
using TUDChangingEvent = TEvent<void(TObject* Sender, bool& AllowChange)>;

class TCustomUpDown : public TWinControl {
    RL_CLASS(TCustomUpDown, TWinControl)
public:
    explicit TCustomUpDown(TComponent* owner);

    int Min() const { return min_; }
    void SetMin(int value);
    int Max() const { return max_; }
    void SetMax(int value);
    // Kept inside the range (Min may exceed Max: the buttons then step the other way).
    int Position() const { return position_; }
    void SetPosition(int value);
    int Increment() const { return increment_; }
    void SetIncrement(int value) { increment_ = value; }
    TUDOrientation Orientation() const { return orientation_; }
    void SetOrientation(TUDOrientation value);
    // An edit that shows the position; nullptr for none.
    TWinControl* Associate() const { return associate_; }
    void SetAssociate(TWinControl* value);

    TUDClickEvent OnClick;
    TUDChangingEvent OnChanging;

    // A press on a button, from the widget or a caller: takes the number the associated
    // edit shows as the position, asks OnChanging, steps the position by Increment (the
    // edit shows it), then OnClick.
    void ButtonPressed(TUDBtnType button);

    void Notification(TComponent* component, TOperation operation) override;

protected:
    ~TCustomUpDown() override;
    virtual bool CanChange();
    virtual void Click(TUDBtnType button);
    QWidget* CreateWidget(QWidget* parentWidget) override;

private:
    int Clamped(int value) const;
    void UpdateAssociate();

    int min_ = 0;
    int max_ = 100;
    int position_ = 0;
    int increment_ = 1;
    TUDOrientation orientation_ = udVertical;
    TWinControl* associate_ = nullptr;
};

class TUpDown : public TCustomUpDown {
    RL_CLASS(TUpDown, TCustomUpDown)
public:
    explicit TUpDown(TComponent* owner);

protected:
    ~TUpDown() override;
};
