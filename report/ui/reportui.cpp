#include "report/ui/reportui.h"

void ppReportUIStartup() {}

void ppReportUIShutdown() {}
