#pragma once
// The progress text that the printer and the file devices show in the cancel dialog.

#include <QString>

class TppDevice;
class TppPage;

// No page: "Accessing data..."; a message page while the report is not complete: the
// dialog's text as it stands; otherwise "Printing page ... for report ... on the ...", with
// the page count when countKnown, output naming the printer or the file. The text becomes
// the device's status; a changed text goes to the device's cancel dialog, after which the
// application handles pending events (on the main thread).
void ppShowPrintProgress(TppDevice* device, TppPage* page, const QString& output, bool countKnown);
