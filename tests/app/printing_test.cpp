// Printing the receipt from the program's own main window: in the background to the private
// print server's read-back queue, to files with pages the receipt does not have, and the
// report's icon on the windows a print shows.

#include "app_fixtures.h"

#include "designer/core/designerwindow.h"
#include "platform/core/exceptions.h"
#include "platform/core/streams.h"
#include "platform/graphics/graphic.h"
#include "report/engine/background/backgroundmanager.h"
#include "report/foundation/dialogforms.h"
#include "report/foundation/errors.h"
#include "report/foundation/pagedef.h"
#include "report/foundation/papers.h"
#include "report/foundation/printer.h"
#include "report/foundation/printersetup.h"
#include "report/foundation/settings.h"
#include "report/model/report/report.h"
#include "tests/support/queue_hold.h"
#include "tests/support/test_pipeline.h"

#include <QApplication>
#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLineEdit>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <QtEndian>
#include <gtest/gtest.h>

namespace {

// What a print that stopped tells the user; empty when it did not stop.
QString PrintRefusal(TppReport* report) {
    try {
        report->Print();
    } catch (const EPrintError& e) {
        return e.Message();
    }
    return {};
}

// The text of a printed job, PostScript or PDF, through pdftotext.
QString JobText(const QByteArray& job) {
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("job.pdf"));
    const bool postScript = job.startsWith("%!");
    QFile out(postScript ? dir.filePath(QStringLiteral("job.ps")) : pdf);
    if (!out.open(QIODevice::WriteOnly) || out.write(job) != job.size()) return {};
    out.close();
    if (postScript && QProcess::execute(QStringLiteral("ps2pdf"), {out.fileName(), pdf}) != 0)
        return {};
    QProcess text;
    text.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    if (!text.waitForFinished(60000)) return {};
    return QString::fromUtf8(text.readAllStandardOutput());
}

// A 16-pixel icon of one colour.
TOwned<TIcon> PlainIcon(QColor colour) {
    QImage picture(16, 16, QImage::Format_ARGB32);
    picture.fill(colour);
    QByteArray ico;
    QBuffer buffer(&ico);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "ICO");
    TOwned<TIcon> icon(NewObject<TIcon>());
    TMemoryStream stream;
    stream.WriteBuffer(ico.constData(), ico.size());
    stream.SetPosition(0);
    icon->LoadFromStream(stream);
    return icon;
}

QRgb IconColour(const QWidget* window) {
    return window->windowIcon().pixmap(16, 16).toImage().pixel(8, 8);
}

using MainWindowPrinting = MainWindowTest;

// The worker makes the report's owner again from its class: the program's main window.
TEST_F(MainWindowPrinting, TheReceiptPrintsInTheBackgroundFromTheMainWindow) {
    EXPECT_FALSE(TForm1::StaticClass()->IsAbstract());
    // Its jobs come as PDF with their texts.
    THeldQueue queue("RL_CUPS_TEST_MARGINS", "RL_CUPS_TEST_MARGINS_OUTPUT");
    if (!queue.Available())
        GTEST_SKIP() << "no print server; run the tests under scripts/cups-test-server.sh";
    ASSERT_TRUE(queue.Held());
    ppGetPrinterList()->Refresh();
    TppReport* report = Receipt();
    report->SetDeviceType(QStringLiteral("Printer"));
    report->SetShowPrintDialog(false);
    report->PrinterSetup()->SetPrinterName(queue.Name());
    report->BackgroundPrintSettings()->SetEnabled(true);
    report->BackgroundPrintSettings()->SetActive(true);

    TppBackgroundPrintManager* manager = ppBackgroundPrintManager();
    ASSERT_NE(manager, nullptr);
    QStringList errors;
    manager->OnJobError = TppBackgroundJobErrorEvent::FromFunction(
        [&errors](TObject*, const Exception& e) { errors << e.Message(); }, form);
    auto forget = qScopeGuard([manager] { manager->OnJobError = {}; });

    report->Print();
    const QDeadlineTimer deadline(120000);
    while (manager->RequestCount() > 0 && !deadline.hasExpired())
        QTest::qWait(20);
    ASSERT_EQ(manager->RequestCount(), 0) << "the job did not end";
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();

    const QString text = JobText(queue.WaitForJob());
    EXPECT_EQ(text.count(QStringLiteral("Sales Trust Account Receipt Number")), 2)
        << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Original")));
    EXPECT_TRUE(text.contains(QStringLiteral("Duplicate")));
}

// "Pages" asks for pages the one-page receipt does not have: the pages it has are written and
// the user is told which were missing; with none of them nothing is written. Through the
// print dialog, as the user does, for each kind of file.
TEST_F(MainWindowPrinting, PagesTheReceiptDoesNotHaveAreNamedAndTheOthersWritten) {
    struct Case {
        const char* type; // as the print dialog lists it
        const char* pages;
        bool written;
        const char* told;
    } const cases[] = {
        {"Report Emulation Text File", "1-2", true, "so page 2 was not printed"},
        {"Text File", "1-2", true, "so page 2 was not printed"},
        {"Archive File", "1,2,3", true, "so pages 2, 3 were not printed"},
        {"Report Emulation Text File", "2-3", false, "nothing was written"},
        {"Archive File", "3", false, "so page 3 was not printed"},
    };
    TppReport* report = Receipt();
    report->SetDeviceType(QStringLiteral("Printer"));
    report->SetAllowPrintToArchive(true);
    report->SetShowCancelDialog(false);
    QTemporaryDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.type) + " " + c.pages);
        const QString file = dir.filePath(QStringLiteral("receipt.out"));
        QFile old(file);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old contents\n");
        old.close();
        ModalDriver user(
            {[&](QWidget* window) {
                 auto* toFile = window->findChild<QCheckBox*>(QStringLiteral("chkPrintToFile"));
                 auto* types = window->findChild<QComboBox*>(QStringLiteral("cbxPrintToFileTypes"));
                 auto* name = window->findChild<QLineEdit*>(QStringLiteral("edtPrintToFileName"));
                 auto* range = window->findChild<QLineEdit*>(QStringLiteral("edtPageRange"));
                 ASSERT_TRUE(toFile && types && name && range);
                 if (!toFile->isChecked()) QTest::mouseClick(toFile, Qt::LeftButton);
                 const int type = types->findText(QLatin1String(c.type));
                 ASSERT_GE(type, 0);
                 types->setCurrentIndex(type);
                 Q_EMIT types->activated(type);
                 name->selectAll();
                 QTest::keyClicks(name, file);
                 QTest::keyClicks(range, QLatin1String(c.pages));
                 // From the loop, so that this step is over when the question comes.
                 QTimer::singleShot(0, window, [window] { Press(window, "btnOK"); });
             },
             // The file is there already: replace it.
             Answer(mbYes)});
        const QString told = PrintRefusal(report);
        EXPECT_TRUE(user.Done());
        // In the user's words: no code's name before them.
        EXPECT_TRUE(told.startsWith(QStringLiteral("The report has 1 page, so ")))
            << told.toStdString();
        EXPECT_TRUE(told.contains(QLatin1String(c.told))) << told.toStdString();
        EXPECT_TRUE(told.contains(file)) << told.toStdString();
        EXPECT_FALSE(report->Producing());
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::ReadOnly));
        const QByteArray data = out.readAll();
        if (!c.written) {
            EXPECT_EQ(data, "old contents\n");
            continue;
        }
        if (QLatin1String(c.type) == QLatin1String("Archive File")) {
            // One page: the header's offset 4 + 8, and the index entry of page 1.
            ASSERT_GE(data.size(), 20);
            EXPECT_EQ(qFromLittleEndian<qint32>(data.constData()), 12);
            EXPECT_EQ(qFromLittleEndian<qint32>(data.constData() + 8), 1);
        } else if (QLatin1String(c.type) == QLatin1String("Report Emulation Text File")) {
            EXPECT_EQ(data.count("Sales Trust Account Receipt Number"), 2);
        } else {
            // The receipt saves no text: its one page writes nothing.
            EXPECT_TRUE(data.isEmpty());
        }
    }
}

// A file in a folder that is not there, chosen in the print dialog: the print fails naming
// the file, and no folder is made for it.
TEST_F(MainWindowPrinting, PrintingToAFolderThatIsNotThereMakesNone) {
    TppReport* report = Receipt();
    report->SetDeviceType(QStringLiteral("Printer"));
    report->SetShowCancelDialog(false);
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("missing/receipt.txt"));
    ModalDriver user([&](QWidget* window) {
        auto* toFile = window->findChild<QCheckBox*>(QStringLiteral("chkPrintToFile"));
        auto* types = window->findChild<QComboBox*>(QStringLiteral("cbxPrintToFileTypes"));
        auto* name = window->findChild<QLineEdit*>(QStringLiteral("edtPrintToFileName"));
        ASSERT_TRUE(toFile && types && name);
        if (!toFile->isChecked()) QTest::mouseClick(toFile, Qt::LeftButton);
        const int type = types->findText(QStringLiteral("Report Emulation Text File"));
        ASSERT_GE(type, 0);
        types->setCurrentIndex(type);
        Q_EMIT types->activated(type);
        name->selectAll();
        QTest::keyClicks(name, file);
        QTimer::singleShot(0, window, [window] { Press(window, "btnOK"); });
    });
    const QString told = PrintRefusal(report);
    EXPECT_TRUE(user.Done());
    EXPECT_EQ(told, QStringLiteral("Unable to open file: %1.").arg(file));
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("missing"))));
    EXPECT_FALSE(report->Producing());
}

// The report's icon on the print preview and the cancel dialog; the windows' own pictures
// while the report has none.
TEST_F(MainWindowPrinting, TheReportsIconIsOnThePreviewAndTheCancelDialog) {
    TOwned<TIcon> icon = PlainIcon(Qt::red);
    TppReport* report = Receipt();
    report->SetIcon(icon.get());
    QRgb preview = 0;
    ModalDriver showPreview([&](QWidget* window) {
        preview = IconColour(window);
        QTest::keyClick(window, Qt::Key_Escape);
    });
    report->Print();
    EXPECT_TRUE(showPreview.Done());
    EXPECT_EQ(preview, QColor(Qt::red).rgb());

    QTemporaryDir dir;
    report->SetDeviceType(QStringLiteral("ReportTextFile"));
    report->SetTextFileName(dir.filePath(QStringLiteral("receipt.txt")));
    report->SetShowPrintDialog(false);
    // The job may be over before a timer could look: the window is looked at as it shows.
    QRgb cancel = 0;
    report->OnCancelDialogCreate = TNotifyEvent::FromFunction(
        [&](TObject*) {
            TppCustomCancelDialog* dialog = report->CancelDialog();
            ASSERT_NE(dialog, nullptr);
            dialog->OnShowHook = TNotifyEvent::FromFunction([&, dialog](TObject*) {
                cancel = IconColour(static_cast<TForm*>(dialog->FormComponent())->Widget());
            });
        },
        form);
    report->Print();
    EXPECT_EQ(cancel, QColor(Qt::red).rgb());
}

// A receipt without records whose no-data behaviour asks for the message dialog shows it
// with the report's icon.
TEST_F(MainWindowPrinting, TheNoDataDialogShowsTheReportsIcon) {
    TOwned<TIcon> icon = PlainIcon(Qt::blue);
    TppReport* report = Receipt();
    auto* pipeline = NewObject<TppTestPipeline>(form);
    pipeline->AddField(QStringLiteral("No"), dtInteger);
    report->SetDataPipeline(pipeline);
    report->SetNoDataBehaviors({ndMessageDialog, ndBlankReport});
    report->SetIcon(icon.get());
    report->SetDeviceType(QStringLiteral("ReportTextFile"));
    QTemporaryDir dir;
    report->SetTextFileName(dir.filePath(QStringLiteral("receipt.txt")));
    report->SetShowPrintDialog(false);
    report->SetShowCancelDialog(false);
    QRgb shown = 0;
    QString title;
    ModalDriver user([&](QWidget* window) {
        shown = IconColour(window);
        title = window->windowTitle();
        Press(window, "btnOK");
    });
    report->Print();
    EXPECT_TRUE(user.Done());
    EXPECT_EQ(title, QStringLiteral("No Data Found"));
    EXPECT_EQ(shown, QColor(Qt::blue).rgb());
}

// The print preview of the receipt, shown as a window of its own: once a click in the outline
// took the focus there, Escape still closes it.
TEST_F(MainWindowPrinting, EscapeClosesThePreviewWhileTheOutlineHasTheFocus) {
    TppReport* report = Receipt();
    report->SetModalPreview(false);
    report->Print();
    auto* preview = dynamic_cast<TForm*>(report->PreviewForm());
    ASSERT_NE(preview, nullptr);
    QWidget* window = preview->Widget();
    auto* tree = window->findChild<QTreeWidget*>();
    ASSERT_NE(tree, nullptr);
    ASSERT_TRUE(tree->isVisible());
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {},
                      QPoint(4, tree->viewport()->height() - 4));
    EXPECT_TRUE(tree->hasFocus());
    QTest::keyClick(tree, Qt::Key_Escape);
    const QDeadlineTimer deadline(10000);
    while (report->PreviewForm() && !deadline.hasExpired())
        QTest::qWait(10);
    EXPECT_EQ(report->PreviewForm(), nullptr);
}

// OK in the print to file setup, opened from the designer's File menu, keeps the report's
// file type, the custom one too, which the dialog's list does not hold.
TEST_F(MainWindowPrinting, PrintToFileSetupKeepsTheFileTypeOnOk) {
    TppReport* report = Receipt();
    for (TppFileType type : {ftComma, ftTab, ftFixedLength, ftCustom}) {
        SCOPED_TRACE(int(type));
        report->SetTextFileType(type);
        QString shown;
        ModalDriver user(InDesigner(form, [&](TppDesignerWindow* window) {
            ModalDriver setup([&](QWidget* dialog) {
                auto* types = dialog->findChild<QComboBox*>(QStringLiteral("cbxTextFileType"));
                ASSERT_NE(types, nullptr);
                shown = types->currentText();
                Press(dialog, "btnOK");
            });
            window->FilePrintToFileSetupClick(nullptr);
            EXPECT_TRUE(setup.Done());
        }));
        ClickOpen();
        EXPECT_TRUE(user.Done());
        EXPECT_EQ(report->TextFileType(), type);
        const char* const names[] = {"Comma delimited", "Tab delimited", "Fixed Length", ""};
        EXPECT_EQ(shown, QLatin1String(names[type]));
    }
}

} // namespace
