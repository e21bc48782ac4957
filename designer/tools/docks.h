#pragma once
// The dock sites around the designer's workspace: horizontal docks (top and bottom) take
// toolbars in rows; vertical docks (left and right) take tool windows stacked under
// caption bars, are 0 pixels wide while empty and widen to the first window docked.

#include "platform/ui/controlbar.h"
#include "platform/ui/docking.h"
#include "platform/ui/extctrls.h"

class TSplitter;

class TppHorizontalDock : public TControlBar {
    RL_CLASS(TppHorizontalDock, TControlBar)
public:
    explicit TppHorizontalDock(TComponent* owner);

    // Only toolbars of the designer, whether dragged or named by the settings.
    static bool Takes(const TComponent* client);
    void DockOver(TDragDockObject* source, int x, int y, TDragState state, bool& accept) override;

protected:
    ~TppHorizontalDock() override;
};

// Caption bars of 15 pixels with the client's caption and a close cross.
class TppVerticalDockTree : public TDockTree {
public:
    explicit TppVerticalDockTree(TWinControl* site);

    void AdjustDockRect(TComponent* client, TRect& rect) const override;
    void PaintDockFrame(TCanvas* canvas, TComponent* client, const TRect& rect) override;
    TRect CloseButtonRect(const TRect& zone) const override;
};

class TppVerticalDock : public TPanel {
    RL_CLASS(TppVerticalDock, TPanel)
public:
    explicit TppVerticalDock(TComponent* owner);

    // The width the dock takes with a client.
    int ExpandWidth() const { return expandWidth_; }
    void SetExpandWidth(int value) { expandWidth_ = value; }
    // Between the dock and the workspace; made on first expansion, not owned.
    TSplitter* Splitter() const { return splitter_; }

    // Only tool windows, whether dragged or named by the settings.
    static bool Takes(const TComponent* client);
    // Into an empty dock the window spans the dock's height.
    void DockOver(TDragDockObject* source, int x, int y, TDragState state, bool& accept) override;
    void DockDrop(TDragDockObject* source, int x, int y) override;
    void Expand();
    void Collapse();

    void Notification(TComponent* component, TOperation operation) override;
    void BeforeDestruction() override;

protected:
    ~TppVerticalDock() override;
    void ControlsAligned() override;

private:
    void ShowSplitter();
    // The undocked width of the first visible client, 0 without one.
    int VisibleClientWidth() const;

    int expandWidth_ = 0;
    TSplitter* splitter_ = nullptr;
    bool resizing_ = false;
};
