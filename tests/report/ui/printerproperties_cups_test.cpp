// The printer properties dialog over a queue of the private print server
// (scripts/cups-test-server.sh): the queue's own options are offered, and the choice
// reaches the job that CUPS prints.
#include "platform/printing/spooler.h"
#include "platform/ui/application.h"
#include "report/foundation/pagedef.h"
#include "report/foundation/papers.h"
#include "report/foundation/printer.h"
#include "report/foundation/printersetup.h"
#include "report/ui/ppform.h"

#include <QApplication>
#include <QComboBox>
#include <QDateTime>
#include <QDeadlineTimer>
#include <QPainter>
#include <QPushButton>
#include <QThread>
#include <QTimer>
#include <cups/cups.h>
#include <gtest/gtest.h>

// libcups leaks a few strings each time Qt's print plugin marks the options of a queue made
// from a printer description.
extern "C" const char* __lsan_default_suppressions() {
    // LeakSanitizer looks this function up by name and drops every leak whose call stack holds a
    // function matching the pattern after "leak:". Patterns are separated by line breaks.
    return "leak:_ppdCacheCreateWithPPD\n";
}

namespace {

// The attributes CUPS keeps of the newest job with this title, once it left the queue.
ipp_t* FinishedJob(const QString& queue, const QString& title) {
    const QByteArray name = queue.toUtf8();
    const QDeadlineTimer deadline(60000);
    while (!deadline.hasExpired()) {
        cups_job_t* jobs = nullptr;
        // Asks for the jobs of all users, finished ones included, because the job may be done
        // before the first poll. A failed query gives -1 and no list, so the loop below is skipped
        // and the next pass asks again until the 60 seconds are over.
        const int count =
            cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, name.constData(), 0, CUPS_WHICHJOBS_ALL);
        int id = -1;
        bool done = false;
        for (int i = 0; i < count; ++i)
            if (QString::fromUtf8(jobs[i].title) == title && jobs[i].id > id) {
                // The highest id wins and done follows it: with job 7 completed and job 9 still
                // pending under one title, id ends as 9 and done as false. Stopped, canceled,
                // aborted and completed are the states from IPP_JSTATE_STOPPED up, so a returned
                // job need not have printed.
                id = jobs[i].id;
                done = jobs[i].state >= IPP_JSTATE_STOPPED;
            }
        cupsFreeJobs(count, jobs);
        if (id >= 0 && done) {
            ipp_t* request = ippNewRequest(IPP_OP_GET_JOB_ATTRIBUTES);
            char uri[256];
            httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", 0,
                             "/jobs/%d", id);
            ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "job-uri", nullptr, uri);
            // cupsDoRequest frees the request; the response passes to the caller, who releases it
            // with ippDelete.
            return cupsDoRequest(CUPS_HTTP_DEFAULT, request, "/");
        }
        QThread::msleep(200);
    }
    return nullptr;
}

// First value of the attribute under any value tag. A missing attribute or one without text gives
// an empty string, so the comparison in the test fails instead of crashing.
QString Keyword(ipp_t* job, const char* name) {
    ipp_attribute_t* attribute = ippFindAttribute(job, name, IPP_TAG_ZERO);
    const char* value = attribute ? ippGetString(attribute, 0, nullptr) : nullptr;
    return value ? QString::fromUtf8(value) : QString();
}

} // namespace

TEST(CupsPrinterProperties, OffersTheQueuesOptionsAndTheJobGetsTheChoice) {
    if (qEnvironmentVariableIsEmpty("CUPS_SERVER"))
        GTEST_SKIP() << "CUPS_SERVER is not set; run the tests under scripts/cups-test-server.sh";
    const QString queue = qEnvironmentVariable("RL_CUPS_TEST_TRAYS");
    if (queue.isEmpty()) GTEST_SKIP() << "RL_CUPS_TEST_TRAYS names no queue with options";
    ppGetPrinterList()->Refresh();
    TOwned<TppForm> form(NewObject<TppForm>(nullptr));
    form->Show();
    form->Activate();
    TOwned<TppPrinter> printer(NewObject<TppPrinter>());
    printer->SetPrinterName(queue);
    // FinishedJob watches this queue, so a printer that kept another name would send the job where
    // nobody looks for it.
    ASSERT_EQ(printer->GetPrinterName(), queue);

    QStringList sources;
    QStringList resolutions;
    // ShowPropertiesDialog does not return until the dialog closes, so a timer plays the user from
    // inside it. It ticks every 5 ms until a modal window is up, then stops itself so the choices
    // are made once.
    QTimer user;
    user.setInterval(5);
    QObject::connect(&user, &QTimer::timeout, [&] {
        QWidget* window = QApplication::activeModalWidget();
        if (!window) return;
        user.stop();
        auto* source = window->findChild<QComboBox*>(QStringLiteral("cbxSource"));
        auto* twoSided = window->findChild<QComboBox*>(QStringLiteral("cbxTwoSided"));
        auto* resolution = window->findChild<QComboBox*>(QStringLiteral("cbxResolution"));
        ASSERT_TRUE(source && twoSided && resolution);
        // The texts are copied out because the boxes belong to the dialog, while the checks run
        // after it has closed.
        for (int i = 0; i < source->count(); ++i)
            sources << source->itemText(i);
        for (int i = 0; i < resolution->count(); ++i)
            resolutions << resolution->itemText(i);
        source->setCurrentIndex(source->findText(QStringLiteral("Manual")));
        twoSided->setCurrentIndex(twoSided->findText(QStringLiteral("Long edge")));
        resolution->setCurrentIndex(resolution->findText(QStringLiteral("600 dpi")));
        window->findChild<QPushButton*>(QStringLiteral("btnOK"))->click();
    });
    user.start();
    ASSERT_TRUE(printer->ShowPropertiesDialog());
    EXPECT_EQ(sources, QStringList({"Auto", "Manual", "Tray 3"}));
    EXPECT_TRUE(resolutions.contains(QStringLiteral("300 dpi")));
    EXPECT_TRUE(resolutions.contains(QStringLiteral("600 dpi")));

    // Printing takes the choice back into the setup, and the job carries it.
    TppPrinterSetup* setup = printer->GetPrinterSetup();
    EXPECT_EQ(setup->BinName(), "Manual");
    // The time in milliseconds keeps the title apart from those of earlier runs, whose jobs the
    // server may still list.
    const QString title =
        QStringLiteral("rl-properties-%1").arg(QDateTime::currentMSecsSinceEpoch());
    setup->SetDocumentName(title);
    printer->ApplySetup();
    printer->BeginDoc();
    printer->NewPage();
    printer->GetDC()->Painter()->drawText(300, 300, QStringLiteral("Receipt"));
    printer->EndDoc();
    ipp_t* job = FinishedJob(queue, title);
    ASSERT_NE(job, nullptr);
    EXPECT_EQ(Keyword(job, "sides"), "two-sided-long-edge");
    EXPECT_EQ(Keyword(job, "media-source"), "manual");
    // A resolution is no text value, so Keyword cannot read it. ippGetResolution returns the
    // cross-feed value and writes the feed value to down.
    ipp_attribute_t* dpi = ippFindAttribute(job, "printer-resolution", IPP_TAG_RESOLUTION);
    ASSERT_NE(dpi, nullptr);
    int down = 0;
    ipp_res_t units = IPP_RES_PER_INCH;
    EXPECT_EQ(ippGetResolution(dpi, 0, &down, &units), 600);
    EXPECT_EQ(down, 600);
    ippDelete(job);
}
