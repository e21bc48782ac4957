#pragma once
// A bevel with a caption: the title bar of the tree and list panes.

#include "platform/ui/graphiccontrols.h"

class TFont;

class TppBevel : public TBevel {
    RL_CLASS(TppBevel, TBevel)
public:
    explicit TppBevel(TComponent* owner);

    QString Caption() const { return caption_; }
    void SetCaption(const QString& value);
    // Owned.
    TFont* Font() const { return font_; }

protected:
    ~TppBevel() override;
    void Paint() override;

private:
    QString caption_;
    TFont* font_;
};
