// The receipt's own layout, read from the stored main window into the real report classes
// and stored as a template file: a file damaged in any of its components, or with anything
// after the template, fails with an error that names the file and the byte or line, and the
// window is left exactly as it was.

#include "template_fixtures.h"

#include "platform/core/streams.h"
#include "report/foundation/language.h"
#include "report/model/report/report.h"

#include <QRegularExpression>
#include <gtest/gtest.h>
#include <ostream>

namespace {

// The line of the text on which needle first stands.
int LineOf(const QByteArray& text, const QByteArray& needle) {
    const qsizetype at = text.indexOf(needle);
    EXPECT_GE(at, 0) << needle.constData();
    return int(text.left(at).count('\n')) + 1;
}

QByteArray Replaced(QByteArray bytes, const QByteArray& from, const QByteArray& to) {
    const qsizetype at = bytes.indexOf(from);
    EXPECT_GE(at, 0) << from.toHex().constData();
    return at < 0 ? bytes : bytes.replace(at, from.size(), to);
}

class ReceiptTemplate : public ::testing::Test {
protected:
    void SetUp() override {
        QStringList skipped;
        form = ReadStoredMainWindow(skipped);
        report = dynamic_cast<TppReport*>(form->FindComponent(QStringLiteral("rptReceipt")));
        ASSERT_NE(report, nullptr);
        ASSERT_TRUE(dir.isValid());
        path = dir.filePath(QStringLiteral("Vantorin.rtm"));
        Template()->SetFileName(path);
        binary = Saved(ftBinary);
        text = Saved(ftASCII);
        report->SetModified(true);
        window = ToText(form.get());
        components = form->ComponentCount();
    }

    TppReportTemplate* Template() const {
        return dynamic_cast<TppReportTemplate*>(report->Template());
    }
    // The layout as a template in the given form; the modified mark stays.
    QByteArray Saved(TppFormatType format) const {
        const TppFormatType before = Template()->Format();
        Template()->SetFormat(format);
        TMemoryStream stream;
        TppReportTemplateRTTI::SaveToStream(report, stream);
        Template()->SetFormat(before);
        return stream.Bytes();
    }
    // Writes the bytes as the template file and loads it: the failure's message, or an
    // empty text after a load.
    QString LoadFile(const QByteArray& bytes) const {
        WriteFileBytes(path, bytes);
        try {
            Template()->LoadFromFile();
        } catch (const Exception& e) {
            return e.Message();
        }
        return {};
    }
    // After a failed load: the window reads as before, saves the very same template and
    // holds the same number of components, and the unsaved changes stay marked.
    void ExpectUnchanged(const std::string& why) const {
        EXPECT_TRUE(ToText(form.get()) == window) << why;
        EXPECT_TRUE(Saved(ftBinary) == binary) << why;
        EXPECT_EQ(form->ComponentCount(), components) << why;
        EXPECT_TRUE(report->Modified()) << why;
        ASSERT_GT(report->BandCount(), 0) << why;
        EXPECT_EQ(report->Bands(0)->GetObjectCount(), 41) << why;
    }
    // A load from a file names the file ahead of the message.
    QString AboutFile(const QString& message) const {
        return path + QStringLiteral(": ") + message;
    }

    TOwned<TPipelineForm> form;
    TppReport* report = nullptr;
    QTemporaryDir dir;
    QString path;
    QByteArray binary;
    QByteArray text;
    QByteArray window;
    int components = 0;
};

// The value of every component's BandType is an 8-bit integer (tag 2); as a 16-bit one
// (tag 3) it takes in the byte that ends the component's properties, and everything after
// it reads one level deeper, as children of that component, until the stream runs out.
TEST_F(ReceiptTemplate, ABandTypeTagOffInAnyComponentFailsAndChangesNothing) {
    const QByteArray tag("\x08"
                         "BandType\x02\x00",
                         11);
    const QRegularExpression place(
        QStringLiteral("^%1.*\\(at byte \\d+\\)$")
            .arg(QRegularExpression::escape(path + QStringLiteral(": "))),
        QRegularExpression::DotMatchesEverythingOption);
    int damaged = 0;
    for (qsizetype at = binary.indexOf(tag); at >= 0; at = binary.indexOf(tag, at + 1)) {
        const std::string why = "BandType at byte " + std::to_string(at);
        QByteArray bytes = binary;
        bytes[at + 9] = 3;
        const QString message = LoadFile(bytes);
        EXPECT_TRUE(place.match(message).hasMatch()) << why << ": " << message.toStdString();
        ExpectUnchanged(why);
        ++damaged;
    }
    EXPECT_EQ(damaged, 41);
}

// A template is one object and nothing after it.
TEST_F(ReceiptTemplate, AnythingAfterTheTemplateIsAnErrorAtItsLineOrByte) {
    const int lines = int(text.count('\n'));
    const QByteArray extraEnd = Replaced(text, "      BandType = 0\r\n    end\r\n",
                                         "      BandType = 0\r\n    end\r\n    end\r\n");
    struct Case {
        const char* why;
        QByteArray bytes;
        QString place;
    };
    const Case cases[] = {
        // The header band ends after its first label; the rest follows the report's end.
        {"an end too many", extraEnd,
         QStringLiteral(" on line %1").arg(LineOf(extraEnd, "object ppDetailBand17"))},
        {"a garbage line", text + "garbage\r\n", QStringLiteral(" on line %1").arg(lines + 1)},
        {"a second object", text + text, QStringLiteral(" on line %1").arg(lines + 1)},
        {"bytes after the binary", binary + QByteArray(16, '\xFF'),
         QStringLiteral(" (at byte %1").arg(binary.size())},
        {"the binary twice", binary + binary, QStringLiteral(" (at byte %1").arg(binary.size())},
        {"a second object before the end of the list", binary.left(binary.size() - 1) + binary,
         QStringLiteral(" (at byte %1").arg(binary.size() - 1)},
    };
    for (const Case& c : cases) {
        QString expected =
            AboutFile(QStringLiteral("Data after the end of the template") + c.place);
        if (c.place.startsWith(QLatin1String(" ("))) expected += QLatin1Char(')');
        EXPECT_EQ(LoadFile(c.bytes), expected) << c.why;
        ExpectUnchanged(c.why);
    }

    // Blank lines after the last end are no data.
    EXPECT_EQ(LoadFile(text + "\r\n  \r\n\r\n"), QString());
    EXPECT_TRUE(Saved(ftBinary) == binary);
}

// Every error names the file and the line or byte; an object of the report is named as the
// file names it, not by the name it carries for the moment while the load runs.
TEST_F(ReceiptTemplate, ErrorsNameTheFileAndTheirLineOrByte) {
    const QByteArray firstLabel = "    object ppLabReceiptAgentName: TppLabel\r\n";
    // Objects nested deeper than a stream may hold, in front of the first label: the
    // report is level 1, its band 2, and the 127th object inside the band is one too many.
    QByteArray deepText;
    for (int i = 0; i < 130; ++i)
        deepText += "object TppLabel\r\n";
    for (int i = 0; i < 130; ++i)
        deepText += "end\r\n";
    const QByteArray deepBinary =
        QByteArray("\x08TppLabel\x00\x00", 11).repeated(130) + QByteArray(130, '\0');
    const qsizetype firstRecord = binary.indexOf("\x08TppLabel\x15ppLabReceiptAgentName");
    ASSERT_GT(firstRecord, 0);
    const qsizetype passSetting = binary.indexOf("\x0BPassSetting\x07");
    ASSERT_GT(passSetting, 0);

    struct Case {
        const char* why;
        QByteArray bytes;
        QString message;
    };
    const Case cases[] = {
        {"an unknown class in text",
         Replaced(text, "ppLabReceiptAgentName: TppLabel\r\n",
                  "ppLabReceiptAgentName: TppLabelX\r\n"),
         QStringLiteral("Class TppLabelX not found on line %1").arg(LineOf(text, firstLabel))},
        {"a bad value in text", Replaced(text, "mmLeft = 1588", "mmLeft = 'left'"),
         QStringLiteral("Error reading ppLabReceiptAgentName.mmLeft: Invalid property value "
                        "on line %1")
             .arg(LineOf(text, "mmLeft = 1588"))},
        {"a bad value of the report in text",
         Replaced(text, "PassSetting = psTwoPass", "PassSetting = psThreePass"),
         QStringLiteral("Error reading rptReceipt.PassSetting: Invalid property value on line %1")
             .arg(LineOf(text, "PassSetting = psTwoPass"))},
        {"a syntax error in text", Replaced(text, "mmLeft = 1588", "mmLeft 1588"),
         QStringLiteral("''='' expected on line %1").arg(LineOf(text, "mmLeft = 1588"))},
        {"too deep in text", Replaced(text, firstLabel, deepText + firstLabel),
         QStringLiteral("Too deeply nested on line %1").arg(LineOf(text, firstLabel) + 126)},
        {"a bad value of the report in binary",
         Replaced(binary, "\x07\x09psTwoPass", "\x07\x09psTwoPasX"),
         QStringLiteral("Error reading rptReceipt.PassSetting: Invalid property value "
                        "(at byte %1")
             .arg(passSetting + 12)},
        {"too deep in binary",
         Replaced(binary, "\x08TppLabel\x15", deepBinary + "\x08TppLabel\x15"),
         QStringLiteral("Invalid stream format: too deeply nested (at byte %1")
             .arg(firstRecord + 126 * 11)},
        {"not a template", "receipt layout, handwritten\r\n",
         QStringLiteral("Invalid Template Format (at byte 0")},
    };
    for (const Case& c : cases) {
        QString expected = AboutFile(c.message);
        if (c.message.contains(QLatin1String(" (at byte "))) expected += QLatin1Char(')');
        EXPECT_EQ(LoadFile(c.bytes), expected) << c.why;
        ExpectUnchanged(c.why);
    }
}

} // namespace

// Templates of older versions, brought to the receipt: what they stored in the units of
// their time comes out in today's, each from the version where the unit changed.
struct OldLayoutCase {
    const char* version;
    int bandHeight; // stored as 50 screen pixels before 2.097
    int left;       // 96 and 48 screen pixels up to 2.096
    int top;
    const char* dataField; // "ReportField" before 1.27
    const char* userName;  // the component's name before 3.53
    int bottomOffset;      // the row spacing of 0.25 inch before 3.0
    TppLanguageType language;
};

void PrintTo(const OldLayoutCase& c, std::ostream* os) {
    *os << c.version;
}

// Spanish texts in both of their forms, so that the report may take either language.
class OldLayout : public ReceiptTemplate, public ::testing::WithParamInterface<OldLayoutCase> {
protected:
    void SetUp() override {
        ASSERT_TRUE(languages.isValid());
        for (const char* module : {"qxPrint.esp", "qxPrint.esm"})
            WriteFileBytes(languages.filePath(QLatin1String(module)), "18\tP\xC3\xA1gina\n");
        hadLanguageDir = qEnvironmentVariableIsSet("RL_LANGUAGE_DIR");
        languageDir = qgetenv("RL_LANGUAGE_DIR");
        qputenv("RL_LANGUAGE_DIR", languages.path().toUtf8());
        ReceiptTemplate::SetUp();
    }
    void TearDown() override {
        ppResourceManager()->SetLanguage(lgDefault);
        if (hadLanguageDir)
            qputenv("RL_LANGUAGE_DIR", languageDir);
        else
            qunsetenv("RL_LANGUAGE_DIR");
        ReceiptTemplate::TearDown();
    }

    QTemporaryDir languages;
    bool hadLanguageDir = false;
    QByteArray languageDir;
};

TEST_P(OldLayout, IsConvertedAsItLoads) {
    const OldLayoutCase& c = GetParam();
    const QByteArray layout = QByteArray("object rptReceipt: TppReport\r\n"
                                         "  Language = lgSpanish\r\n"
                                         "  PrinterSetup.PaperHeight = 11\r\n"
                                         "  PrinterSetup.PaperWidth = 8.5\r\n"
                                         "  Version = '") +
                              c.version +
                              "'\r\n"
                              "  RowSpacing = 0.25\r\n"
                              "  object ppHeaderBand1: TppHeaderBand\r\n"
                              "    Height = 50\r\n"
                              "    object ppLabTotal: TppLabel\r\n"
                              "      UserName = 'Total'\r\n"
                              "      Caption = 'Total'\r\n"
                              "      Left = 96\r\n"
                              "      Top = 48\r\n"
                              "      Width = 192\r\n"
                              "      Height = 24\r\n"
                              "    end\r\n"
                              "    object ppDBTextAmount: TppDBText\r\n"
                              "      ReportField = 'Amount'\r\n"
                              "    end\r\n"
                              "  end\r\n"
                              "  object ppDetailBand1: TppDetailBand\r\n"
                              "  end\r\n"
                              "end\r\n";
    ASSERT_EQ(LoadFile(layout), QString());
    EXPECT_EQ(report->Version(), QStringLiteral("9.01"));
    TppBand* header = report->GetBand(ppbtHeader, 0);
    ASSERT_NE(header, nullptr);
    EXPECT_EQ(header->mmHeight(), c.bandHeight);
    ASSERT_EQ(header->GetObjectCount(), 2);
    TppComponent* label = header->GetObjects(0);
    EXPECT_EQ(label->mmLeft(), c.left);
    EXPECT_EQ(label->mmTop(), c.top);
    EXPECT_EQ(label->GetUserName(), QLatin1String(c.userName));
    EXPECT_EQ(header->GetObjects(1)->DataField(), QLatin1String(c.dataField));
    TppBand* detail = report->GetBand(ppbtDetail, 0);
    ASSERT_NE(detail, nullptr);
    EXPECT_EQ(detail->mmBottomOffset(), c.bottomOffset);
    EXPECT_EQ(report->Language(), c.language);
}

INSTANTIATE_TEST_SUITE_P(
    Versions, OldLayout,
    ::testing::Values(
        OldLayoutCase{"1.269", 13229, 25400, 12700, "Amount", "ppLabTotal", 6350, lgSpanishMexico},
        OldLayoutCase{"1.27", 13229, 25400, 12700, "", "ppLabTotal", 6350, lgSpanishMexico},
        OldLayoutCase{"2.096", 13229, 25400, 12700, "", "ppLabTotal", 6350, lgSpanishMexico},
        OldLayoutCase{"2.097", 50, 96, 48, "", "ppLabTotal", 6350, lgSpanishMexico},
        OldLayoutCase{"2.999", 50, 96, 48, "", "ppLabTotal", 6350, lgSpanishMexico},
        OldLayoutCase{"3.0", 50, 96, 48, "", "ppLabTotal", 0, lgSpanishMexico},
        OldLayoutCase{"3.529", 50, 96, 48, "", "ppLabTotal", 0, lgSpanishMexico},
        OldLayoutCase{"3.53", 50, 96, 48, "", "Total", 0, lgSpanishMexico},
        OldLayoutCase{"4.21", 50, 96, 48, "", "Total", 0, lgSpanishMexico},
        OldLayoutCase{"4.22", 50, 96, 48, "", "Total", 0, lgSpanish}),
    [](const auto& info) {
        QString name = QString::fromLatin1(info.param.version);
        return "Version" + name.remove(QLatin1Char('.')).toStdString();
    });
