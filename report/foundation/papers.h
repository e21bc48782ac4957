#pragma once
// Papers and bins of the installed printers, cleaned into aligned lists, and the process's
// printer list with its two pseudo printers "Default" and "Screen". Paper sizes here are
// integer tenths of a millimetre, as the spooler gives them.

#include "platform/core/object.h"
#include "platform/core/threads.h"

#include <QString>
#include <QStringList>
#include <vector>

class TStringList;
class TStrings;

// The name and size of the platform's paper numbers ("Unknown", 0 x 0 for others).
QString ppGetDefaultPaperName(int paperNumber);
void ppGetDefaultPaperSize(int paperNumber, int& width, int& height);
// Whole millimetres, truncated: 2159 x 2794 gives "215 x 279 mm".
QString ppFormatPaperSize(int width, int height);

// What one printer offers. Once reconciled the four paper lists have equal length and
// entry i of each is the same paper; the two bin lists have equal length too.
class TppPrinterCapabilities : public TObject {
    RL_CLASS(TppPrinterCapabilities, TObject)
public:
    explicit TppPrinterCapabilities(const QString& printerName);
    ~TppPrinterCapabilities() override;

    TStringList* BinNumbers() const { return binNumbers_; }
    TStringList* BinNames() const { return binNames_; }
    TStringList* PaperHeights() const { return paperHeights_; }
    TStringList* PaperNames() const { return paperNames_; }
    TStringList* PaperNumbers() const { return paperNumbers_; }
    TStringList* PaperWidths() const { return paperWidths_; }
    const QString& PrinterName() const { return printerName_; }

private:
    TStringList* binNumbers_;
    TStringList* binNames_;
    TStringList* paperHeights_;
    TStringList* paperNames_;
    TStringList* paperNumbers_;
    TStringList* paperWidths_;
    QString printerName_;
};

// One entry of the printer list. The device name is the spooler's printer name.
class TppPrinterInfo : public TObject {
    RL_CLASS(TppPrinterInfo, TObject)
public:
    TppPrinterInfo(const QString& name, const QString& driver, const QString& device,
                   const QString& port, bool local);
    ~TppPrinterInfo() override;

    // Built on the first call and kept.
    virtual TppPrinterCapabilities* GetCapabilities();
    // "device on port"; empty when either is absent.
    QString GetDeviceOnPort();

    const QString& Name() const { return name_; }
    const QString& DriverName() const { return driver_; }
    const QString& DeviceName() const { return device_; }
    const QString& PortName() const { return port_; }
    bool Local() const { return local_; }
    bool Valid() const { return valid_; }
    void SetValid(bool value) { valid_ = value; }
    bool IsScreen() const;

    // The lists as the spooler gave them, made into aligned ones.
    static void ReconcilePaperLists(TppPrinterCapabilities* caps);
    static void ReconcileBinLists(TppPrinterCapabilities* caps);

protected:
    TCriticalSection lock_;
    TppPrinterCapabilities* capabilities_ = nullptr;

private:
    void QueryCapabilities(TppPrinterCapabilities* caps);

    QString driver_;
    QString device_;
    QString port_;
    QString name_;
    bool valid_ = true;
    bool local_;
};

// "Screen": no printer; 13 standard papers, "Custom" first, and the bin "Default".
class TppScreenPrinterInfo : public TppPrinterInfo {
    RL_CLASS(TppScreenPrinterInfo, TppPrinterInfo)
public:
    TppScreenPrinterInfo();
    TppPrinterCapabilities* GetCapabilities() override;
};

// The printers of the process: "Default" at 0, "Screen" at 1, then the spooler's printers.
class TppPrinterList : public TObject {
    RL_CLASS(TppPrinterList, TObject)
public:
    TppPrinterList();
    ~TppPrinterList() override;

    // Enumerates again and frees the shared printer. Entries of printers that are still
    // there are kept, so setups and printers never hold a freed entry; entries of printers
    // that went are kept (marked invalid) until the list goes.
    void Refresh();
    int GetCount();
    // The entry for a name: "Default" gives the default printer's; an unknown name gives
    // the default printer's too (exact is then false); none when there is no entry at all.
    TppPrinterInfo* FindPrinterInfo(const QString& name, bool* exact = nullptr);
    // Asks the spooler again; "Screen" when it names no printer of the list.
    QString GetDefaultPrinterName();
    QString DefaultPrinterName();
    QString GetNameForDevice(const QString& device);
    // The entry names, "Default" and "Screen" included.
    QStringList PrinterNames();
    void GetPrinterNames(TStrings* list);

    static QStringList SplitCommaList(const QString& text);

private:
    int IndexOf(const QString& name) const;

    TCriticalSection lock_;
    std::vector<TppPrinterInfo*> entries_;
    std::vector<TppPrinterInfo*> retired_;
    QString defaultPrinterName_;
};
