#pragma once
// Formatting of printed values by data type and display format, and the ready formats the
// format dialog offers. Callers go through ppFormatValue and ppGetDisplayFormats, which
// use the installed formatter class.

#include "platform/core/object.h"
#include "report/foundation/types.h"

class TStrings;
class Variant;

class TppDisplayFormat : public TObject {
    RL_CLASS(TppDisplayFormat, TObject)
public:
    TppDisplayFormat() = default;

    virtual QString Format(const QString& displayFormat, TppDataType dataType,
                           const Variant& value) const;
    // Each line: the sample, the character with code 1, the format. Does nothing
    // without a list.
    virtual void GetDisplayFormats(TppDataType dataType, TStrings* list) const;

    // Decimals of a number format: those after the "." of its positive section.
    static int GetDecimals(const QString& displayFormat);
};

// The formatter class used by the two routines below; cls must be TppDisplayFormat or a
// descendant, nullptr removes it (then both routines do nothing).
void ppSetDisplayFormatClass(TClass cls);
TClass ppDisplayFormatClass();

QString ppFormatValue(const QString& displayFormat, TppDataType dataType, const Variant& value);
void ppGetDisplayFormats(TppDataType dataType, TStrings* list);
