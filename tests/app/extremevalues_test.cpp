// Layouts holding values no page can: read from "Vantorin.rtm" as the main window's Open
// reads it, each is shown in the designer, previewed (or refused with the report's own
// error where no page holds a band) and saved within a time limit; lengths are kept within
// the longest paper side. (Numbers a value declares it does not take are refused when read:
// layoutranges_test.cpp.)

#include "app_fixtures.h"
#include "designer/core/controls/bandcontrol.h"
#include "designer/core/controls/designcontrolmanager.h"
#include "designer/core/designerwindow.h"
#include "platform/ui/tabs.h"
#include "report/model/bands/band.h"
#include "report/model/report/report.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QStringList>
#include <QTest>
#include <algorithm>
#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <vector>

namespace extreme_values_test {

struct Extreme {
    const char* Name;
    const char* Object;
    const char* Property;
    const char* Stored;
    const char* Saved; // as Save writes it back
    // The start of the error the preview gives for a page nothing can print; none when the
    // preview shows the page.
    const char* Refusal = nullptr;
};

void PrintTo(const Extreme& e, std::ostream* os) {
    *os << e.Name;
}

// The value of "Property = value" of the object in a layout's text form: its start and end.
std::pair<qsizetype, qsizetype> ValueAt(const QString& text, const char* object,
                                        const char* property) {
    const qsizetype start = text.indexOf(QStringLiteral("object %1:").arg(QLatin1String(object)));
    if (start < 0) return {-1, -1};
    const QString key = QStringLiteral("  %1 = ").arg(QLatin1String(property));
    const qsizetype at = text.indexOf(key, start);
    if (at < 0) return {-1, -1};
    return {at + key.size(), text.indexOf(QLatin1Char('\n'), at)};
}

class ExtremeValues : public MainWindowTest, public ::testing::WithParamInterface<Extreme> {
protected:
    static std::pair<qsizetype, qsizetype> Line(const QString& text, const Extreme& e) {
        return ValueAt(text, e.Object, e.Property);
    }
};

TEST_P(ExtremeValues, AreShownPreviewedAndSavedWithinBounds) {
    const Extreme& e = GetParam();
    QString text = TemplateText(LayoutBytes());
    const auto [from, to] = Line(text, e);
    ASSERT_GE(from, 0) << e.Object << "." << e.Property;
    text.replace(from, to - from, QLatin1String(e.Stored));
    // The text form of the component stream, as a template file may hold it.
    WriteAll(TemplateFile(), text.toLatin1());

    QElapsedTimer clock;
    clock.start();
    bool previewed = false;
    QString refusal;
    ModalDriver user(InDesigner(form, [&](TppDesignerWindow* window) {
        QApplication::processEvents();
        ModalDriver box(QStringLiteral("Error"), {Answer(mbOK, &refusal)});
        window->ShowNextPage();
        QApplication::processEvents();
        previewed = window->PageControl()->ActivePage() == window->PreviewSheet();
        if (previewed) window->ShowNextPage();
        QApplication::processEvents();
    }));
    ClickOpen();
    EXPECT_TRUE(user.Done());
    if (e.Refusal) {
        EXPECT_FALSE(previewed);
        EXPECT_TRUE(refusal.startsWith(QLatin1String(e.Refusal))) << refusal.toStdString();
    } else {
        EXPECT_TRUE(previewed) << "the preview failed: " << refusal.toStdString();
    }
    ClickSave();
    EXPECT_LT(clock.elapsed(), 10000) << "ms to open, preview and save";

    const QString saved = SavedTemplateText();
    const auto [savedFrom, savedTo] = Line(saved, e);
    ASSERT_GE(savedFrom, 0);
    EXPECT_EQ(saved.mid(savedFrom, savedTo - savedFrom).trimmed(), QLatin1String(e.Saved));
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, ExtremeValues,
    ::testing::Values(
        Extreme{"BandHigherThanAnyPaper", "ppHeaderBand14", "mmHeight", "2147483647", "3276700",
                "Cannot generate report."},
        Extreme{"BandOfNegativeHeight", "ppHeaderBand14", "mmHeight", "-2147483647", "0"},
        Extreme{"LabelWiderThanAnyPaper", "ppLabReceiptAgentAddress1", "mmWidth", "2147483647",
                "3276700"},
        Extreme{"LabelHigherThanAnyPaper", "ppLabReceiptAgentAddress1", "mmHeight", "2147483647",
                "3276700"},
        Extreme{"LabelFarLeftOfItsBand", "ppLabReceiptAgentAddress1", "mmLeft", "-2147483647", "0"},
        Extreme{"PaperWiderThanAnyPrinterTakes", "rptReceipt", "PrinterSetup.mmPaperWidth",
                "2147483647", "3276700"},
        Extreme{"PaperHigherThanAnyPrinterTakes", "rptReceipt", "PrinterSetup.mmPaperHeight",
                "2147483647", "3276700"},
        Extreme{"TopMarginBelowThePage", "rptReceipt", "PrinterSetup.mmMarginTop", "2147483647",
                "3276700", "Cannot generate report."}),
    [](const auto& info) { return std::string(info.param.Name); });

// Layouts holding numbers their page has no room for, or that their setters do not keep,
// opened, closed and saved untouched: the saved layout is the file, place by place, except
// where a number is read as its setter keeps it. No component moves.
struct StoredValue {
    const char* Object;
    const char* Property;
    const char* Stored;
    const char* Saved;
};

struct OutOfRange {
    const char* Name;
    std::vector<StoredValue> Values;
};

void PrintTo(const OutOfRange& o, std::ostream* os) {
    *os << o.Name;
}

class OutOfRangeLayouts : public MainWindowTest, public ::testing::WithParamInterface<OutOfRange> {
protected:
    // Each line of second that differs from first's, as "object: line -> line".
    static QStringList Differences(const QString& first, const QString& second) {
        const QStringList a = first.split(QLatin1Char('\n'));
        const QStringList b = second.split(QLatin1Char('\n'));
        QStringList out;
        QString object;
        for (qsizetype i = 0; i < std::max(a.size(), b.size()); ++i) {
            const QString x = a.value(i).trimmed();
            const QString y = b.value(i).trimmed();
            if (x.startsWith(QLatin1String("object "))) object = x;
            if (x != y) out << object + QStringLiteral(": ") + x + QStringLiteral(" -> ") + y;
        }
        return out;
    }
};

TEST_P(OutOfRangeLayouts, KeepEveryPlaceWhenOpenedAndSaved) {
    QString text = TemplateText(LayoutBytes());
    QStringList expected;
    for (const StoredValue& v : GetParam().Values) {
        const auto [from, to] = ValueAt(text, v.Object, v.Property);
        ASSERT_GE(from, 0) << v.Object << "." << v.Property;
        text.replace(from, to - from, QLatin1String(v.Stored));
        if (QLatin1String(v.Stored) == QLatin1String(v.Saved)) continue;
        const QString objectLine =
            text.mid(text.indexOf(QStringLiteral("object %1:").arg(QLatin1String(v.Object))))
                .section(QLatin1Char('\n'), 0, 0)
                .trimmed();
        const QString line = QStringLiteral("%1 = ").arg(QLatin1String(v.Property));
        expected << objectLine + QStringLiteral(": ") + line + QLatin1String(v.Stored) +
                        QStringLiteral(" -> ") + line + QLatin1String(v.Saved);
    }
    WriteAll(TemplateFile(), text.toLatin1());

    ModalDriver user(InDesigner(form, [](TppDesignerWindow*) { QApplication::processEvents(); }));
    ClickOpen();
    EXPECT_TRUE(user.Done());
    ClickSave();

    // Save names the file it wrote in the template.
    QStringList differences = Differences(text, SavedTemplateText());
    differences.removeIf([](const QString& line) {
        return line.startsWith(QLatin1String("object rptReceipt: TppReport: Template.FileName = "));
    });
    EXPECT_EQ(differences, expected);
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, OutOfRangeLayouts,
    ::testing::Values(
        OutOfRange{"BandOfNegativeHeight", {{"ppHeaderBand14", "mmHeight", "-50000", "0"}}},
        OutOfRange{"MarginsWiderThanThePaper",
                   {{"rptReceipt", "PrinterSetup.mmMarginLeft", "150000", "150000"},
                    {"rptReceipt", "PrinterSetup.mmMarginRight", "150000", "150000"}}},
        OutOfRange{"PaperOfNoWidth", {{"rptReceipt", "PrinterSetup.mmPaperWidth", "0", "0"}}},
        OutOfRange{"TopMarginAboveThePage",
                   {{"rptReceipt", "PrinterSetup.mmMarginTop", "-2147483648", "0"}}},
        OutOfRange{"LabelFarRightOfThePage",
                   {{"ppLabReceiptAgentAddress1", "mmLeft", "2147483647", "3276700"}}},
        OutOfRange{"LabelAboveItsBand", {{"ppLabReceiptAgentAddress1", "mmTop", "-2000", "0"}}},
        OutOfRange{"LabelBelowItsBand",
                   {{"ppLabReceiptAgentAddress1", "mmTop", "3000000", "3000000"}}}),
    [](const auto& info) { return std::string(info.param.Name); });

// A width below 0 typed in the Position dialog of a label on the receipt: said with the
// range taken, and the label keeps its box on the workspace and in the saved layout.
class TypedPosition : public MainWindowTest {};

TEST_F(TypedPosition, WidthBelowZeroIsRefusedWithTheRange) {
    const QString before = TemplateText(LayoutBytes());
    QString warning, widthBefore, widthAfter;
    ModalDriver user(InDesigner(form, [&](TppDesignerWindow* window) {
        TComponent* label = form->FindComponent(QStringLiteral("ppLabel206"));
        ASSERT_NE(label, nullptr);
        widthBefore = PropText(label, QStringLiteral("Width"));
        FromPopup(window, label, "Position...", {[&](QWidget* dialog) {
                      dialog->activateWindow();
                      ASSERT_TRUE(QTest::qWaitForWindowActive(dialog));
                      auto* width = dialog->findChild<QLineEdit*>(QStringLiteral("edtWidth"));
                      ASSERT_NE(width, nullptr);
                      // The warning comes while this step runs: a driver of its own answers.
                      ModalDriver box(IsMessageBox, {Answer(mbOK, &warning)});
                      width->setFocus(Qt::MouseFocusReason);
                      width->selectAll();
                      QTest::keyClicks(width, QStringLiteral("-5"));
                      QTest::keyClick(width, Qt::Key_Return);
                      EXPECT_TRUE(box.Done());
                      EXPECT_TRUE(dialog->isVisible()) << "closed on the value refused";
                      QTest::keyClick(width, Qt::Key_Escape);
                  }});
        widthAfter = PropText(label, QStringLiteral("Width"));
    }));
    ClickOpen();
    ASSERT_TRUE(user.Done());
    EXPECT_TRUE(warning.startsWith(QLatin1String("Width must lie between 0 and ")))
        << warning.toStdString();
    EXPECT_EQ(widthAfter, widthBefore);
    ClickSave();
    // The label's lines in the saved layout are those it had.
    const auto section = [](const QString& text) {
        const qsizetype at = text.indexOf(QLatin1String("object ppLabel206:"));
        return text.mid(at, text.indexOf(QLatin1String("\n    end"), at) - at);
    };
    const QString label = section(before);
    ASSERT_TRUE(label.contains(QLatin1String("mmWidth = "))) << label.toStdString();
    EXPECT_EQ(section(SavedTemplateText()), label);
}

// A height no page holds typed in a band's Position dialog: said with the range taken, the
// height before shown again and the dialog still open; the band and the saved layout keep it.
TEST_F(TypedPosition, BandHeightNoPageHoldsIsRefusedAndTheHeightBeforeShown) {
    const QString before = TemplateText(LayoutBytes());
    QString warning, shownBefore, shownAfter, heightBefore, heightAfter;
    bool stayed = false;
    ModalDriver user(InDesigner(form, [&](TppDesignerWindow* window) {
        TComponent* band = form->FindComponent(QStringLiteral("ppHeaderBand14"));
        ASSERT_NE(band, nullptr);
        heightBefore = PropText(band, QStringLiteral("mmHeight"));
        TppBandControl* strip =
            window->ControlManager()->FindBandControl(dynamic_cast<TppBand*>(band));
        ASSERT_NE(strip, nullptr);
        const QPoint at(strip->Left() + strip->Width() / 2, strip->Top() + strip->Height() / 2);
        FromPopupMenu(window, at, "Position...", "Position", {[&](QWidget* dialog) {
                          dialog->activateWindow();
                          ASSERT_TRUE(QTest::qWaitForWindowActive(dialog));
                          auto* height = dialog->findChild<QLineEdit*>(QStringLiteral("edtHeight"));
                          ASSERT_NE(height, nullptr);
                          shownBefore = height->text();
                          ModalDriver box(IsMessageBox, {Answer(mbOK, &warning)});
                          height->setFocus(Qt::MouseFocusReason);
                          height->selectAll();
                          QTest::keyClicks(height, QStringLiteral("99999999"));
                          QTest::keyClick(height, Qt::Key_Return);
                          EXPECT_TRUE(box.Done());
                          stayed = dialog->isVisible();
                          shownAfter = height->text();
                          QTest::keyClick(height, Qt::Key_Escape);
                      }});
        heightAfter = PropText(band, QStringLiteral("mmHeight"));
    }));
    ClickOpen();
    ASSERT_TRUE(user.Done());
    EXPECT_TRUE(warning.startsWith(QLatin1String("Height must lie between 0 and ")))
        << warning.toStdString();
    EXPECT_TRUE(stayed) << "closed on the height refused";
    EXPECT_EQ(shownAfter, shownBefore);
    EXPECT_EQ(heightAfter, heightBefore);
    ClickSave();
    // The band's own lines in the saved layout are those it had.
    const auto section = [](const QString& text) {
        const qsizetype at = text.indexOf(QLatin1String("object ppHeaderBand14:"));
        return text.mid(at, text.indexOf(QLatin1String("\n    object "), at) - at);
    };
    const QString band = section(before);
    ASSERT_TRUE(band.contains(QLatin1String("mmHeight = "))) << band.toStdString();
    EXPECT_EQ(section(SavedTemplateText()), band);
}

} // namespace extreme_values_test
