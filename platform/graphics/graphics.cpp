/*
 * Holds the font, pen and brush state that drawing uses, and turns a font into a QFont. Property
 * setters return early when nothing would change; otherwise they store the value and call Changed,
 * which passes the news to OnChange. Assign copies the fields directly and notifies once. Font
 * sizes are kept as pixel heights tied to the font's own resolution, with MulDiv converting to and
 * from points. A separate table maps Windows font names to installed families.
 */
#include "platform/graphics/graphics.h"

#include <QFont>
#include <QFontMetricsF>
#include <QStringList>
#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <mutex>

namespace {
// Atomic, so it can be read and set from different threads without a lock.
std::atomic<int> screenPixelsPerInch{96};

// Windows font names and the installed families that measure alike or close.
struct Substitute {
    const char* Name;
    // Comma-separated without spaces, since the text is split as it stands. Qt tries the families
    // in this order, while FontSubstitute takes the last one, so the most general family belongs
    // at the end.
    const char* Families;
};
constexpr Substitute kSubstitutes[] = {
    {"Arial", "Liberation Sans"},
    {"Arial Narrow", "Liberation Sans Narrow,Liberation Sans"},
    {"Helvetica", "Liberation Sans"},
    {"MS Sans Serif", "Liberation Sans"},
    {"Microsoft Sans Serif", "Liberation Sans"},
    {"MS Shell Dlg", "Liberation Sans"},
    {"MS Shell Dlg 2", "Liberation Sans"},
    {"Small Fonts", "Liberation Sans"},
    {"System", "Liberation Sans"},
    {"Tahoma", "Liberation Sans"},
    {"Verdana", "Liberation Sans"},
    {"Segoe UI", "Liberation Sans"},
    {"Times New Roman", "Liberation Serif"},
    {"Times", "Liberation Serif"},
    {"MS Serif", "Liberation Serif"},
    {"Georgia", "Liberation Serif"},
    {"Courier New", "Liberation Mono"},
    {"Courier", "Liberation Mono"},
    {"Lucida Console", "Liberation Mono"},
    {"Fixedsys", "Liberation Mono"},
    {"Terminal", "Liberation Mono"},
    // A heavy condensed display face: the condensed sans of the URW set comes closest.
    {"Haettenschweiler", "Nimbus Sans Narrow,Liberation Sans"},
};
} // namespace

int ScreenPixelsPerInch() {
    return screenPixelsPerInch.load();
}

// Values of zero or less are ignored. A font reads the resolution once, in its constructor, so a
// change here leaves existing fonts as they are.
void SetScreenPixelsPerInch(int ppi) {
    if (ppi > 0) screenPixelsPerInch.store(ppi);
}

// Computes a * b / c rounded to the nearest integer, or -1 when c is 0. MulDiv(8, 96, 72) is 768 /
// 72 = 10 with remainder 48; twice 48 reaches 72, so the result is 11.
int MulDiv(int a, int b, int c) {
    if (c == 0) return -1;
    // The product is formed in 64 bits because two ints can overflow 32.
    const long long num = static_cast<long long>(a) * b;
    long long q = num / c;
    const long long r = num % c;
    // Away from zero at the half.
    if (2 * std::llabs(r) >= std::llabs(static_cast<long long>(c)))
        q += ((num < 0) != (c < 0)) ? -1 : 1;
    return static_cast<int>(q);
}

RL_DEFINE_CLASS(TGraphicsObject) {}

void TGraphicsObject::Changed() {
    if (OnChange) OnChange(this);
}

RL_DEFINE_CLASS(TFont) {
    b.Property("Charset", &TFont::Charset, &TFont::SetCharset, TypeInfoTFontCharset())
        .Range(0, 255);
    b.Property("Color", &TFont::Color, &TFont::SetColor, TypeInfoTColor());
    // The range is a method here because the limits depend on the font's resolution; those of Size
    // are constants.
    b.Property("Height", &TFont::Height, &TFont::SetHeight).Range(&TFont::HeightRange);
    b.Property("Name", &TFont::Name, &TFont::SetName);
    b.Property("Pitch", &TFont::Pitch, &TFont::SetPitch).Default(fpDefault);
    // Not stored because it is derived from Height.
    b.Property("Size", &TFont::Size, &TFont::SetSize)
        .Stored(false)
        .Range(TFont::SizeRange.Least, TFont::SizeRange.Most);
    b.Property("Style", &TFont::Style, &TFont::SetStyle);
}

TFont::TFont()
    : charset_(DEFAULT_CHARSET), color_(clWindowText),
      height_(-MulDiv(8, ScreenPixelsPerInch(), 72)), name_(QStringLiteral("MS Sans Serif")),
      pixelsPerInch_(ScreenPixelsPerInch()) {}

// The resolution is not copied. Going from 96 to 192 pixels per inch, a height of -11 is read as 8
// points and becomes -21.
void TFont::Assign(TPersistent* source) {
    if (auto* src = dynamic_cast<TFont*>(source)) {
        charset_ = src->charset_;
        color_ = src->color_;
        name_ = src->name_;
        pitch_ = src->pitch_;
        style_ = src->style_;
        escapement_ = src->escapement_;
        // A font of another resolution keeps its point size here.
        height_ = pixelsPerInch_ == src->pixelsPerInch_ ? src->height_
                                                        : -MulDiv(src->Size(), pixelsPerInch_, 72);
        Changed();
        return;
    }
    inherited::Assign(source);
}

void TFont::SetCharset(TFontCharset value) {
    if (charset_ == value) return;
    charset_ = value;
    Changed();
}

void TFont::SetColor(TColor value) {
    if (color_ == value) return;
    color_ = value;
    Changed();
}

void TFont::SetHeight(int value) {
    const int most = MulDiv(MaxSize, pixelsPerInch_, 72);
    // Clamped before the comparison, so repeating an out-of-range height does not notify again.
    value = std::clamp(value, -most, most);
    if (height_ == value) return;
    height_ = value;
    Changed();
}

void TFont::SetName(const QString& value) {
    if (value.isEmpty() || name_ == value) return;
    name_ = value;
    Changed();
}

void TFont::SetPitch(TFontPitch value) {
    if (pitch_ == value) return;
    pitch_ = value;
    Changed();
}

// Covers character heights only, from the largest size to one point. Below 36 pixels per inch one
// point would round to 0, so the upper end is held at -1.
TValueRange TFont::HeightRange() const {
    return {-static_cast<double>(MulDiv(MaxSize, pixelsPerInch_, 72)),
            -static_cast<double>(std::max(1, MulDiv(1, pixelsPerInch_, 72)))};
}

// The sign flips: a negative (character) height gives a positive size, a positive (cell) height a
// negative one. At 96 pixels per inch, -13 gives 10.
int TFont::Size() const {
    return -MulDiv(height_, 72, pixelsPerInch_);
}

void TFont::SetSize(int value) {
    SetHeight(-MulDiv(std::clamp(value, -MaxSize, MaxSize), pixelsPerInch_, 72));
}

void TFont::SetStyle(TFontStyles value) {
    if (style_ == value) return;
    style_ = value;
    Changed();
}

// Leaves height_ alone and does not notify, so the same pixel height now stands for a different
// point size. Zero is refused because Size divides by this value.
void TFont::SetPixelsPerInch(int value) {
    if (value > 0) pixelsPerInch_ = value;
}

void TFont::SetEscapement(int value) {
    if (escapement_ == value) return;
    escapement_ = value;
    Changed();
}

// A negative height is used directly as the pixel size, a positive one is converted from a cell
// height, and 0 takes a default. Escapement is not carried into the QFont.
QFont TFont::ToQFont() const {
    QFont f(name_);
    f.setBold(style_.Contains(fsBold));
    f.setItalic(style_.Contains(fsItalic));
    f.setUnderline(style_.Contains(fsUnderline));
    f.setStrikeOut(style_.Contains(fsStrikeOut));
    if (pitch_ == fpFixed) {
        f.setFixedPitch(true);
        f.setStyleHint(QFont::TypeWriter);
    }
    // Whole-pixel advances and no kerning, so widths add up as on the platform.
    f.setKerning(false);
    f.setHintingPreference(QFont::PreferFullHinting);
    int pixels = height_ < 0 ? -height_ : height_;
    if (height_ > 0) {
        // A cell height: scale the character height by the family's em / cell ratio.
        QFont probe(f);
        // Measured at a large size to keep the ratio precise. If ascent plus descent is 1150 here,
        // a cell height of 23 gives 20 pixels.
        probe.setPixelSize(1000);
        const QFontMetricsF m(probe);
        const double cell = m.ascent() + m.descent();
        if (cell > 0) pixels = static_cast<int>(std::lround(height_ * 1000.0 / cell));
    }
    if (height_ == 0) pixels = 12; // the device's default font height
    // A height set at another resolution may stand for more than the largest size.
    pixels = std::min(pixels, std::abs(MulDiv(MaxSize, pixelsPerInch_, 72)));
    // Qt rejects a pixel size of 0 or less.
    f.setPixelSize(pixels > 0 ? pixels : 1);
    return f;
}

// Converts through a temporary font, leaving this one untouched. The size passes through whole
// points: -14 at 96 counts as 11 points and becomes -29 at 192, not -28.
QFont TFont::ToQFont(int devicePixelsPerInch) const {
    if (devicePixelsPerInch <= 0 || devicePixelsPerInch == pixelsPerInch_) return ToQFont();
    TOwned<TFont> scaled(NewObject<TFont>());
    // Must come before Assign, which rescales the height only when the two resolutions differ.
    scaled->SetPixelsPerInch(devicePixelsPerInch);
    scaled->Assign(const_cast<TFont*>(this));
    return scaled->ToQFont();
}

RL_DEFINE_CLASS(TPen) {
    b.Property("Color", &TPen::Color, &TPen::SetColor, TypeInfoTColor()).Default(clBlack);
    b.Property("Mode", &TPen::Mode, &TPen::SetMode).Default(pmCopy);
    b.Property("Style", &TPen::Style, &TPen::SetStyle).Default(psSolid);
    b.Property("Width", &TPen::Width, &TPen::SetWidth).Default(1).Range(0, TPen::MaxWidth);
}

void TPen::Assign(TPersistent* source) {
    if (auto* src = dynamic_cast<TPen*>(source)) {
        color_ = src->color_;
        mode_ = src->mode_;
        style_ = src->style_;
        width_ = src->width_;
        Changed();
        return;
    }
    inherited::Assign(source);
}

void TPen::SetColor(TColor value) {
    if (color_ == value) return;
    color_ = value;
    Changed();
}

void TPen::SetMode(TPenMode value) {
    if (mode_ == value) return;
    mode_ = value;
    Changed();
}

void TPen::SetStyle(TPenStyle value) {
    if (style_ == value) return;
    style_ = value;
    Changed();
}

void TPen::SetWidth(int value) {
    // A negative width is ignored, while 0 is accepted.
    if (value < 0 || width_ == value) return;
    width_ = value;
    Changed();
}

RL_DEFINE_CLASS(TBrush) {
    b.Property("Color", &TBrush::Color, &TBrush::SetColor, TypeInfoTColor()).Default(clWhite);
    b.Property("Style", &TBrush::Style, &TBrush::SetStyle).Default(bsSolid);
}

void TBrush::Assign(TPersistent* source) {
    if (auto* src = dynamic_cast<TBrush*>(source)) {
        color_ = src->color_;
        style_ = src->style_;
        Changed();
        return;
    }
    inherited::Assign(source);
}

// Setting a colour on a clear brush makes it solid, even if the colour is the same. To end up with
// a clear brush, set the style after the colour.
void TBrush::SetColor(TColor value) {
    if (color_ == value && style_ != bsClear) return;
    color_ = value;
    if (style_ == bsClear) style_ = bsSolid;
    Changed();
}

void TBrush::SetStyle(TBrushStyle value) {
    if (style_ == value) return;
    style_ = value;
    Changed();
}

// Registers the table with Qt once per process; later calls do nothing.
void InstallFontSubstitutes() {
    static std::once_flag once;
    std::call_once(once, [] {
        for (const Substitute& s : kSubstitutes)
            QFont::insertSubstitutions(QString::fromLatin1(s.Name),
                                       QString::fromLatin1(s.Families).split(QLatin1Char(',')));
    });
}

// Ignores case and returns the last family listed, so "arial narrow" gives "Liberation Sans". A
// name not in the table comes back unchanged.
QString FontSubstitute(const QString& name) {
    for (const Substitute& s : kSubstitutes) {
        if (name.compare(QLatin1String(s.Name), Qt::CaseInsensitive) == 0)
            return QString::fromLatin1(s.Families).section(QLatin1Char(','), -1);
    }
    return name;
}
