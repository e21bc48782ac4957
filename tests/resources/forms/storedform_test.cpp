#include "stream_walk.h"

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

// What a row's "Other" column asks for besides the common values.
enum : unsigned {
    kFixedSize = 1, // AutoSize False
    kWordWrap = 2,
    kCentered = 4, // TextAlignment taCentered
};

// "Signed: " and a dotted line for the signature.
const std::string kSignedText = "Signed: " + std::string(94, '.');
const char* const kSigned = kSignedText.c_str();

// The receipt's 41 components in stream order, as the built-in layout holds them; the
// second name is the component's name in the unused copy of the layout.
struct ComponentRow {
    const char* Name;
    const char* CopyName;
    const char* ClassName;
    const char* UserName;
    const char* Caption;
    int Left, Top, Width, Height;
    int FontSize; // 0: no font (the line)
    bool Bold;
    unsigned Other;
};

const ComponentRow kComponents[] = {
    {"ppLabReceiptAgentName", "ppLabel1", "TppLabel", "LabPayrollAgentName",
     "ppLabReceiptAgentName", 1588, 242888, 51435, 4995, 12, true, 0},
    {"ppLabReceiptAgentAddress1", "ppLabel2", "TppLabel", "Label171", "ppLabReceiptAgentAddress1",
     1588, 248444, 189971, 4022, 10, false, kFixedSize},
    {"ppLabReceiptAgentPhone", "ppLabel3", "TppLabel", "LabReceiptAgentPhone",
     "ppLabReceiptAgentPhone", 1588, 252148, 189442, 4022, 10, false, kFixedSize},
    {"ppLabReceiptAgentEmail", "ppLabel4", "TppLabel", "LabReceiptAgentEmail",
     "ppLabReceiptAgentEmail", 1588, 256382, 188384, 4022, 10, false, kFixedSize},
    {"ppLabReceiptAccountType", "ppLabel5", "TppLabel", "LabReceiptAccountType",
     "Sales Trust Account Receipt Number", 1588, 150813, 74083, 5027, 12, true, 0},
    {"ppLabel186", "ppLabel6", "TppLabel", "LabelReceiptAccountType1", "Receipt Date", 106363,
     151077, 26988, 5292, 12, true, 0},
    {"ppLabReceiptNumber", "ppLabel7", "TppLabel", "ppLabReceiptNumber", "ppLabReceiptNumber", 1588,
     157427, 41275, 5027, 12, false, kWordWrap},
    {"ppLabel188", "ppLabel8", "TppLabel", "LabelReceiptAccountType2", "Received From", 1588,
     168275, 30427, 5292, 12, true, 0},
    {"ppLabel189", "ppLabel9", "TppLabel", "Label189", "Vendor", 106363, 170921, 17992, 5292, 12,
     true, 0},
    {"ppMemoReceiptFrom", "ppMemo1", "TppMemo", "MemoReceiptFrom", "MemoReceiptFrom", 1588, 173832,
     102659, 37571, 10, false, 0},
    {"ppLabel191", "ppLabel10", "TppLabel", "ppLabReceiptNumber1", kSigned, 1588, 222515, 140759,
     12965, 10, false, kWordWrap},
    {"ppLabel192", "ppLabel11", "TppLabel", "Label192", "Duplicate", 0, 143404, 196057, 5292, 12,
     true, kFixedSize | kCentered},
    {"ppLabReceiptVendor", "ppLabel12", "TppLabel", "ppLabReceiptAgentABN1", "ppLabReceiptVendor",
     106363, 176477, 90752, 12435, 10, false, kFixedSize | kWordWrap},
    {"ppLabel184", "ppLabel13", "TppLabel", "Label184", "Amount :", 106363, 213255, 19579, 5821, 12,
     true, 0},
    {"rptPurchaserlabel", "ppLabel14", "TppLabel", "rptPurchaserlabel", "Purchaser", 106363, 191559,
     29104, 5292, 12, true, 0},
    {"ppLabReceiptPurchaser", "ppLabel15", "TppLabel", "LabReceiptPurchaser", "ppLabReceiptVendor",
     106363, 197115, 90752, 12435, 10, false, kFixedSize | kWordWrap},
    {"ppLabReceiptAmount", "ppLabel16", "TppLabel", "ppLabReceiptAgentABN2", "$0,000.00", 106363,
     220398, 16669, 4763, 10, true, kWordWrap},
    {"ppLine64", "ppLine1", "TppLine", "Line64", "", 265, 141552, 202407, 1588, 0, false, 0},
    {"ppLabTransactionDate", "ppLabel17", "TppLabel", "ppLabTransactionDate",
     "ppLabTransactionDate", 106363, 157692, 53975, 4763, 12, false, kWordWrap},
    {"ppLabel262", "ppLabel18", "TppLabel", "Label262", "Printed By: ", 1588, 213519, 19579, 4233,
     10, true, 0},
    {"ppLabReceiptPrinter", "ppLabel19", "TppLabel", "ppLabReceiptPrinter", "ppLabReceiptVendor",
     22490, 213519, 73290, 3969, 10, false, kFixedSize},
    {"ppLabReceiptAgentNameC", "ppLabel20", "TppLabel", "LabPayrollAgentName1",
     "ppLabReceiptAgentName", 1588, 108215, 51435, 4995, 12, true, 0},
    {"ppLabReceiptAgentAddress1C", "ppLabel21", "TppLabel", "LabReceiptAgentAddress1C",
     "ppLabReceiptAgentAddress1", 1588, 113771, 189971, 4022, 10, false, kFixedSize},
    {"ppLabReceiptAgentPhoneC", "ppLabel22", "TppLabel", "LabReceiptAgentPhone2",
     "ppLabReceiptAgentPhone", 1588, 117475, 189971, 4022, 10, false, kFixedSize},
    {"ppLabReceiptAgentEmailC", "ppLabel23", "TppLabel", "LabReceiptAgentEmail1",
     "ppLabReceiptAgentEmail", 1588, 121709, 188913, 4022, 10, false, kFixedSize},
    {"ppLabel196", "ppLabel24", "TppLabel", "LabReceiptAccountType1",
     "Sales Trust Account Receipt Number", 1588, 16140, 74083, 5027, 12, true, 0},
    {"ppLabel198", "ppLabel25", "TppLabel", "Label198", "Receipt Date", 106363, 16404, 26988, 5292,
     12, true, 0},
    {"ppLabReceiptNumberC", "ppLabel26", "TppLabel", "ppLabReceiptNumber2", "ppLabReceiptNumberC",
     1588, 22754, 44408, 4868, 12, false, kWordWrap},
    {"ppLabel206", "ppLabel27", "TppLabel", "Label206", "Received From", 1588, 34396, 30427, 5292,
     12, true, 0},
    {"ppLabel207", "ppLabel28", "TppLabel", "Label207", "Vendor", 106363, 36248, 17992, 5292, 12,
     true, 0},
    {"ppMemoReceiptFromC", "ppMemo2", "TppMemo", "MemoReceiptFrom1", "MemoReceiptFrom1", 1588,
     39952, 102394, 36513, 10, false, 0},
    {"ppLabel208", "ppLabel29", "TppLabel", "Label208", kSigned, 1588, 87842, 140759, 12965, 10,
     false, kWordWrap},
    {"ppLabel210", "ppLabel30", "TppLabel", "Label210", "Original", 2381, 8731, 196057, 5292, 12,
     true, kFixedSize | kCentered},
    {"ppLabReceiptVendorC", "ppLabel31", "TppLabel", "LabReceiptVendorC", "ppLabReceiptVendor",
     106363, 41803, 90752, 12436, 10, false, kFixedSize | kWordWrap},
    {"ppLabel212", "ppLabel32", "TppLabel", "Label212", "Amount :", 106363, 78581, 19579, 5821, 12,
     true, 0},
    {"ppLabel213", "ppLabel33", "TppLabel", "rptPurchaserlabel1", "Purchaser", 106363, 56886, 29104,
     5292, 12, true, 0},
    {"ppLabReceiptPurchaserC", "ppLabel34", "TppLabel", "LabReceiptPurchaser1",
     "ppLabReceiptVendor", 106363, 62442, 90752, 12435, 10, false, kFixedSize | kWordWrap},
    {"ppLabReceiptAmountC", "ppLabel35", "TppLabel", "LabReceiptAmountC", "$0,000.00", 106363,
     85725, 16670, 4763, 10, true, kWordWrap},
    {"ppLabTransactionDateC", "ppLabel36", "TppLabel", "ppLabTransactionDate1",
     "ppLabTransactionDate", 106363, 23019, 53975, 4763, 12, false, kWordWrap},
    {"ppLabel264", "ppLabel37", "TppLabel", "Label264", "Printed By: ", 1588, 78846, 19579, 4233,
     10, true, 0},
    {"ppLabReceiptPrinterC", "ppLabel38", "TppLabel", "ppLabReceiptPrinter1", "ppLabReceiptVendor",
     23283, 78846, 73290, 3969, 10, false, kFixedSize},
};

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

struct ReportNames {
    const char* Report;
    const char* Header;
    const char* Detail;
    const char* Parameters;
    int Left, Top;
    bool Copy; // the component names of the unused copy
};

void PrintTo(const ReportNames& names, std::ostream* os) {
    *os << names.Report;
}

const ReportNames kReports[] = {
    {"rptReceipt", "ppHeaderBand14", "ppDetailBand17", "ppParameterList10", 295, 72, false},
    {"ppReportOriginal", "ppHeaderBand1", "ppDetailBand1", "ppParameterList1", 279, 112, true},
};

class StoredForm : public ::testing::Test {
protected:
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
    written.replace("\r\n", "\n");
    QList<QByteArray> a = text.split('\n'), b = written.split('\n');
    for (qsizetype i = 0; i < std::min(a.size(), b.size()); ++i)
        ASSERT_EQ(a[i].toStdString(), b[i].toStdString()) << "line " << i + 1;
    EXPECT_EQ(a.size(), b.size());
}

TEST_F(StoredForm, WindowHoldsItsControlsAndPartsInStreamOrder) {
    const StreamedObject& form = *form_;
    EXPECT_EQ(form.ClassName, "TForm1");
    EXPECT_EQ(form.Name, "Form1");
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
    for (const auto& [path, value] : object.Props) {
        EXPECT_NE(path.rfind("On", 0), 0u) << object.Name << "." << path;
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
    CollectNames(*form_, outside);
    for (const std::string& name : inside)
        outside.erase(name);
    ExpectSelfContained(*report, outside);

    // The template form: the signature, the report's record and one end-of-list byte.
    QByteArray templ =
        "TPF0" + binary_->mid(report->Begin, report->End - report->Begin) + QByteArray(1, '\0');
    StreamedObject alone = WalkStream(templ.chopped(1));
    EXPECT_EQ(alone.Name, GetParam().Report);
    EXPECT_EQ(alone.Props, report->Props);
    EXPECT_EQ(alone.Children.size(), report->Children.size());
    TBytesStream in(templ);
    TMemoryStream text;
    ObjectBinaryToText(in, text);
    EXPECT_TRUE(text.Bytes().startsWith("object " + QByteArray(GetParam().Report) + ": TppReport"));
}

INSTANTIATE_TEST_SUITE_P(BothReports, StoredReport, ::testing::ValuesIn(kReports),
                         [](const auto& info) { return std::string(info.param.Report); });

TEST(StoredForms, UnknownNameIsReported) {
    for (const QString& name : {QStringLiteral("TFORM9"), QString()}) {
        try {
            StoredFormText(name);
            FAIL() << "no error for " << name.toStdString();
        } catch (const EResNotFound& e) {
            EXPECT_EQ(e.Message(), QStringLiteral("Resource %1 not found").arg(name));
        }
    }
}

} // namespace
