#pragma once
// The panel a toolbar button drops down: a frameless window of its own above the
// designer, shown without taking the focus. With a tear-off grip along its top, dragging
// out of the grip copies its controls into a floating palette window. The grip's hint is
// shown by two timers and one hint window that all panels share.

#include "platform/core/componentref.h"
#include "platform/ui/extctrls.h"
#include "platform/ui/timers.h"

class THintWindow;
class TppToolPaletteWindow;

using TppFloatingWindowEvent = TEvent<void(TppToolPaletteWindow* Window)>;

class TppDropDownPanel : public TPanel {
    RL_CLASS(TppDropDownPanel, TPanel)
public:
    explicit TppDropDownPanel(TComponent* owner);

    // The palette window of a torn-off panel, owned; none until torn off.
    TppToolPaletteWindow* FloatingWindow() const { return floatingWindow_; }
    bool Floatable() const { return floatable_; }
    void SetFloatable(bool value);
    bool GripHot() const { return gripHot_; }
    QString GripHint() const { return gripHint_; }
    void SetGripHint(const QString& value) { gripHint_ = value; }
    // Where the grip is drawn and grabbed, in the panel's pixels.
    TRect GripRect() const;

    // For the button that dropped the panel down.
    TNotifyEvent OnPanelShow;
    TNotifyEvent OnPanelHide;
    TNotifyEvent OnPanelMouseEnter;
    TNotifyEvent OnPanelMouseLeave;
    TNotifyEvent OnTearOff;
    TNotifyEvent OnFloatingWindowCreated;
    TppFloatingWindowEvent OnFloatingWindowShow;
    TppFloatingWindowEvent OnFloatingWindowHide;

    virtual void TearOff();
    virtual void CreateFloatingWindow();
    virtual void FreeFloatingWindow();

    // The mouse came onto the panel or left it (not for one of its children).
    virtual void MouseEntered();
    virtual void MouseLeft();
    void MouseMove(TShiftState shift, int x, int y) override;
    void PaintAfter(QPaintDevice* device) override;
    void SetVisible(bool value) override;
    void Loaded() override;
    void Notification(TComponent* component, TOperation operation) override;
    void BeforeDestruction() override;

    // The grip hint's steps, run by the shared timers.
    void ShowGripHint();
    void HideGripHint();

protected:
    ~TppDropDownPanel() override;
    TWindowKind WindowKind() const override { return IsDesigning() ? wkChild : wkPopup; }
    void InitWidget(QWidget* widget) override;
    // Each control copied into the floating window: what the stream does not carry.
    virtual void ControlCopied(TControl* original, TControl* copy);

private:
    void CopyControl(TControl* control);
    void FloatingWindowVisibleChanged(TObject* sender);
    bool CursorOverGrip() const;

    TppToolPaletteWindow* floatingWindow_ = nullptr;
    bool floatable_ = false;
    bool gripHot_ = false;
    QString gripHint_;
};

// A shared timer that serves one panel at a time; it disables itself once that panel went.
class TppHintTimer : public TTimer {
    RL_CLASS(TppHintTimer, TTimer)
public:
    explicit TppHintTimer(TComponent* owner);

    TppDropDownPanel* Panel() const { return panel_.Get(); }
    void SetPanel(TppDropDownPanel* panel) { panel_ = panel; }

protected:
    ~TppHintTimer() override;

private:
    void Tick(TObject* sender);

    TComponentRef<TppDropDownPanel> panel_;
};

// The shared timers (show: 1000 ms, hide: 100 ms) and hint window, made on first use.
TppHintTimer* ppHintShowTimer();
TppHintTimer* ppHintHideTimer();
THintWindow* ppDropDownHintWindow();
void ppFreeDropDownHints();
