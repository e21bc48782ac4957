#pragma once
// Start-up and shutdown of the library's widget layer: it registers its forms for the
// abstract classes through which the foundation asks for them; shutdown undoes that.
// Runs after the foundation's start-up and before its shutdown.

void ppReportUIStartup();
void ppReportUIShutdown();
