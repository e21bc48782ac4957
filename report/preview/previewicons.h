#pragma once
// The glyphs of the preview's tool buttons and of the search pane, drawn by code. Single
// glyphs are 16 by 16 on green; double glyphs are 32 by 16 on the button face, the left
// half enabled and the right half the same shapes in the disabled colour. Buttons take
// them through CreateGlyphHandle, which turns the lower-left pixel's colour transparent.

#include "report/ui/metabitmap.h"

#include <QImage>

class TppPreviewIcon : public TppMetaBitmap {
public:
    TppPreviewIcon();

    // The picture of the class as a button glyph: the colour of its lower-left pixel is
    // transparent.
    static QImage CreateGlyphHandle(TppMetaBitmapClass iconClass);
    template <class T> static QImage CreateGlyphHandle() {
        return CreateGlyphHandle(&ppMetaBitmapClass<T>);
    }
};

class TppDoubleGlyphIcon : public TppPreviewIcon {
public:
    TppDoubleGlyphIcon();

    virtual TColor GetEnabledColor() const { return clBlack; }
    virtual TColor GetDisabledColor() const { return clGray; }
    // Both halves: the glyph at x offset 0 in the enabled colour, at 16 in the disabled one.
    void Draw(TCanvas* canvas) override;

protected:
    // One glyph with its left edge at dx; second is set for the disabled half.
    virtual void DrawGlyph(TCanvas* canvas, int dx, TColor color, bool second) = 0;
    // A filled triangle with its tip on rows 7 and 8 and its base on rows 2 to 13 (the
    // tip 5 pixels from the base).
    static void Triangle(TCanvas* canvas, int tipX, int baseX, TColor color);
};

class TppPrinterIcon : public TppPreviewIcon {
public:
    void Draw(TCanvas* canvas) override;
};

class TppAutoSearchIcon : public TppPreviewIcon {
public:
    void Draw(TCanvas* canvas) override;
};

class TppZoomIcon : public TppPreviewIcon {
public:
    void Draw(TCanvas* canvas) override;
};

class TppZoomWholePageIcon : public TppZoomIcon {
public:
    void Draw(TCanvas* canvas) override;
};

class TppZoomPageWidthIcon : public TppZoomIcon {
public:
    void Draw(TCanvas* canvas) override;
};

class TppZoom100PercentIcon : public TppZoomIcon {
public:
    void Draw(TCanvas* canvas) override;
};

class TppFirstIcon : public TppDoubleGlyphIcon {
protected:
    void DrawGlyph(TCanvas* canvas, int dx, TColor color, bool second) override;
};

class TppPriorIcon : public TppDoubleGlyphIcon {
protected:
    void DrawGlyph(TCanvas* canvas, int dx, TColor color, bool second) override;
};

class TppNextIcon : public TppDoubleGlyphIcon {
protected:
    void DrawGlyph(TCanvas* canvas, int dx, TColor color, bool second) override;
};

class TppLastIcon : public TppDoubleGlyphIcon {
protected:
    void DrawGlyph(TCanvas* canvas, int dx, TColor color, bool second) override;
};

class TppTextSearchIcon : public TppDoubleGlyphIcon {
protected:
    void DrawGlyph(TCanvas* canvas, int dx, TColor color, bool second) override;
};

// The search pane's occurrence buttons: the navigation glyphs in maroon.
class TppFirstSearchOccurrenceIcon : public TppFirstIcon {
public:
    TColor GetEnabledColor() const override { return clMaroon; }
};

class TppPriorSearchOccurrenceIcon : public TppPriorIcon {
public:
    TColor GetEnabledColor() const override { return clMaroon; }
};

class TppNextSearchOccurrenceIcon : public TppNextIcon {
public:
    TColor GetEnabledColor() const override { return clMaroon; }
};

class TppLastSearchOccurrenceIcon : public TppLastIcon {
public:
    TColor GetEnabledColor() const override { return clMaroon; }
};
