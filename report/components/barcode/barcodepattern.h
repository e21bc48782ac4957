#pragma once
// A module pattern under construction: one character per device pixel column ("1" bar,
// "0" space; PostNet "2" full and "1" half bar), built from elements whose widths follow
// from the bar width and the resolution along the bars.

#include <QByteArray>
#include <string_view>

// The most pixel columns a symbol and its add-on may take.
constexpr int ppMaxSymbolColumns = 7999;
constexpr int ppMaxAddOnColumns = 999;

class TppBarCodePattern {
public:
    // barWidth: the narrow element in thousandths of a millimetre; wideBarRatio: the ratio
    // itself (3 makes wide elements three times as wide).
    TppBarCodePattern(int barWidth, float wideBarRatio, int resolution, int maxColumns);

    // The bar width in inches (four decimals) times factor times the resolution, rounded
    // halves to even; the product is held in single precision first. Never more than one
    // column past the pattern's limit, so a huge factor cannot overflow.
    int Width(float factor) const;
    int Narrow() const { return narrow_; }
    int Wide() const { return wide_; }

    // Appends each element character width columns; a width of 0 or less adds nothing.
    void AddModules(int width, std::string_view elements);
    // Appends count columns of one element character.
    void Add(int width, char element);

    // Set once the pattern would pass its limit; from then on nothing more is added.
    bool Overflow() const { return overflow_; }
    int Limit() const { return max_; }
    const QByteArray& Columns() const { return columns_; }

private:
    float product_; // bar width in inches times the resolution
    int max_;
    int narrow_;
    int wide_;
    bool overflow_ = false;
    QByteArray columns_;
};
