/*
 * Checks FormatMaskText, which lays a value out through an edit mask, against a table of masks and
 * results, and then with separators taken from custom format settings.
 */
#include "platform/core/format.h"
#include "platform/core/maskformat.h"

#include <gtest/gtest.h>

namespace {

TEST(FormatMaskText, LaysTextOutThroughTheMask) {
    struct Case {
        const char* mask;
        const char* value;
        const char* expected;
    };
    // A leading ! fills the mask from the right. So 5551234 gives (   ) 555-1234 with it and (555)
    // 123-4___ without it, the unfilled places taking the character after the last semicolon.
    const Case cases[] = {
        {"!\\(999\\)\\ 000\\-0000;0; ", "5551234567", "(555) 123-4567"},
        {"!\\(999\\)\\ 000\\-0000;0; ", "5551234", "(   ) 555-1234"},
        {"\\(999\\)\\ 000\\-0000;0;_", "5551234", "(555) 123-4___"},
        {"!99999;0; ", "42", "   42"},
        {"000\\-00\\-0000;0; ", "123456789", "123-45-6789"},
        {"00000\\-9999;0; ", "12345", "12345-    "},
        {"!99/99/00;0; ", "030495", "03/04/95"},
        {"!90:00:00\\ >LL;0; ", "013055pm", "01:30:55 PM"},
        {">L<ll;0", "jOHN", "Joh"},
        {"00000;0", "1", "1____"},
        {"(000) 000;1;_", "(555) 12", "(555) 12_"},
        {"!(000) 000;1;_", "12", "(___) _12"},
        {"LL_LL;0; ", "abcd", "ab cd"},
        {"", "abc", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mask);
        EXPECT_EQ(FormatMaskText(QLatin1String(c.mask), QLatin1String(c.value)),
                  QLatin1String(c.expected));
    }
}

TEST(FormatMaskText, SeparatorsComeFromTheSettings) {
    // The mask keeps its slash and colon; the output shows the configured characters instead.
    TFormatSettings settings;
    settings.DateSeparator = u'.';
    settings.TimeSeparator = u'h';
    EXPECT_EQ(FormatMaskText(QStringLiteral("00/00 00:00;0"), QStringLiteral("04031330"), settings),
              QStringLiteral("04.03 13h30"));
}

} // namespace
