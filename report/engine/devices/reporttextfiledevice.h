#pragma once
// TppReportTextFileDevice ("ReportTextFile"): each page as plain text on a character grid,
// so that every text lands roughly where it prints. A cell is a digit of "Courier New" at
// 8, 10 or 12 points (chosen from the first text's font); every text goes to the cell of
// its top left corner, memo lines to lines of their own.

#include "report/engine/devices/filedevice.h"
#include "report/foundation/language.h"

class TFont;

class TppReportTextFileDevice : public TppFileDevice {
    RL_CLASS(TppReportTextFileDevice, TppFileDevice)
public:
    explicit TppReportTextFileDevice(TComponent* owner);

    static QString ClassDeviceName() { return QStringLiteral("ReportTextFile"); }
    static QString DefaultExt() { return QStringLiteral("txt"); }
    static QString FileFilter() { return QStringLiteral("Text files|*.TXT|All files|*.*"); }
    static QString Description() { return ppGetLanguageText(12); }

    // The grid of a page whose first text has font: the cell in thousandths of a
    // millimetre and how many fit across and down the page.
    struct TGrid {
        int PointSize = 10;
        int CellWidth = 0;
        int CellHeight = 0;
        int Columns = 0;
        int Lines = 0;
    };
    static TGrid CalcCharacterGrid(TFont* font, int mmPageWidth, int mmPageHeight);

    void ReceivePage(TppPage* page) override;

private:
    QByteArray PageText(TppPage* page);
};
