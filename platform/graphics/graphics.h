#pragma once
// The drawing tools of a canvas: font, pen and brush, each announcing its changes.

#include "platform/core/persistent.h"
#include "platform/graphics/colors.h"

class QFont;

// Pixels per inch of the screen stand-in: 96 unless set.
int ScreenPixelsPerInch();
void SetScreenPixelsPerInch(int ppi);

// Rounds a * b / c to the nearest integer, halves away from zero, as the platform's MulDiv;
// -1 when c is 0.
int MulDiv(int a, int b, int c);

class TGraphicsObject : public TPersistent {
    RL_CLASS(TGraphicsObject, TPersistent)
public:
    TGraphicsObject() = default;

    TNotifyEvent OnChange;

protected:
    virtual void Changed();
};

enum TFontStyle {
    fsBold,
    fsItalic,
    fsUnderline,
    fsStrikeOut
};
RL_ENUM_TYPE(TFontStyle, "fsBold", "fsItalic", "fsUnderline", "fsStrikeOut");
using TFontStyles = TSet<TFontStyle>;
RL_SET_TYPE_NAME(TFontStyle, "TFontStyles");

enum TFontPitch {
    fpDefault,
    fpVariable,
    fpFixed
};
RL_ENUM_TYPE(TFontPitch, "fpDefault", "fpVariable", "fpFixed");

// A font as the platform describes it. A negative Height is the character height in
// pixels (Size = -Height * 72 / PixelsPerInch); a positive one is the cell height.
class TFont : public TGraphicsObject {
    RL_CLASS(TFont, TGraphicsObject)
public:
    TFont();

    void Assign(TPersistent* source) override;

    TFontCharset Charset() const { return charset_; }
    void SetCharset(TFontCharset value);
    TColor Color() const { return color_; }
    void SetColor(TColor value);
    int Height() const { return height_; }
    void SetHeight(int value);
    QString Name() const { return name_; }
    void SetName(const QString& value); // an empty name is ignored
    TFontPitch Pitch() const { return pitch_; }
    void SetPitch(TFontPitch value);
    // The largest size a font takes, in points, either sign: a glyph that outgrows every
    // page only costs the font engine time and memory. Larger sizes and heights are taken
    // as this one.
    static constexpr int MaxSize = 1638;
    // What Size takes: 1 to MaxSize points (the setters keep within either sign, but a size
    // of 0 or below shows nothing).
    static constexpr TValueRange SizeRange{1, MaxSize};
    // What Height takes at this font's resolution: the character heights of SizeRange.
    TValueRange HeightRange() const;
    int Size() const;
    void SetSize(int value);
    TFontStyles Style() const { return style_; }
    void SetStyle(TFontStyles value);
    // Changing it keeps Height, so Size follows.
    int PixelsPerInch() const { return pixelsPerInch_; }
    void SetPixelsPerInch(int value);
    // Angle of the text line in tenths of a degree, counter-clockwise (not streamed).
    int Escapement() const { return escapement_; }
    void SetEscapement(int value);

    // The Qt font for a device whose pixels are the ones of Height (the device's own
    // resolution belongs in PixelsPerInch); font substitutes apply through Qt.
    QFont ToQFont() const;
    // The same point size on a device of another vertical resolution.
    QFont ToQFont(int devicePixelsPerInch) const;

private:
    TFontCharset charset_;
    TColor color_;
    int height_;
    QString name_;
    TFontPitch pitch_ = fpDefault;
    TFontStyles style_;
    int pixelsPerInch_;
    int escapement_ = 0;
};

enum TPenStyle {
    psSolid,
    psDash,
    psDot,
    psDashDot,
    psDashDotDot,
    psClear,
    psInsideFrame
};
RL_ENUM_TYPE(TPenStyle, "psSolid", "psDash", "psDot", "psDashDot", "psDashDotDot", "psClear",
             "psInsideFrame");

enum TPenMode {
    pmBlack,
    pmWhite,
    pmNop,
    pmNot,
    pmCopy,
    pmNotCopy,
    pmMergePenNot,
    pmMaskPenNot,
    pmMergeNotPen,
    pmMaskNotPen,
    pmMerge,
    pmNotMerge,
    pmMask,
    pmNotMask,
    pmXor,
    pmNotXor
};
RL_ENUM_TYPE(TPenMode, "pmBlack", "pmWhite", "pmNop", "pmNot", "pmCopy", "pmNotCopy",
             "pmMergePenNot", "pmMaskPenNot", "pmMergeNotPen", "pmMaskNotPen", "pmMerge",
             "pmNotMerge", "pmMask", "pmNotMask", "pmXor", "pmNotXor");

class TPen : public TGraphicsObject {
    RL_CLASS(TPen, TGraphicsObject)
public:
    TPen() = default;

    void Assign(TPersistent* source) override;

    TColor Color() const { return color_; }
    void SetColor(TColor value);
    TPenMode Mode() const { return mode_; }
    void SetMode(TPenMode value);
    TPenStyle Style() const { return style_; }
    void SetStyle(TPenStyle value);
    int Width() const { return width_; }
    void SetWidth(int value); // negative widths are ignored
    // The widest pen the published Width takes, in pixels: an inch on a screen of 96 pixels
    // per inch. Wider pens leave no room inside a shape.
    static constexpr int MaxWidth = 96;

private:
    TColor color_ = clBlack;
    TPenMode mode_ = pmCopy;
    TPenStyle style_ = psSolid;
    int width_ = 1;
};

enum TBrushStyle {
    bsSolid,
    bsClear,
    bsHorizontal,
    bsVertical,
    bsFDiagonal,
    bsBDiagonal,
    bsCross,
    bsDiagCross
};
RL_ENUM_TYPE(TBrushStyle, "bsSolid", "bsClear", "bsHorizontal", "bsVertical", "bsFDiagonal",
             "bsBDiagonal", "bsCross", "bsDiagCross");

class TBrush : public TGraphicsObject {
    RL_CLASS(TBrush, TGraphicsObject)
public:
    TBrush() = default;

    void Assign(TPersistent* source) override;

    TColor Color() const { return color_; }
    // Giving a clear brush a colour makes it solid, as on the platform.
    void SetColor(TColor value);
    TBrushStyle Style() const { return style_; }
    void SetStyle(TBrushStyle value);

private:
    TColor color_ = clWhite;
    TBrushStyle style_ = bsSolid;
};

// Maps the Windows font names that layouts use to installed families, once per process
// (needs the application object).
void InstallFontSubstitutes();
// The family our table gives for a Windows font name; the name itself when it has none.
QString FontSubstitute(const QString& name);
