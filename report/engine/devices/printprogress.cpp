/*
 * Picks one progress text for the page, stores it as the device's status and, if the text is new,
 * shows it in the cancel dialog and lets the application handle pending events.
 */
#include "report/engine/devices/printprogress.h"

#include "report/foundation/dialogforms.h"
#include "report/foundation/language.h"
#include "report/foundation/utils.h"
#include "report/model/devices/device.h"
#include "report/model/devices/publisher.h"
#include "report/model/pages/page.h"
#include "report/model/producer/producer.h"

namespace {

constexpr int kAccessingData = 2;
constexpr int kPrintingPage = 27;
constexpr int kPrintingPageOf = 28;

} // namespace

void ppShowPrintProgress(TppDevice* device, TppPage* page, const QString& output, bool countKnown) {
    TppCustomCancelDialog* dialog = device->CancelDialog();
    // Read before anything is set, for comparison below. Without a dialog it is empty, so a
    // message page of an unfinished report then gives an empty status.
    const QString current = dialog ? dialog->PrintProgress() : QString();
    TppPublisher* publisher = device->Publisher();
    QString text;
    if (!page)
        text = ppGetLanguageText(kAccessingData);
    else if (device->MessagePage() && !(publisher && publisher->ReportCompleted()))
        text = current;
    else if (countKnown)
        text = ppFormatLanguageText(kPrintingPageOf, {QString::number(page->AbsolutePageNo()),
                                                      QString::number(page->AbsolutePageCount()),
                                                      page->DocumentName(), output});
    else
        text = ppFormatLanguageText(
            kPrintingPage, {QString::number(page->AbsolutePageNo()), page->DocumentName(), output});
    device->SetStatus(text);
    if (!dialog || text == current) return;
    dialog->SetPrintProgress(text);
    // Handling events can run other code, such as a click in the dialog, so a caller must expect
    // the job's state to have changed on return.
    if (!ppIsMainThreadContext()) return;
    if (auto* report = publisher ? dynamic_cast<TppProducer*>(publisher->Owner()) : nullptr)
        report->ProcessMessages();
}
