#pragma once
// The report wizard's pictures: a field-selection sketch, the groups page frame, a magnified
// page corner per layout and per style, and a portrait and a landscape sheet. Each is drawn
// by code on demand (none is stored as an image).

#include "report/ui/metabitmap.h"

class TFont;

class TppWizardBitmap : public TppMetaBitmap {};

class TppWizardFieldsBitmap : public TppWizardBitmap {
public:
    TppWizardFieldsBitmap();
    void Draw(TCanvas* canvas) override;
};

// The frame and page under the groups picture; the wizard draws the group boxes on it.
class TppGroupsPageBitmap : public TppMetaBitmap {
public:
    TppGroupsPageBitmap();
    void Draw(TCanvas* canvas) override;
};

// The top-left corner of a report page, magnified: the page is white from (40, 15).
class TppPageCornerBitmap : public TppMetaBitmap {
public:
    TppPageCornerBitmap();
    void Draw(TCanvas* canvas) override;

protected:
    // "SMALL FONTS" at the size, bold or not, in the colour.
    static void SmallFont(TCanvas* canvas, int size, bool bold, TColor color);
};

// --- layouts ---------------------------------------------------------------------------------

class TppLayoutBitmap : public TppPageCornerBitmap {
public:
    void Draw(TCanvas* canvas) override;
};

class TppStandardLayoutBitmap : public TppLayoutBitmap {
public:
    void Draw(TCanvas* canvas) override;

protected:
    static constexpr int kColumns[4] = {49, 98, 142, 182};
    static constexpr int kHeadingTop = 46;
};

class TppSteppedLayoutBitmap : public TppStandardLayoutBitmap {
public:
    void Draw(TCanvas* canvas) override;
};

class TppBlockLayoutBitmap : public TppStandardLayoutBitmap {
public:
    void Draw(TCanvas* canvas) override;
};

class TppTabularLayoutBitmap : public TppLayoutBitmap {
public:
    void Draw(TCanvas* canvas) override;
};

class TppVerticalLayoutBitmap : public TppLayoutBitmap {
public:
    void Draw(TCanvas* canvas) override;
};

class TppAlignLeftLayoutBitmap : public TppLayoutBitmap {
public:
    void Draw(TCanvas* canvas) override;

protected:
    static constexpr int kGroupTops[3] = {45, 56, 67};
    static constexpr int kHeadingTop = 82;
    static constexpr int kFirstRow = 95;
    static constexpr int kRowHeight = 11;
    static constexpr int kRows = 7;
};

class TppAlignLeft1LayoutBitmap : public TppAlignLeftLayoutBitmap {
public:
    void Draw(TCanvas* canvas) override;
};

class TppAlignLeft2LayoutBitmap : public TppAlignLeftLayoutBitmap {
public:
    void Draw(TCanvas* canvas) override;
};

class TppOutlineLayoutBitmap : public TppLayoutBitmap {
public:
    void Draw(TCanvas* canvas) override;

protected:
    static constexpr int kFirstRow = 92;
    static constexpr int kRowHeight = 11;
    static constexpr int kRows = 6;
};

class TppOutline1LayoutBitmap : public TppOutlineLayoutBitmap {};

class TppOutline2LayoutBitmap : public TppOutlineLayoutBitmap {
public:
    void Draw(TCanvas* canvas) override;
};

// --- styles ----------------------------------------------------------------------------------

class TppStyleBitmap : public TppPageCornerBitmap {
public:
    TppStyleBitmap();
    void Draw(TCanvas* canvas) override;
    void BeforeDestruction() override;

    TFont* TitleFont() const { return titleFont_; }
    TFont* CaptionFont() const { return captionFont_; }
    TFont* DetailFont() const { return detailFont_; }
    bool ShowHighlightBar = true;
    TColor HighlightBarColor = clBlack;
    int HighlightBarHeight = 3;
    TColor FillColor = clWhite;

protected:
    static void SetFont(TFont* font, const QString& name, int size, bool bold, bool italic,
                        TColor color);

private:
    TFont* titleFont_;
    TFont* captionFont_;
    TFont* detailFont_;
};

class TppBoldStyleBitmap : public TppStyleBitmap {
public:
    TppBoldStyleBitmap();
};
class TppCasualStyleBitmap : public TppStyleBitmap {
public:
    TppCasualStyleBitmap();
};
class TppCompactStyleBitmap : public TppStyleBitmap {
public:
    TppCompactStyleBitmap();
};
class TppCorporateStyleBitmap : public TppStyleBitmap {
public:
    TppCorporateStyleBitmap();
};
class TppFormalStyleBitmap : public TppStyleBitmap {
public:
    TppFormalStyleBitmap();
};
class TppSoftGrayStyleBitmap : public TppStyleBitmap {
public:
    TppSoftGrayStyleBitmap();
};

// --- orientation -----------------------------------------------------------------------------

class TppOrientationBitmap : public TppMetaBitmap {
public:
    TppOrientationBitmap();

protected:
    // A sheet of the picture's size with a folded top-right corner and the glyph at (dx, dy).
    void DrawSheet(TCanvas* canvas, int dx, int dy);
};

class TppPortraitBitmap : public TppOrientationBitmap {
public:
    TppPortraitBitmap();
    void Draw(TCanvas* canvas) override;
};

class TppLandscapeBitmap : public TppOrientationBitmap {
public:
    TppLandscapeBitmap();
    void Draw(TCanvas* canvas) override;
};

// The picture for a layout type (0 vertical, 1 tabular, 2 stepped, 3 block, 4 outline 1,
// 5 outline 2, 6 align left 1, any other value align left 2).
TppMetaBitmapClass ppLayoutBitmapClass(int layoutType);
// The picture for a style type (0 bold ... 4 formal, any other value soft gray).
TppMetaBitmapClass ppStyleBitmapClass(int styleType);
// 0 portrait, any other value landscape.
TppMetaBitmapClass ppOrientationBitmapClass(int orientation);
