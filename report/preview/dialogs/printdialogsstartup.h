#pragma once
// Registers the print dialog and the print to file setup dialog for their abstract classes,
// and removes the registrations again.

void ppPrintDialogsStartup();
void ppPrintDialogsShutdown();
