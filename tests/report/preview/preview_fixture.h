#pragma once
// A report of records (24 to a page) printed to the screen: the print preview window comes
// up through the dialog-form registry, as for a user.

#include "devices_fixtures.h"

#include "platform/ui/dialogs.h"
#include "platform/ui/formtypes.h"
#include "report/preview/preview.h"
#include "report/preview/printpreview.h"

#include <QStringList>
#include <functional>

class TppBand;

class PreviewReportTest : public DeviceReportTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // The report's records, in place of those before.
    void UseRecords(int records);
    // Prints to the screen; the window shows the first page.
    TppPrintPreview* Show(int records);
    TppPreview* Controller() const;
    TppViewer* Viewer() const;
    // Runs fn once, when the detail band prints record n (counted over the whole run).
    void AtRecord(int n, std::function<void()> fn);
    // Lets the event loop run until done says so or the time is up.
    static bool SpinUntil(const std::function<bool()>& done, int ms = 5000);

    TppPrintPreview* window = nullptr;
    TppBand* detail = nullptr;
    int recordsPrinted = 0;

private:
    int atRecord_ = -1;
    std::function<void()> atRecordFn_;
};

// Answers every message box with OK and keeps the texts shown, while it lives.
struct ErrorBoxes {
    ErrorBoxes() {
        before = TMessageService::SetHandler([this](const TMessageRequest& r) {
            texts << r.Text;
            return static_cast<int>(mrOk);
        });
    }
    ~ErrorBoxes() { TMessageService::SetHandler(before); }
    TMessageHandler before;
    QStringList texts;
};
