// The cancel and no-data dialogs: Cancel offered only when the report allows it, a longer
// translated caption widens the button and keeps it centred, Escape cancels, and a long
// print job to the private print server shows its progress and stops at Cancel.

#include "devices_fixtures.h"

#include "platform/graphics/canvas.h"
#include "platform/ui/application.h"
#include "report/components/data/dbtext.h"
#include "report/foundation/dialogforms.h"
#include "report/foundation/language.h"
#include "report/foundation/pagedef.h"
#include "report/foundation/papers.h"
#include "report/foundation/printersetup.h"
#include "report/model/report/report.h"
#include "report/preview/canceldialog.h"

#include <QDir>
#include <QFile>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

// libcups leaks a few strings each time Qt's print plugin marks the options of a queue made
// from a printer description.
extern "C" const char* __lsan_default_suppressions() {
    // LeakSanitizer asks for this text at run time. A leak is ignored only when this function
    // appears in its allocation stack, so leaks elsewhere still fail the run.
    return "leak:_ppdCacheCreateWithPPD\n";
}

namespace {

// Asks for the base form class and casts to the concrete dialog, so the result is null when
// another class was created. EXPECT does not leave the function, which is why callers assert again
// before using the pointer. They end with FreeForm.
TppCancelDialog* NewCancelDialog() {
    auto* dialog =
        dynamic_cast<TppCancelDialog*>(ppCreateDialog<TppCustomCancelDialog>(Application()));
    EXPECT_NE(dialog, nullptr);
    return dialog;
}

TEST(CancelDialog, OffersCancelOnlyWhenTheReportAllowsIt) {
    for (bool allowed : {false, true}) {
        SCOPED_TRACE(allowed);
        TppCancelDialog* dialog = NewCancelDialog();
        ASSERT_NE(dialog, nullptr);
        dialog->AllowPrintCancel = allowed;
        dialog->SetPrintProgress(QStringLiteral("Printing page 3 for report Receipts"));
        dialog->Show();
        EXPECT_EQ(dialog->CancelButton()->isEnabled(), allowed);
        EXPECT_EQ(dialog->Message()->toPlainText(), "Printing page 3 for report Receipts");
        EXPECT_EQ(dialog->Caption(), "Printing");
        dialog->FreeForm();
    }
}

TEST(CancelDialog, ALongerCaptionWidensTheButtonAndKeepsItCentred) {
    QTemporaryDir dir;
    const QByteArray saved = qgetenv("RL_LANGUAGE_DIR");
    // Set before the language is switched, so the German texts come from the temporary folder.
    qputenv("RL_LANGUAGE_DIR", dir.path().toUtf8());
    QFile module(dir.filePath(QStringLiteral("qxPrint.deu")));
    ASSERT_TRUE(module.open(QIODevice::WriteOnly));
    // Each line is a number, a tab and the text. Number 5 turns up as the button's caption and 24
    // as the dialog's, as checked after the switch.
    module.write("5\tDruckauftrag sofort abbrechen\n24\tDrucken\n");
    module.close();
    TppCancelDialog* dialog = NewCancelDialog();
    ASSERT_NE(dialog, nullptr);
    dialog->AllowPrintCancel = true;
    dialog->Show();
    TScreenCanvas canvas;
    // Expected geometry is worked out from the measured text, so it does not depend on the font. A
    // caption 150 wide gives a button 180 wide at x = (270 - 180) / 2 = 45; an odd remainder
    // rounds down.
    auto expectCentred = [&](const QString& caption) {
        const QPushButton* button = dialog->CancelButton();
        EXPECT_EQ(button->text(), caption);
        EXPECT_EQ(button->width(), canvas.TextWidth(caption) + 30);
        EXPECT_EQ(button->x(), (270 - button->width()) / 2);
        EXPECT_EQ(button->y(), 98);
    };
    expectCentred(QStringLiteral("Cancel"));

    ppResourceManager()->AddModule(QStringLiteral("qxPrint"));
    ASSERT_TRUE(ppResourceManager()->SetLanguage(lgGerman));
    // The dialog is already open with its English texts, so it has to be told of the switch before
    // the new captions and width can be checked.
    dialog->LanguageChanged();
    expectCentred(QStringLiteral("Druckauftrag sofort abbrechen"));
    EXPECT_EQ(dialog->Caption(), "Drucken");
    // The width formula would hold for a short caption too; this makes sure the German one really
    // needs a wider button.
    EXPECT_GT(dialog->CancelButton()->width(), 75);

    // The resource manager and the environment are shared by the whole process, so both are put
    // back for the tests that follow.
    ppResourceManager()->SetLanguage(lgDefault);
    ppResourceManager()->RemoveModule(QStringLiteral("qxPrint"));
    qputenv("RL_LANGUAGE_DIR", saved);
    dialog->FreeForm();
}

TEST(CancelDialog, EscapeCancelsTheJobAndClosesTheDialog) {
    TppCancelDialog* dialog = NewCancelDialog();
    ASSERT_NE(dialog, nullptr);
    int cancels = 0;
    dialog->OnCallback = TNotifyEvent::FromFunction([&cancels](TObject*) { ++cancels; }, nullptr);
    dialog->AllowPrintCancel = true;
    dialog->Show();
    QWidget* window = dialog->Widget();
    window->activateWindow();
    QTest::keyClick(window, Qt::Key_Escape);
    EXPECT_EQ(cancels, 1);
    EXPECT_FALSE(dialog->Visible());
    dialog->FreeForm();
}

// The window manager's close button (a close event, as the window system sends it) and Escape
// are the Cancel button: the job is cancelled where the report allows it, and the dialog
// stays, its job running, where it does not; shown modally or not.
TEST(CancelDialog, TheCloseButtonAndEscapeCancelOnlyWhenTheReportAllowsIt) {
    for (bool modal : {true, false})
        for (bool escape : {false, true})
            for (bool allowed : {false, true}) {
                SCOPED_TRACE(testing::Message() << "modal " << modal << " escape " << escape
                                                << " allowed " << allowed);
                TppCancelDialog* dialog = NewCancelDialog();
                ASSERT_NE(dialog, nullptr);
                int cancels = 0;
                dialog->OnCallback =
                    TNotifyEvent::FromFunction([&cancels](TObject*) { ++cancels; }, nullptr);
                dialog->AllowPrintCancel = allowed;
                bool stayed = false;
                // A refused close must leave the dialog visible and without a modal result, since
                // a result alone would end ShowModal. The state is read at once, before the caller
                // changes it.
                auto closeIt = [&] {
                    QWidget* window = dialog->Widget();
                    if (escape)
                        QTest::keyClick(window, Qt::Key_Escape);
                    else
                        window->close();
                    stayed = dialog->Visible() && dialog->ModalResult() == mrNone;
                };
                if (modal) {
                    // ShowModal blocks, so the close is queued beforehand and runs inside its
                    // event loop. When the close is refused, setting mrOk is what lets ShowModal
                    // return.
                    QTimer::singleShot(0, [&] {
                        closeIt();
                        if (stayed) dialog->SetModalResult(mrOk); // the job ends
                    });
                    EXPECT_EQ(dialog->ShowModal(), allowed ? mrCancel : mrOk);
                } else {
                    dialog->Show();
                    closeIt();
                }
                // Exactly one call: closing the dialog as part of a cancel must not report the
                // cancel a second time.
                EXPECT_EQ(cancels, allowed ? 1 : 0);
                EXPECT_EQ(stayed, !allowed);
                dialog->FreeForm();
            }
}

TEST(NoDataDialog, TellsThatTheReportFoundNoDataAndClosesWithEnterEscapeOrItsCloseButton) {
    // Key_unknown is never pressed; it selects the close button in the timer below.
    for (const auto key : {Qt::Key_Return, Qt::Key_Escape, Qt::Key_unknown}) {
        auto* dialog =
            dynamic_cast<TppNoDataDialog*>(ppCreateDialog<TppCustomNoDataDialog>(Application()));
        ASSERT_NE(dialog, nullptr);
        QTimer::singleShot(0, [dialog, key] {
            EXPECT_EQ(dialog->Message()->toPlainText(), "No data found for this report.");
            EXPECT_EQ(dialog->OKButton()->text(), "OK");
            if (key == Qt::Key_unknown)
                dialog->Widget()->close();
            else
                QTest::keyClick(dialog->Widget(), key);
        });
        // All three ways give mrOk, Escape included, as there is nothing to cancel here.
        EXPECT_EQ(dialog->ShowModal(), mrOk);
        EXPECT_EQ(dialog->Caption(), "No Data Found");
        dialog->FreeForm();
    }
}

// --- a long job --------------------------------------------------------------------------------

class LongJob : public DeviceReportTest {};

TEST_F(LongJob, ShowsItsProgressAndStopsAtCancel) {
    TMarginsQueue queue;
    if (queue.Name().isEmpty())
        GTEST_SKIP() << "no print server; run the tests under scripts/cups-test-server.sh";
    // The list is read again after the queue was made, so that the report can find the new printer
    // by name.
    ppGetPrinterList()->Refresh();
    device->SetPublisher(nullptr);
    // 24 records a page: 1,000 pages.
    Records(24000);
    AddLabel(Band(ppbtHeader, 10000), "Title", QStringLiteral("Receipts"), 0, 0);
    auto* no = NewObject<TppDBText>(form.get());
    no->SetName(QStringLiteral("No"));
    // Band heights set the page count: 24 details of 11000 and the header of 10000 take 274000 of
    // a page. Changing either can make the job shorter or longer.
    no->SetBand(Band(ppbtDetail, 11000));
    no->SetDataPipeline(report->DataPipeline());
    no->SetDataField(QStringLiteral("No"));
    no->SetBounds(0, 0, 30000, 5000);
    report->SetDeviceType(QStringLiteral("Printer"));
    report->SetShowPrintDialog(false);
    report->PrinterSetup()->SetPrinterName(queue.Name());
    report->PrinterSetup()->SetDocumentName(QStringLiteral("Receipts"));

    // Cancel is pressed once page 5 went to the printer. Events are seen at most every 15 ms,
    // so the page shown as being printed may have been finished by the time Cancel is seen.
    int printedWhenCancelled = 0;
    QImage shot;
    QTimer user;
    user.setInterval(1);
    // Print() does not return until the job ends, so this timer plays the user from the events
    // handled meanwhile. Ticks before the dialog is visible do nothing.
    QObject::connect(&user, &QTimer::timeout, [&] {
        auto* dialog = dynamic_cast<TppCancelDialog*>(report->CancelDialog());
        if (!dialog || !dialog->Visible()) return;
        static const QRegularExpression page(QStringLiteral("Printing page (\\d+) "));
        // Text that does not match captures an empty string, which converts to 0 and so counts as
        // too early.
        const int printing = page.match(dialog->PrintProgress()).captured(1).toInt();
        if (printing < 6) return;
        // Stopped before the click so that no later tick can press Cancel again. The picture is
        // also taken first, while the dialog is still up.
        user.stop();
        shot = dialog->Widget()->grab().toImage();
        printedWhenCancelled = printing - 1;
        dialog->CancelButton()->click();
    });
    user.start();
    report->Print();
    user.stop();

    // Still 0 if the job ended without Cancel being pressed, so the page checks below would mean
    // nothing.
    ASSERT_GE(printedWhenCancelled, 5);
    QDir().mkpath(QStringLiteral(RL_SCREENSHOTS));
    shot.save(QStringLiteral(RL_SCREENSHOTS "/cancel-dialog.png"));
    EXPECT_EQ(shot.width(), 270);
    const QString pdf = queue.WaitForPdf();
    ASSERT_FALSE(pdf.isEmpty());
    // What was printed stays printed; nothing after Cancel.
    const int pages = PdfInfo(pdf, QStringLiteral("Pages")).toInt();
    // If Cancel was pressed while page 6 was shown, 5 pages were surely printed and the sixth
    // perhaps, so 5 or 6 pass and 7 fails.
    EXPECT_GE(pages, printedWhenCancelled);
    EXPECT_LE(pages, printedWhenCancelled + 1);
    EXPECT_EQ(report->CancelDialog(), nullptr);
}

} // namespace
