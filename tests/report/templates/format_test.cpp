// Where a stored template starts and which form it has.

#include "platform/core/streams.h"
#include "report/foundation/errors.h"
#include "report/templates/templateformat.h"

#include <QByteArray>
#include <QtEndian>
#include <gtest/gtest.h>

namespace {

// The four bytes a stream may start with to say where the template lies, lowest byte first: 40
// becomes 28 00 00 00 in hex.
QByteArray Position(qint32 value) {
    QByteArray bytes(4, '\0');
    qToLittleEndian(value, bytes.data());
    return bytes;
}

// The length is passed because the data holds zero bytes, and QByteArray would otherwise stop at
// the first one.
const QByteArray kBinary = QByteArray("TPF0\x08TtsLabel\x06Label1\x00\x00", 21);
const QByteArray kText = "object Label1: TtsLabel\r\nend\r\n";

// One stream with the Offset handed in and the outcome wanted. For an invalid stream, form and
// found are not looked at.
struct FormatCase {
    const char* why;
    QByteArray bytes;
    int offset; // the template's Offset before
    bool valid;
    TppFormatType form; // when valid
    int found;          // Offset after
};

class TemplateStart : public ::testing::TestWithParam<FormatCase> {};

TEST_P(TemplateStart, IsFoundByOffsetStartOrStoredPosition) {
    const FormatCase& c = GetParam();
    TBytesStream stream(c.bytes);
    // Any place but the start will do: the detection moves about in the stream and must put it
    // back, also after an error and for streams shorter than three bytes.
    stream.SetPosition(3);
    // A copy, since the function changes the Offset it is given when it finds the template
    // elsewhere.
    int offset = c.offset;
    if (c.valid) {
        EXPECT_EQ(ppDetectTemplateFormat(stream, offset), c.form) << c.why;
        EXPECT_EQ(offset, c.found) << c.why;
    } else {
        // Caught by hand so that the message can be checked as well as the type.
        try {
            ppDetectTemplateFormat(stream, offset);
            ADD_FAILURE() << c.why << ": no error";
        } catch (const EInvalidTemplateError& e) {
            EXPECT_EQ(e.Message(), QStringLiteral("Invalid Template Format")) << c.why;
        }
        EXPECT_EQ(offset, c.offset) << c.why << ": Offset stays";
    }
    EXPECT_EQ(stream.Position(), 3) << c.why << ": the position is kept";
}

// The fillers make the numbers fit: 4 bytes of position and 36 zeros put the binary template at
// 40, and 4 and 5 put the text at 9. An Offset that misses, such as 12 or -4, does no harm as long
// as the start or the stored position leads to a template.
INSTANTIATE_TEST_SUITE_P(
    Cases, TemplateStart,
    ::testing::Values(
        FormatCase{"binary at the start", kBinary, 0, true, ftBinary, 0},
        FormatCase{"text at the start", kText, 0, true, ftASCII, 0},
        FormatCase{"a header of 16 bytes, Offset 16", QByteArray(16, 'H') + kBinary, 16, true,
                   ftBinary, 16},
        FormatCase{"text after a header", QByteArray(7, ' ') + kText, 7, true, ftASCII, 7},
        FormatCase{"an Offset that misses falls back to the start", kText, 12, true, ftASCII, 0},
        FormatCase{"the first four bytes hold the position",
                   Position(40) + QByteArray(36, '\0') + kBinary, 0, true, ftBinary, 40},
        FormatCase{"the stored position wins over an Offset that misses",
                   Position(9) + QByteArray(5, 'x') + kText, 2, true, ftASCII, 9},
        FormatCase{"a negative Offset is no start", kBinary, -4, true, ftBinary, 0},
        FormatCase{"a stored position beyond the end", Position(400) + kBinary.mid(4), 0, false,
                   ftBinary, 0},
        FormatCase{"a negative stored position", Position(-8) + QByteArray(12, 'x'), 0, false,
                   ftBinary, 0},
        FormatCase{"the stored position points at no stream", Position(5) + QByteArray(20, 'y'), 0,
                   false, ftBinary, 0},
        FormatCase{"the keyword in capitals", "OBJECT Label1: TtsLabel\r\nend\r\n", 0, false,
                   ftBinary, 0},
        FormatCase{"fewer than four bytes", "TP", 0, false, ftBinary, 0},
        FormatCase{"empty", QByteArray(), 5, false, ftBinary, 0}),
    [](const ::testing::TestParamInfo<FormatCase>& info) {
        // Test names may hold only letters, digits and underscores, so the cases are numbered,
        // Case0 to Case13, and the sentence in why goes into the failure messages.
        return "Case" + std::to_string(info.index);
    });

} // namespace
