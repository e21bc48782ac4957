// Layout files that hold a number its value does not take, or a name that is no value of its
// kind, opened as a user opens them. The designer's File > Open stops at the value with the
// "Error Reading Template" dialog, which names the object, the value, why, and the line it
// stands on; Cancel keeps the layout in memory as it was, byte for byte, which previews and
// saves as before. Ignore (from the main window's Open) drops the value and nothing of it
// reaches the layout or the saved file.

#include "app_fixtures.h"
#include "designer/core/designerwindow.h"
#include "platform/core/classes.h"
#include "platform/ui/tabs.h"
#include "report/model/report/report.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <vector>

namespace layout_ranges_test {

// One value of an object in the text form of a layout, replaced, or written after the object's
// first line when the object does not hold it.
struct Stored {
    const char* Object;
    const char* Property;
    const char* Value;
};

// A bar code placed in the receipt's header band, for the values only a bar code holds.
const char* const kBarCode = "      object ppBarCodeR: TppBarCode\r\n"
                             "        UserName = 'BarCodeR'\r\n"
                             "        mmHeight = 12700\r\n"
                             "        mmLeft = 120000\r\n"
                             "        mmTop = 10000\r\n"
                             "        mmWidth = 50000\r\n"
                             "        BandType = 0\r\n"
                             "      end\r\n";

struct Damaged {
    const char* Name;
    std::vector<Stored> Values;
    // Where the error stands and why: the start of the dialog's text.
    const char* Refusal;
    bool WithBarCode = false;
    // The published value whose declared range the case asks for, when another part of the
    // program declares it: the case waits until it does.
    const char* WaitsOnClass = nullptr;
    const char* WaitsOnProperty = nullptr;
};

void PrintTo(const Damaged& d, std::ostream* os) {
    *os << d.Name;
}

QString WithValue(QString text, const Stored& v) {
    const QString header = QStringLiteral("object %1:").arg(QLatin1String(v.Object));
    const qsizetype start = text.indexOf(header);
    if (start < 0) return {};
    const qsizetype lineStart = text.lastIndexOf(QLatin1Char('\n'), start) + 1;
    const QString indent = QString(start - lineStart + 2, QLatin1Char(' '));
    const qsizetype headerEnd = text.indexOf(QLatin1Char('\n'), start) + 1;
    // The object's own values end where its first child or its end starts.
    qsizetype own = text.indexOf(QStringLiteral("\n%1object ").arg(indent), headerEnd);
    const qsizetype end = text.indexOf(
        QStringLiteral("\n%1end").arg(QString(start - lineStart, QLatin1Char(' '))), headerEnd);
    if (own < 0 || (end >= 0 && end < own)) own = end;
    const QString key = QStringLiteral("\n%1%2 = ").arg(indent, QLatin1String(v.Property));
    const qsizetype at = text.indexOf(key, headerEnd - 1);
    if (at >= 0 && at < own) {
        const qsizetype from = at + key.size();
        const qsizetype to = text.indexOf(QLatin1Char('\r'), from);
        return text.replace(from, to - from, QLatin1String(v.Value));
    }
    return text.insert(headerEnd, indent + QLatin1String(v.Property) + QStringLiteral(" = ") +
                                      QLatin1String(v.Value) + QStringLiteral("\r\n"));
}

QString DamagedText(const QString& layout, const Damaged& d) {
    QString text = layout;
    if (d.WithBarCode) {
        // Last in the header band: before the end of the band that precedes the detail band.
        const qsizetype detail = text.indexOf(QStringLiteral("    object ppDetailBand17:"));
        const qsizetype bandEnd = text.lastIndexOf(QStringLiteral("    end\r\n"), detail);
        text.insert(bandEnd, QLatin1String(kBarCode));
    }
    for (const Stored& v : d.Values)
        text = WithValue(text, v);
    return text;
}

// A text without the file name Save writes into the template, which names the file.
QString WithoutFileName(QString text) {
    const qsizetype at = text.indexOf(QStringLiteral("Template.FileName = "));
    if (at >= 0) text.remove(at, text.indexOf(QLatin1Char('\n'), at) - at);
    return text;
}

bool Waits(const Damaged& d) {
    if (!d.WaitsOnClass) return false;
    const TClass cls = GetClass(QLatin1String(d.WaitsOnClass));
    const TPropInfo* prop = cls ? cls->FindProperty(QLatin1String(d.WaitsOnProperty)) : nullptr;
    return !prop || !prop->RangeFn;
}

// The dialog's text, then Cancel or Ignore pressed.
ModalDriver::Step ReadError(QString* message, const char* button) {
    return [message, button](QWidget* dialog) {
        auto* label = dialog->findChild<QLabel*>(QStringLiteral("lblMessage"));
        ASSERT_NE(label, nullptr) << "not the error dialog: "
                                  << dialog->windowTitle().toStdString();
        *message = label->text();
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Error Reading Template"));
        Press(dialog, button);
    };
}

class DamagedLayouts : public MainWindowTest, public ::testing::WithParamInterface<Damaged> {};

TEST_P(DamagedLayouts, AreRefusedWhereTheValueStandsAndTheLayoutIsKept) {
    const Damaged& d = GetParam();
    if (Waits(d))
        GTEST_SKIP() << "waits on the range of " << d.WaitsOnClass << "." << d.WaitsOnProperty;
    const QByteArray layout = LayoutBytes();
    const QString text = DamagedText(TemplateText(layout), d);
    ASSERT_FALSE(text.isEmpty());
    const QString file = QDir::current().filePath(QStringLiteral("Damaged.rtm"));
    WriteAll(file, text.toLatin1());

    QString refused, told;
    bool previewed = false;
    ModalDriver user(InDesigner(form, [&](TppDesignerWindow* window) {
        FromMenu(window, {"File", "Open"},
                 {ChooseFile(file), ReadError(&refused, "btnCancel"), Answer(mbOK, &told)});
        EXPECT_TRUE(LayoutBytes() == layout) << StreamDifferences(layout, LayoutBytes());
        window->ShowNextPage();
        QApplication::processEvents();
        previewed = window->PageControl()->ActivePage() == window->PreviewSheet();
        window->ShowNextPage();
        QApplication::processEvents();
    }));
    ClickOpen();
    ASSERT_TRUE(user.Done());
    EXPECT_TRUE(refused.startsWith(QLatin1String(d.Refusal))) << refused.toStdString();
    EXPECT_TRUE(refused.contains(QRegularExpression(QStringLiteral(" on line [0-9]+"))))
        << refused.toStdString();
    // The error box names the file too.
    EXPECT_TRUE(told.contains(QLatin1String(d.Refusal))) << told.toStdString();
    EXPECT_TRUE(previewed);

    ClickSave();
    EXPECT_EQ(WithoutFileName(SavedTemplateText()), WithoutFileName(TemplateText(layout)));
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, DamagedLayouts,
    ::testing::Values(
        Damaged{"BarCodeOfNegativeBarWidth",
                {{"ppBarCodeR", "mmBarWidth", "-5"}},
                "Error reading ppBarCodeR.mmBarWidth: ",
                true,
                "TppBarCode",
                "BarWidth"},
        Damaged{"BarCodeOfNegativeWideBarRatio",
                {{"ppBarCodeR", "mmWideBarRatio", "-1"}},
                "Error reading ppBarCodeR.mmWideBarRatio: ",
                true,
                "TppBarCode",
                "WideBarRatio"},
        Damaged{"MemoOfNegativeLeading",
                {{"ppMemoReceiptFrom", "mmLeading", "-99999"}},
                "Error reading ppMemoReceiptFrom.mmLeading: mmLeading must lie between 0 and "
                "3276700."},
        Damaged{"TwoColumnsOfNoWidth",
                {{"rptReceipt", "Columns", "2"}, {"rptReceipt", "mmColumnWidth", "0"}},
                "Error reading rptReceipt.",
                false,
                "TppReport",
                "ColumnWidth"},
        Damaged{"ColumnsBeyondAnyPage",
                {{"rptReceipt", "Columns", "2147483647"}},
                "Error reading rptReceipt.Columns: ",
                false,
                "TppReport",
                "Columns"},
        Damaged{"FontOfNoSize",
                {{"ppLabel207", "Font.Size", "0"}},
                "Error reading ppLabel207.Font.Size: Size must lie between 1 and 1638."},
        Damaged{"FontOfNegativeSize",
                {{"ppLabel207", "Font.Size", "-100"}},
                "Error reading ppLabel207.Font.Size: Size must lie between 1 and 1638."},
        Damaged{"FontOfTheLowestSize",
                {{"ppLabel207", "Font.Size", "-2147483647"}},
                "Error reading ppLabel207.Font.Size: Size must lie between 1 and 1638."},
        Damaged{"FontOf10000Points",
                {{"ppLabel207", "Font.Size", "10000"}},
                "Error reading ppLabel207.Font.Size: Size must lie between 1 and 1638."},
        Damaged{"BorderOfAWeightNoNumberHolds",
                {{"ppLabReceiptAgentAddress1", "Border.Weight", "1e4000"}},
                "Error reading ppLabReceiptAgentAddress1.Border.Weight: Weight must lie between 0 "
                "and 72."},
        Damaged{"BorderOfAHugeWeight",
                {{"ppLabReceiptAgentAddress1", "Border.Weight", "1e30"}},
                "Error reading ppLabReceiptAgentAddress1.Border.Weight: Weight must lie between 0 "
                "and 72."},
        Damaged{"LineOfAPenNoShapeHolds",
                {{"ppLine64", "Pen.Width", "100000"}},
                "Error reading ppLine64.Pen.Width: Width must lie between 0 and 96."},
        Damaged{"LineOfANegativeWeight",
                {{"ppLine64", "Weight", "-5"}},
                "Error reading ppLine64.Weight: Weight must lie between 0 and 72."},
        Damaged{"LabelAlignedNowhere",
                {{"ppLabel207", "Alignment", "taNowhere"}},
                "Error reading ppLabel207.Alignment: Invalid property value"},
        Damaged{"PaperTurnedSideways",
                {{"rptReceipt", "PrinterSetup.Orientation", "poSideways"}},
                "Error reading rptReceipt.PrinterSetup.Orientation: Invalid property value"}),
    [](const auto& info) { return std::string(info.param.Name); });

// The main window's Open on a file whose label holds a font size no font takes, a border
// weight no number holds and an alignment that is no alignment, each ignored in the dialog:
// the designer shows the layout read without them, and Save writes none of them back.
class IgnoredValues : public MainWindowTest {};

TEST_F(IgnoredValues, LeaveNothingOfThemInTheLayout) {
    const Damaged d{"Ignored",
                    {{"ppLabel207", "Font.Size", "0"},
                     {"ppLabel207", "Border.Weight", "1e4000"},
                     {"ppLabel207", "Alignment", "taNowhere"}},
                    ""};
    WriteAll(TemplateFile(), DamagedText(TemplateText(LayoutBytes()), d).toLatin1());
    QStringList refused(3);
    ModalDriver errors({ReadError(&refused[0], "btnIgnore"), ReadError(&refused[1], "btnIgnore"),
                        ReadError(&refused[2], "btnIgnore"),
                        InDesigner(form, [](TppDesignerWindow*) {})});
    ClickOpen();
    ASSERT_TRUE(errors.Done());
    // In the order the file holds them.
    EXPECT_TRUE(refused[0].startsWith(QLatin1String("Error reading ppLabel207.Alignment: ")));
    EXPECT_TRUE(refused[1].startsWith(QLatin1String("Error reading ppLabel207.Border.Weight: ")));
    EXPECT_TRUE(refused[2].startsWith(QLatin1String("Error reading ppLabel207.Font.Size: ")));
    TComponent* label = form->FindComponent(QStringLiteral("ppLabel207"));
    ASSERT_NE(label, nullptr);
    EXPECT_GE(PropText(label, QStringLiteral("Font.Size")).toInt(), 1);
    EXPECT_EQ(PropText(label, QStringLiteral("Border.Weight")), QStringLiteral("1"));

    ClickSave();
    const QString saved = SavedTemplateText();
    EXPECT_FALSE(saved.contains(QLatin1String("Font.Size = 0")));
    EXPECT_FALSE(saved.contains(QLatin1String("INF")));
    EXPECT_FALSE(saved.contains(QLatin1String("taNowhere")));
}

} // namespace layout_ranges_test
