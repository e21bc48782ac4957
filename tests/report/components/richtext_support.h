#pragma once
// Rich text tests: the shared printer as a test wants it (a fake printer at a resolution,
// or none), and rich edits loaded with RTF.

#include "platform/printing/fakespooler.h"
#include "platform/richtext/richedit.h"
#include "report/components/richtext/richeditclass.h"
#include "report/foundation/pagedef.h"
#include "report/foundation/papers.h"

#include <QByteArray>
#include <memory>

// While it lives, the printers are one fake printer at ppi pixels per inch (so the shared
// printer measures at that resolution), or none at all for ppi 0.
class TSharedPrinterScope {
public:
    explicit TSharedPrinterScope(int ppi) {
        if (ppi > 0) {
            TFakePrinter& p = spooler_.AddPrinter(QStringLiteral("Rich Text Printer"));
            p.PaperNames = {QStringLiteral("A4")};
            p.PaperNumbers = {9};
            p.PaperSizes = {{2100, 2970}};
            p.Metrics.LogPixelsX = p.Metrics.LogPixelsY = ppi;
            p.Metrics.PhysicalWidth = 2100 * ppi / 254;
            p.Metrics.PhysicalHeight = 2970 * ppi / 254;
            p.Metrics.HorzRes = p.Metrics.PhysicalWidth;
            p.Metrics.VertRes = p.Metrics.PhysicalHeight;
            spooler_.SetDefaultPrinter(QStringLiteral("Rich Text Printer"));
        }
        override_ = std::make_unique<TSpoolerOverride>(spooler_);
        ppGetPrinterList()->Refresh();
    }
    ~TSharedPrinterScope() {
        override_.reset();
        ppGetPrinterList()->Refresh();
    }
    TSharedPrinterScope(const TSharedPrinterScope&) = delete;
    TSharedPrinterScope& operator=(const TSharedPrinterScope&) = delete;

private:
    TFakeSpooler spooler_;
    std::unique_ptr<TSpoolerOverride> override_;
};

inline TOwned<TCustomRichEdit> LoadedRichEdit(const QByteArray& rtf) {
    TOwned<TCustomRichEdit> edit(ppCreateRichEdit(nullptr));
    edit->LoadRtf(rtf);
    return edit;
}
