#pragma once
// The system has no printers while it lives, so that text measures on the screen whatever
// printers the machine has (the test command runs a private print server beside the tests).

#include "platform/printing/fakespooler.h"
#include "platform/printing/spooler.h"
#include "report/foundation/pagedef.h"
#include "report/foundation/papers.h"

class TNoPrinters {
public:
    TNoPrinters() { ppGetPrinterList()->Refresh(); }
    ~TNoPrinters() { ppGetPrinterList()->Refresh(); }
    TNoPrinters(const TNoPrinters&) = delete;
    TNoPrinters& operator=(const TNoPrinters&) = delete;

private:
    TFakeSpooler spooler_;
    TSpoolerOverride swap_{spooler_};
};
