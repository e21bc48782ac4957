#pragma once
// Edit boxes over QLineEdit.

#include "platform/ui/controls.h"

class TCustomEdit : public TWinControl {
    RL_CLASS(TCustomEdit, TWinControl)
public:
    explicit TCustomEdit(TComponent* owner);

    QString Text() const { return text_; }
    void SetText(const QString& value);

    TNotifyEvent OnChange;
    TKeyEvent OnKeyDown;

    // A key pressed in the box; fires OnKeyDown.
    virtual void KeyDown(int& key, TShiftState shift);

    // The widget reports the user's typing here.
    void WidgetTextChanged(const QString& text);

protected:
    ~TCustomEdit() override;
    virtual void Change();
    QWidget* CreateWidget(QWidget* parentWidget) override;
    void InitWidget(QWidget* widget) override;

private:
    QString text_;
};

class TEdit : public TCustomEdit {
    RL_CLASS(TEdit, TCustomEdit)
public:
    explicit TEdit(TComponent* owner);

protected:
    ~TEdit() override;
};
