#pragma once
// Two printers of a fake spooler for the print tests of the preview: "Fine" (A4, the
// default) and "Broken" (fails to start a document). Made before the report looks for its
// printer; Remove() gives the printer list back the printers there were before.

#include "platform/printing/fakespooler.h"
#include "platform/printing/spooler.h"
#include "report/foundation/pagedef.h"
#include "report/foundation/papers.h"

#include <QSize>
#include <optional>

class TFinePrinters {
public:
    TFinePrinters() {
        TFakePrinter& fine = spooler.AddPrinter(QStringLiteral("Fine"));
        fine.PaperNames = {QStringLiteral("A4")};
        fine.PaperNumbers = {9};
        fine.PaperSizes = {QSize(2100, 2970)};
        spooler.AddPrinter(QStringLiteral("Broken")).FailStartDoc = true;
        spooler.SetDefaultPrinter(QStringLiteral("Fine"));
        swap_.emplace(spooler);
        ppGetPrinterList()->Refresh();
    }
    void Remove() {
        swap_.reset();
        ppGetPrinterList()->Refresh();
    }

    TFakeSpooler spooler;

private:
    std::optional<TSpoolerOverride> swap_;
};
