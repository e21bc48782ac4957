#pragma once
// Prints the whole text of a rich edit on a printer, page after page over the printable
// area, as one job named title.

#include <QString>

class TCustomRichEdit;
class TppPrinter;

// The number of pages printed. Raises the printer's EPrintError when the spooler fails.
int ppPrintRichEdit(TCustomRichEdit* edit, TppPrinter* printer, const QString& title);
