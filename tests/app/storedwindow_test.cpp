// The main window read from its stored form into real objects: the window, its buttons,
// the designer and both copies of the receipt layout with every stored value.

#include "app_fixtures.h"
#include "designer/core/designer.h"
#include "platform/ui/buttons.h"
#include "platform/ui/extctrls.h"
#include "report/components/text/memo.h"
#include "report/foundation/pagedef.h"
#include "report/foundation/parameters.h"
#include "report/foundation/printersetup.h"
#include "report/model/bands/band.h"
#include "report/model/components/component.h"
#include "report/model/report/report.h"
#include "report/model/template/customtemplate.h"
#include "tests/support/receipt_layout.h"

#include <QFile>
#include <gtest/gtest.h>
#include <map>

namespace {

using Values = std::map<QString, QString>;

// Reads each path back as text through PropText and compares it with the stored spelling, so
// numbers, sets and enumerations are all written as strings in the tables below. The checks are
// EXPECT, so one wrong value doesn't hide the others, and the path is printed because the two
// texts alone wouldn't say which property differs.
void ExpectValues(TObject* object, const Values& expected) {
    for (const auto& [path, value] : expected)
        EXPECT_EQ(PropText(object, path), value) << path.toStdString();
}

// Builds the expected values in layers: the border that every row shares, then either the pen of a
// line or the text properties, and last what separates a memo from the other text components. A
// row that is neither line nor memo, with kWordWrap as its only flag, gives taLeftJustified,
// AutoSize True and WordWrap True.
Values ExpectedComponent(const ComponentRow& row) {
    Values v{
        {"UserName", row.UserName},  {"Border.BorderPositions", "[]"}, {"Border.Color", "0"},
        {"Border.Style", "psSolid"}, {"Border.Visible", "False"},      {"Border.Weight", "1"},
    };
    // A line returns before the text properties are added. ExpectValues checks every key in the
    // map, so a Caption or Font entry left in here would be demanded of a line too.
    if (QLatin1String(row.ClassName) == QLatin1String("TppLine")) {
        v["Pen.Style"] = "psDashDotDot";
        v["Weight"] = "0.75";
        return v;
    }
    // fromStdString decodes the caption as UTF-8, so captions outside ASCII have to be kept in
    // that encoding in the table.
    v["Caption"] = QString::fromStdString(row.Caption);
    v["Font.Name"] = "Arial";
    v["Font.Size"] = QString::number(row.FontSize);
    v["Font.Style"] = row.Bold ? "[fsBold]" : "[]";
    v["Font.Color"] = "0";
    v["Font.Charset"] = "1";
    v["Transparent"] = "True";
    // Other is a set of bits, each tested by itself, so one row can be centered, fixed in size and
    // wrapped at once.
    v["TextAlignment"] = (row.Other & kCentered) ? "taCentered" : "taLeftJustified";
    // For a memo only CharWrap is expected here; kFixedSize and kWordWrap on a memo's row have no
    // effect on the result.
    if (QLatin1String(row.ClassName) == QLatin1String("TppMemo")) {
        v["CharWrap"] = "False";
    } else {
        v["AutoSize"] = (row.Other & kFixedSize) ? "False" : "True";
        v["WordWrap"] = (row.Other & kWordWrap) ? "True" : "False";
    }
    return v;
}

class StoredWindow : public MainWindowTest {};

TEST_F(StoredWindow, HoldsItsButtonsAndPartsAsStored) {
    EXPECT_EQ(form->Name(), "Form1");
    ExpectValues(form, {{"Left", "192"},
                        {"Top", "465"},
                        {"Width", "429"},
                        {"Height", "317"},
                        {"Caption", "Trust Account Receipt Layout"},
                        {"Color", QString::number(clBtnFace)},
                        {"Font.Name", "MS Sans Serif"},
                        {"Font.Height", "-11"},
                        {"PixelsPerInch", "96"},
                        {"OnCreate", "FormCreate"}});
    // The C++ literal doubles the backslash: the path compared is a dot, one backslash and the
    // file name.
    EXPECT_EQ(form->TemplatePath(), ".\\Vantorin.rtm");

    // Width is left out of this table because the alignment sets it; it is compared with the live
    // client width instead.
    ExpectValues(form->Panel1(), {{"Align", "alTop"}, {"Height", "49"}, {"TabOrder", "0"}});
    EXPECT_EQ(form->Panel1()->Width(), form->ClientWidth()); // aligned along the top
    EXPECT_EQ(form->Button1()->Parent(), form->Panel1());
    EXPECT_EQ(form->Button2()->ParentForm(), form);
    struct ButtonCase {
        TButton* Button;
        Values Expected;
    };
    const ButtonCase buttons[] = {
        {form->Button1(),
         {{"Caption", "Open"},
          {"Left", "16"},
          {"Top", "16"},
          {"Width", "75"},
          {"Height", "25"},
          {"TabOrder", "0"},
          {"OnClick", "Button1Click"}}},
        {form->Button2(),
         {{"Caption", "Save"},
          {"Left", "104"},
          {"Top", "16"},
          {"Width", "75"},
          {"Height", "25"},
          {"TabOrder", "1"},
          {"OnClick", "Button2Click"}}},
    };
    for (const ButtonCase& c : buttons) {
        // Both buttons are checked under the same paths, such as Left and Caption, so the trace is
        // what tells which button a failure belongs to.
        SCOPED_TRACE(c.Button->Name().toStdString());
        ExpectValues(c.Button, c.Expected);
        // The handler is bound to this window.
        EXPECT_EQ(c.Button->OnClick.Method().Data, form);
    }

    TppDesigner* designer = form->ppDesigner1();
    // Compares pointers, not names: the stored reference must have been resolved to the very
    // report object this window holds.
    EXPECT_EQ(designer->Report(), form->rptReceipt());
    ExpectValues(designer, {{"Caption", "Tessaly"},
                            {"Position", "poScreenCenter"},
                            {"IniStorageType", "IniFile"},
                            {"IniStorageName", "($WINSYS)\\Quorvex.ini"},
                            {"WindowLeft", "100"},
                            {"WindowTop", "50"},
                            {"WindowWidth", "600"},
                            {"WindowHeight", "400"},
                            {"DataSettings.SessionType", "BDESession"},
                            {"DataSettings.DatabaseType", "dtParadox"},
                            {"DataSettings.SQLType", "sqBDELocal"}});
    // Made without its window: the designer opens only with Open.
    EXPECT_EQ(designer->Window(), nullptr);
}

// Runs once for each row of kReports. The row supplies the names that differ between the copies,
// while the expected values are shared by both.
class StoredReceipt : public MainWindowTest, public ::testing::WithParamInterface<ReportNames> {};

TEST_P(StoredReceipt, HoldsEveryValueOfTheReceiptLayout) {
    const ReportNames& names = GetParam();
    // Found by name so that one body serves both copies. dynamic_cast of a null pointer is null
    // again, so a missing component and one of another class both stop at the assertion.
    auto* report = dynamic_cast<TppReport*>(form->FindComponent(names.Report));
    ASSERT_NE(report, nullptr);
    ExpectValues(report, {{"PrinterSetup.PrinterName", "Default"},
                          {"PrinterSetup.BinName", "Default"},
                          {"PrinterSetup.DocumentName", "Report"},
                          {"PassSetting", "psTwoPass"},
                          {"AutoStop", "False"},
                          {"NoDataBehaviors", "[ndMessageOnPage,ndBlankReport]"},
                          {"DeviceType", "Screen"},
                          {"AllowPrintToFile", "True"},
                          {"PreviewFormSettings.WindowState", "wsMaximized"},
                          {"OutlineSettings.CreateNode", "True"},
                          {"OutlineSettings.CreatePageNodes", "True"},
                          {"OutlineSettings.Enabled", "True"},
                          {"OutlineSettings.Visible", "True"},
                          {"TextSearchSettings.Enabled", "True"},
                          {"TextSearchSettings.DefaultString", "<FindText>"},
                          {"Template.FileName", "C:\\Receipts\\Layouts\\rptReceipt01.rtm"},
                          {"Template.SaveTo", "stFile"},
                          {"Template.Format", "ftBinary"},
                          {"Template.Offset", "0"},
                          {"SaveAsTemplate", "False"}});
    // Paper 9 is A4 by the printer's own name for it ("A4", "A4 210 x 297 mm", ...).
    TppPrinterSetup* setup = report->PrinterSetup();
    EXPECT_TRUE(setup->PaperName().startsWith(QLatin1String("A4")))
        << setup->PaperName().toStdString();
    TppPageDef* page = setup->PageDef();
    // Lengths are whole thousandths of a millimeter: 210079 is 210.079 mm, and each margin of 6350
    // is 6.35 mm.
    EXPECT_EQ(page->mmWidth(), 210079);
    EXPECT_EQ(page->mmHeight(), 297127);
    for (int margin :
         {page->mmMarginLeft(), page->mmMarginTop(), page->mmMarginRight(), page->mmMarginBottom()})
        EXPECT_EQ(margin, 6350);
    EXPECT_EQ(report->mmColumnWidth(), 0);
    EXPECT_EQ(report->DataPipeline(), nullptr);
    // Reading the stored form must not count as an edit, although it sets all these properties.
    EXPECT_FALSE(report->Modified());

    // Header band, detail band, parameter list: the report's children in stream order.
    ASSERT_EQ(report->BandCount(), 2);
    // Bands are fetched by index, which the asserted count of two makes valid; their order is part
    // of what is tested.
    TppBand* header = report->Bands(0);
    TppBand* detail = report->Bands(1);
    EXPECT_EQ(header->Name(), names.Header);
    EXPECT_EQ(header->ClassName(), "TppHeaderBand");
    EXPECT_EQ(header->mmHeight(), 266171);
    EXPECT_EQ(header->mmBottomOffset(), 0);
    EXPECT_EQ(header->mmPrintPosition(), 0);
    EXPECT_EQ(detail->Name(), names.Detail);
    EXPECT_EQ(detail->ClassName(), "TppDetailBand");
    ExpectValues(detail, {{"PrintHeight", "phDynamic"}});
    EXPECT_EQ(detail->mmHeight(), 0);
    EXPECT_EQ(detail->GetObjectCount(), 0);
    ASSERT_NE(report->Parameters(), nullptr);
    EXPECT_EQ(report->Parameters()->Name(), names.Parameters);
    EXPECT_EQ(report->Parameters()->Count(), 0);

    // Has to be an ASSERT: the loop uses one index for both the band's objects and kComponents, so
    // a band with more objects than the table has rows would read past its end. The cast avoids
    // comparing signed with unsigned.
    ASSERT_EQ(header->GetObjectCount(), static_cast<int>(std::size(kComponents)));
    for (int i = 0; i < header->GetObjectCount(); ++i) {
        const ComponentRow& row = kComponents[i];
        TppComponent* component = header->GetObjects(i);
        SCOPED_TRACE(row.Name);
        // The two copies differ here only in the component's name; class, place, size and
        // properties come from the same row for both.
        EXPECT_EQ(component->Name(), names.Copy ? row.CopyName : row.Name);
        EXPECT_EQ(component->ClassName(), row.ClassName);
        EXPECT_EQ(component->Band(), header);
        // Lengths are stored beside the published values.
        EXPECT_EQ(component->mmLeft(), row.Left);
        EXPECT_EQ(component->mmTop(), row.Top);
        EXPECT_EQ(component->mmWidth(), row.Width);
        EXPECT_EQ(component->mmHeight(), row.Height);
        // The cast is null for anything but a memo, so these four offsets are checked on memo rows
        // alone.
        if (auto* memo = dynamic_cast<TppMemo*>(component)) {
            EXPECT_EQ(memo->mmBottomOffset(), 0);
            EXPECT_EQ(memo->mmOverFlowOffset(), 0);
            EXPECT_EQ(memo->mmStopPosition(), 0);
            EXPECT_EQ(memo->mmLeading(), 0);
        }
        ExpectValues(component, ExpectedComponent(row));
    }
}

// The report's name becomes the suffix of the test's name, so it must be unique among the rows and
// hold only characters GoogleTest accepts there: letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(BothReports, StoredReceipt, ::testing::ValuesIn(kReports),
                         [](const auto& info) { return std::string(info.param.Report); });

} // namespace
