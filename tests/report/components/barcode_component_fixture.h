#pragma once
// Bar code components on the detail band of a report that the test engine lays out. The
// report's printer is a printer of the fake spooler at 300 pixels per inch, so components
// measure themselves on a printer canvas; message boxes are answered and their texts kept.

#include "band_fixtures.h"

#include "platform/printing/fakespooler.h"
#include "platform/printing/spooler.h"
#include "report/components/barcode/barcode.h"
#include "report/components/barcode/dbbarcode.h"
#include "report/foundation/pagedef.h"
#include "report/foundation/papers.h"
#include "tests/platform/ui/ui_test_support.h"

#include <memory>

class BarCodeTest : public BandTest {
protected:
    static constexpr int kPrinterResolution = 300;

    void SetUp() override {
        TFakePrinter& p = spooler_.AddPrinter(QStringLiteral("Labels"));
        p.PaperNames = {QStringLiteral("A4")};
        p.PaperNumbers = {9};
        p.PaperSizes = {{2100, 2970}};
        p.Metrics.LogPixelsX = kPrinterResolution;
        p.Metrics.LogPixelsY = kPrinterResolution;
        spooler_.SetDefaultPrinter(QStringLiteral("Labels"));
        swap_ = std::make_unique<TSpoolerOverride>(spooler_);
        ppGetPrinterList()->Refresh();
        BandTest::SetUp();
        detail = AddBand(TtsDetailBand::StaticClass(), "Detail1", 50000);
    }

    void TearDown() override {
        BandTest::TearDown();
        swap_.reset();
        ppGetPrinterList()->Refresh();
    }

    template <class T = TppBarCode> T* Add(const char* name, int left = 0, int top = 0) {
        auto* c = NewObject<T>(form.get());
        c->SetName(QString::fromLatin1(name));
        c->SetBand(detail);
        c->SetBounds(left, top, c->mmWidth(), c->mmHeight());
        return c;
    }

    // The texts of the boxes shown since the last call.
    QStringList Shown() {
        QStringList texts;
        for (const TMessageRequest& r : messages.requests)
            texts << r.Text;
        messages.requests.clear();
        return texts;
    }

    TtsBand* detail = nullptr;
    AnsweringMessages messages;

private:
    TFakeSpooler spooler_;
    std::unique_ptr<TSpoolerOverride> swap_;
};
