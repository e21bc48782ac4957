#pragma once
// A real report made into a sheet of labels of a built-in product, with one text a record
// ("R01", "R02", ...) 2 mm in from each label's corner.

#include "devices_fixtures.h"

#include "designer/wizards/labels/labelset.h"

class LabelSheetTest : public DeviceReportTest {
protected:
    // The product's entry parsed (a failure when the set has no such product).
    TppLabelDefinition Definition(TppLabelSetClass set, const QString& product);
    // n records and the detail band's text showing each.
    void RecordTexts(int n);

    static constexpr int kInset = 2000;
};

// Inches in thousandths of a millimetre.
inline double Thousandths(double inches) {
    return inches * 25400.0;
}
