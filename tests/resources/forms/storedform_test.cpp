/*
 * Checks the stored form TFORM1 against expectations written out by hand, both as raw bytes and as
 * a tree of objects. The fixture loads the binary once per suite and walks it into StreamedObject
 * records; the tests find objects in that tree and compare class, name and property map, using the
 * same value helpers as the walker. Report records are held to one component table, then cut out
 * of the bytes by their offsets to show that they can be read alone. The last test covers a failed
 * lookup.
 */
#include "stream_walk.h"
#include "tests/support/receipt_layout.h"

#include "platform/core/exceptions.h"
#include "platform/core/streams.h"
#include "platform/streaming/textform.h"
#include "resources/forms/storedforms.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

using Props = std::map<std::string, std::string>;

// Builds the property map a component must have from its table row. Callers compare the maps
// whole, so leaving an entry out here claims that the stream does not contain it.
Props ExpectedComponent(const ComponentRow& row) {
    Props p{
        {"UserName", Str(row.UserName)},
        {"Border.BorderPositions", Set({})},
        {"Border.Color", Ident("clBlack")},
        {"Border.Style", Ident("psSolid")},
        {"Border.Visible", Bool(false)},
        {"Border.Weight", Float(1)},
        {"mmLeft", Int(row.Left)},
        {"mmTop", Int(row.Top)},
        {"mmWidth", Int(row.Width)},
        {"mmHeight", Int(row.Height)},
        {"BandType", Int(0)},
    };
    // A line returns before the caption and font entries; with them in the map the comparison
    // would fail for a TppLine row.
    if (std::string(row.ClassName) == "TppLine") {
        p["Pen.Style"] = Ident("psDashDotDot");
        p["Weight"] = Float(0.75);
        return p;
    }
    p["Caption"] = Str(row.Caption);
    p["Font.Charset"] = Ident("DEFAULT_CHARSET");
    p["Font.Color"] = Ident("clBlack");
    p["Font.Name"] = Str("Arial");
    p["Font.Size"] = Int(row.FontSize);
    p["Font.Style"] = row.Bold ? Set({"fsBold"}) : Set({});
    p["Transparent"] = Bool(true);
    // Each bit in Other adds an entry. With the bit clear the key stays absent: a row without
    // kWordWrap expects no WordWrap entry at all, not Bool(false).
    if (row.Other & kFixedSize) p["AutoSize"] = Bool(false);
    if (row.Other & kWordWrap) p["WordWrap"] = Bool(true);
    if (row.Other & kCentered) p["TextAlignment"] = Ident("taCentered");
    if (std::string(row.ClassName) == "TppMemo") {
        p["CharWrap"] = Bool(false);
        for (const char* extra :
             {"mmBottomOffset", "mmOverFlowOffset", "mmStopPosition", "mmLeading"})
            p[extra] = Int(0);
    }
    return p;
}

Props ExpectedReport(int left, int top) {
    return {
        {"AutoStop", Bool(false)},
        {"NoDataBehaviors", Set({"ndMessageOnPage", "ndBlankReport"})},
        {"PassSetting", Ident("psTwoPass")},
        {"PrinterSetup.BinName", Str("Default")},
        {"PrinterSetup.DocumentName", Str("Report")},
        {"PrinterSetup.PaperName", Str("A4")},
        {"PrinterSetup.PrinterName", Str("Default")},
        {"PrinterSetup.mmMarginBottom", Int(6350)},
        {"PrinterSetup.mmMarginLeft", Int(6350)},
        {"PrinterSetup.mmMarginRight", Int(6350)},
        {"PrinterSetup.mmMarginTop", Int(6350)},
        {"PrinterSetup.mmPaperHeight", Int(297127)},
        {"PrinterSetup.mmPaperWidth", Int(210079)},
        {"PrinterSetup.PaperSize", Int(9)},
        {"Template.FileName", Str("C:\\Receipts\\Layouts\\rptReceipt01.rtm")},
        {"AllowPrintToFile", Bool(true)},
        {"DeviceType", Str("Screen")},
        {"PreviewFormSettings.WindowState", Ident("wsMaximized")},
        {"TextSearchSettings.DefaultString", Str("<FindText>")},
        {"TextSearchSettings.Enabled", Bool(true)},
        {"OutlineSettings.CreateNode", Bool(true)},
        {"OutlineSettings.CreatePageNodes", Bool(true)},
        {"OutlineSettings.Enabled", Bool(true)},
        {"OutlineSettings.Visible", Bool(true)},
        {"Left", Int(left)},
        {"Top", Int(top)},
        {"Version", Str("9.01")},
        {"mmColumnWidth", Int(0)},
    };
}

class StoredForm : public ::testing::Test {
protected:
    // Runs for StoredForm and, being an inherited static, once more for the parameterised
    // StoredReport suite. The bytes must be loaded before the walk, and the Begin and End offsets
    // in form_ index into binary_, so the two belong together.
    static void SetUpTestSuite() {
        binary_ = new QByteArray(StoredFormBinary(QStringLiteral("TFORM1")));
        form_ = new StreamedObject(WalkStream(*binary_));
    }
    static void TearDownTestSuite() {
        delete form_;
        delete binary_;
    }
    static QByteArray* binary_;
    static StreamedObject* form_;
};

QByteArray* StoredForm::binary_ = nullptr;
StreamedObject* StoredForm::form_ = nullptr;

TEST_F(StoredForm, BeginsWithTheWindowsOwnBytes) {
    // The length is spelled out because the data holds a zero byte, where a plain C string would
    // end: 4 for the signature, 7 for the class name with its length byte, and so on to the
    // caption's 28 characters. Integers here are a 03 tag and two bytes, low byte first, so C0 00
    // is 192 and D1 01 is 465. The literal breaks before Form1 and Caption because their first
    // letters would otherwise be read as more hex digits.
    QByteArray expected("TPF0\x06TForm1\x05"
                        "Form1\x04Left\x03\xC0\x00\x03Top\x03\xD1\x01\x05Width\x03\xAD\x01"
                        "\x07"
                        "Caption\x06\x1CTrust Account Receipt Layout",
                        4 + 7 + 6 + 8 + 7 + 9 + 8 + 2 + 28);
    EXPECT_EQ(binary_->left(expected.size()).toHex(' '), expected.toHex(' '));
}

TEST_F(StoredForm, TextIsInTheConvertersOwnForm) {
    // A hand edit that the converter would write otherwise (a long string not split, a
    // float without its digits) shows here, so the stored text stays what the program
    // itself would write.
    QByteArray text = StoredFormText(QStringLiteral("tform1"));
    TBytesStream binary(StoredFormBinary(QStringLiteral("TFORM1")));
    TMemoryStream back;
    ObjectBinaryToText(binary, back);
    QByteArray written = back.Bytes();
    // The stored text is split at bare line feeds; without this, a converted line ending in CR LF
    // would keep its carriage return and differ.
    written.replace("\r\n", "\n");
    QList<QByteArray> a = text.split('\n'), b = written.split('\n');
    // Stops at the first differing line, since one inserted line would shift those after it. The
    // shorter text bounds the loop, and surplus lines in either one are left to the size check.
    for (qsizetype i = 0; i < std::min(a.size(), b.size()); ++i)
        ASSERT_EQ(a[i].toStdString(), b[i].toStdString()) << "line " << i + 1;
    EXPECT_EQ(a.size(), b.size());
}

TEST_F(StoredForm, WindowHoldsItsControlsAndPartsInStreamOrder) {
    const StreamedObject& form = *form_;
    EXPECT_EQ(form.ClassName, "TForm1");
    EXPECT_EQ(form.Name, "Form1");
    // An entry missing from the stream or added to it fails just as a changed value does. The map
    // sorts by path, so the order of properties is not checked, unlike the order of children
    // below.
    EXPECT_EQ(form.Props, (Props{{"Left", Int(192)},
                                 {"Top", Int(465)},
                                 {"Width", Int(429)},
                                 {"Height", Int(317)},
                                 {"Caption", Str("Trust Account Receipt Layout")},
                                 {"Color", Ident("clBtnFace")},
                                 {"Font.Charset", Ident("DEFAULT_CHARSET")},
                                 {"Font.Color", Ident("clWindowText")},
                                 {"Font.Height", Int(-11)},
                                 {"Font.Name", Str("MS Sans Serif")},
                                 {"Font.Style", Set({})},
                                 {"OnCreate", Ident("FormCreate")},
                                 {"PixelsPerInch", Int(96)}}));

    std::vector<std::pair<std::string, std::string>> parts;
    for (const StreamedObject& child : form.Children)
        parts.emplace_back(child.Name, child.ClassName);
    EXPECT_EQ(parts, (std::vector<std::pair<std::string, std::string>>{
                         {"Panel1", "TPanel"},
                         {"Button2", "TButton"},
                         {"rptReceipt", "TppReport"},
                         {"ppDesigner1", "TppDesigner"},
                         {"ppReportOriginal", "TppReport"}}));

    // The check above does not end the test when it fails, so at() is used: a missing child raises
    // an exception instead of reading past the vector.
    const StreamedObject& panel = form.Children.at(0);
    EXPECT_EQ(panel.Props, (Props{{"Left", Int(0)},
                                  {"Top", Int(0)},
                                  {"Width", Int(413)},
                                  {"Height", Int(49)},
                                  {"Align", Ident("alTop")},
                                  {"TabOrder", Int(0)}}));
    ASSERT_EQ(panel.Children.size(), 1u);
    const StreamedObject& open = panel.Children[0];
    EXPECT_EQ(open.Name, "Button1");
    EXPECT_EQ(open.ClassName, "TButton");
    EXPECT_EQ(open.Props, (Props{{"Left", Int(16)},
                                 {"Top", Int(16)},
                                 {"Width", Int(75)},
                                 {"Height", Int(25)},
                                 {"Caption", Str("Open")},
                                 {"TabOrder", Int(0)},
                                 {"OnClick", Ident("Button1Click")}}));
    const StreamedObject& save = form.Children.at(1);
    EXPECT_TRUE(save.Children.empty());
    EXPECT_EQ(save.Props, (Props{{"Left", Int(104)},
                                 {"Top", Int(16)},
                                 {"Width", Int(75)},
                                 {"Height", Int(25)},
                                 {"Caption", Str("Save")},
                                 {"TabOrder", Int(1)},
                                 {"OnClick", Ident("Button2Click")}}));
}

TEST_F(StoredForm, DesignerComponentIsBoundToTheReceipt) {
    const StreamedObject* designer = form_->Child("ppDesigner1");
    ASSERT_NE(designer, nullptr);
    EXPECT_TRUE(designer->Children.empty());
    // Report holds the name of a sibling object as an identifier, so it must read e:rptReceipt;
    // the same name stored as a string would be s:rptReceipt and fail.
    EXPECT_EQ(designer->Props, (Props{{"Caption", Str("Tessaly")},
                                      {"DataSettings.SessionType", Str("BDESession")},
                                      {"DataSettings.AllowEditSQL", Bool(false)},
                                      {"DataSettings.DatabaseType", Ident("dtParadox")},
                                      {"DataSettings.GuidCollationType", Ident("gcString")},
                                      {"DataSettings.IsCaseSensitive", Bool(true)},
                                      {"DataSettings.SQLType", Ident("sqBDELocal")},
                                      {"Position", Ident("poScreenCenter")},
                                      {"Report", Ident("rptReceipt")},
                                      {"IniStorageType", Str("IniFile")},
                                      {"IniStorageName", Str("($WINSYS)\\Quorvex.ini")},
                                      {"WindowHeight", Int(400)},
                                      {"WindowLeft", Int(100)},
                                      {"WindowTop", Int(50)},
                                      {"WindowWidth", Int(600)},
                                      {"Left", Int(327)},
                                      {"Top", Int(72)}}));
}

class StoredReport : public StoredForm, public ::testing::WithParamInterface<ReportNames> {};

TEST_P(StoredReport, HoldsTheReceiptLayout) {
    const ReportNames& names = GetParam();
    const StreamedObject* report = form_->Child(names.Report);
    ASSERT_NE(report, nullptr);
    EXPECT_EQ(report->ClassName, "TppReport");
    EXPECT_EQ(report->Props, ExpectedReport(names.Left, names.Top));

    ASSERT_EQ(report->Children.size(), 3u);
    const StreamedObject& header = report->Children[0];
    EXPECT_EQ(header.Name, names.Header);
    EXPECT_EQ(header.ClassName, "TppHeaderBand");
    EXPECT_EQ(header.Props, (Props{{"mmBottomOffset", Int(0)},
                                   {"mmHeight", Int(266171)},
                                   {"mmPrintPosition", Int(0)}}));

    ASSERT_EQ(header.Children.size(), std::size(kComponents));
    for (size_t i = 0; i < std::size(kComponents); ++i) {
        const ComponentRow& row = kComponents[i];
        const StreamedObject& c = header.Children[i];
        SCOPED_TRACE(row.Name);
        // One table serves the report and its copy: Copy picks the name column, while class and
        // properties are expected to be the same either way.
        EXPECT_EQ(c.Name, names.Copy ? row.CopyName : row.Name);
        EXPECT_EQ(c.ClassName, row.ClassName);
        EXPECT_EQ(c.Props, ExpectedComponent(row));
        EXPECT_TRUE(c.Children.empty());
    }

    const StreamedObject& detail = report->Children[1];
    EXPECT_EQ(detail.Name, names.Detail);
    EXPECT_EQ(detail.ClassName, "TppDetailBand");
    EXPECT_EQ(detail.Props, (Props{{"PrintHeight", Ident("phDynamic")},
                                   {"mmBottomOffset", Int(0)},
                                   {"mmHeight", Int(0)},
                                   {"mmPrintPosition", Int(0)}}));
    EXPECT_TRUE(detail.Children.empty());

    const StreamedObject& parameters = report->Children[2];
    EXPECT_EQ(parameters.Name, names.Parameters);
    EXPECT_EQ(parameters.ClassName, "TppParameterList");
    EXPECT_TRUE(parameters.Props.empty());
    EXPECT_TRUE(parameters.Children.empty());
}

void CollectNames(const StreamedObject& object, std::set<std::string>& names) {
    names.insert(object.Name);
    for (const StreamedObject& child : object.Children)
        CollectNames(child, names);
}

// Handlers and references to objects outside the report would not resolve when the report
// is loaded as a template on its own.
void ExpectSelfContained(const StreamedObject& object, const std::set<std::string>& outside) {
    // rfind with position 0 can match at the start only, so OnClick fails here, while a dotted
    // path with On further along passes.
    for (const auto& [path, value] : object.Props) {
        EXPECT_NE(path.rfind("On", 0), 0u) << object.Name << "." << path;
        // Identifiers cover constants as well as object references, and the set tells them apart:
        // e:clBlack passes as long as no outside object has that name, while e:Button2 fails
        // because Button2 lies outside the report.
        if (value.rfind("e:", 0) == 0) {
            EXPECT_EQ(outside.count(value.substr(2)), 0u) << object.Name << "." << path;
        }
    }
    for (const StreamedObject& child : object.Children)
        ExpectSelfContained(child, outside);
}

TEST_P(StoredReport, RecordStandsAloneAsATemplate) {
    const StreamedObject* report = form_->Child(GetParam().Report);
    ASSERT_NE(report, nullptr);
    std::set<std::string> inside, outside;
    CollectNames(*report, inside);
    // Begins with the names in the whole form and takes the report's own away, so that references
    // between parts of the report stay allowed. For rptReceipt, names such as Form1, Panel1 and
    // Button1 remain.
    CollectNames(*form_, outside);
    for (const std::string& name : inside)
        outside.erase(name);
    ExpectSelfContained(*report, outside);

    // The template form: the signature, the report's record and one end-of-list byte.
    QByteArray templ =
        "TPF0" + binary_->mid(report->Begin, report->End - report->Begin) + QByteArray(1, '\0');
    // The walker rejects bytes after the record, so the end-of-list byte is cut off for it;
    // ObjectBinaryToText below gets the template whole.
    StreamedObject alone = WalkStream(templ.chopped(1));
    EXPECT_EQ(alone.Name, GetParam().Report);
    // A slice with wrong offsets would not read back to the same name and properties. For the
    // children a count is enough, as HoldsTheReceiptLayout checks their content.
    EXPECT_EQ(alone.Props, report->Props);
    EXPECT_EQ(alone.Children.size(), report->Children.size());
    TBytesStream in(templ);
    TMemoryStream text;
    ObjectBinaryToText(in, text);
    EXPECT_TRUE(text.Bytes().startsWith("object " + QByteArray(GetParam().Report) + ": TppReport"));
}

// The report name becomes the last part of the case name, so googletest needs it to be unique
// within kReports and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(BothReports, StoredReport, ::testing::ValuesIn(kReports),
                         [](const auto& info) { return std::string(info.param.Report); });

TEST(StoredForms, UnknownNameIsReported) {
    for (const QString& name : {QStringLiteral("TFORM9"), QString()}) {
        try {
            // FAIL records the failure and returns from the test, so the handler below does not
            // see it. An exception of another type escapes and is reported by googletest.
            StoredFormText(name);
            FAIL() << "no error for " << name.toStdString();
        } catch (const EResNotFound& e) {
            EXPECT_EQ(e.Message(), QStringLiteral("Resource %1 not found").arg(name));
        }
    }
}

} // namespace
