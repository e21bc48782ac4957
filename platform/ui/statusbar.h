#pragma once
// The status bar along the bottom of a window: a row of panels, each with its text and
// width, or one simple text across the whole bar.

#include "platform/ui/controls.h"

#include <vector>

class TStatusBar;

struct TStatusPanel {
    QString Text;
    int Width = 50;
};

class TStatusPanels {
public:
    explicit TStatusPanels(TStatusBar* bar) : bar_(bar) {}

    int Count() const { return static_cast<int>(panels_.size()); }
    // EListError for an index outside the list.
    TStatusPanel& Items(int index);
    const TStatusPanel& Items(int index) const;
    TStatusPanel& Add();
    void Clear();
    // Text and width through the bar, which repaints.
    void SetText(int index, const QString& text);
    void SetWidth(int index, int width);
    // Changes between them are shown once, at the end.
    void BeginUpdate() { ++updates_; }
    void EndUpdate();

private:
    void Changed();

    TStatusBar* bar_;
    std::vector<TStatusPanel> panels_;
    int updates_ = 0;
};

class TStatusBar : public TWinControl {
    RL_CLASS(TStatusBar, TWinControl)
public:
    explicit TStatusBar(TComponent* owner);

    TStatusPanels& Panels() { return panels_; }
    const TStatusPanels& Panels() const { return panels_; }
    // One text across the whole bar in place of the panels.
    bool SimplePanel() const { return simplePanel_; }
    void SetSimplePanel(bool value);
    QString SimpleText() const { return simpleText_; }
    void SetSimpleText(const QString& value);

    // After the bar changed its size.
    TNotifyEvent OnResize;

    void Invalidate();

protected:
    ~TStatusBar() override;
    QWidget* CreateWidget(QWidget* parentWidget) override;
    void BoundsChanged() override;

private:
    TStatusPanels panels_;
    bool simplePanel_ = false;
    QString simpleText_;
    int lastWidth_ = -1;
    int lastHeight_ = -1;
};
