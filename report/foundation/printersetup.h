#pragma once
// The printer settings of a report, a page, a printer object or a dialog. Lengths are kept
// in a page definition in thousandths of a millimetre and shown as Single values in Units.
// A paper is known by name against the current printer's list, by size within 1 mm, and
// in streams also by paper number, so templates move between printers.

#include "platform/core/events.h"
#include "platform/core/persistent.h"
#include "platform/core/threads.h"
#include "platform/printing/orientation.h"
#include "report/foundation/rtti.h"
#include "report/foundation/types.h"

class TComponent;
class TppPageDef;
class TppPrinterInfo;
class TFiler;
class TStrings;
class TStringList;

using TppGetPrinterEvent = TEvent<void(TObject* sender, TObject*& printer)>;
using TppPageDefChangingEvent = TEvent<void(TObject* sender, TppPageDef* newPageDef, bool& accept)>;

class TppPrinterSetup : public TPersistent {
    RL_CLASS(TppPrinterSetup, TPersistent)
public:
    explicit TppPrinterSetup(TComponent* owner = nullptr);
    ~TppPrinterSetup() override;

    void Assign(TPersistent* source) override;
    void DefineProperties(TFiler* filer) override;
    TPersistent* GetOwner() const override;
    // Reports and pages call it after loading.
    virtual void Loaded() {}

    QString BinName() const;
    void SetBinName(const QString& value);
    bool Collation() const;
    void SetCollation(bool value);
    int Copies() const;
    void SetCopies(int value);
    QString DocumentName() const;
    void SetDocumentName(const QString& value);
    TppDuplexType Duplex() const;
    void SetDuplex(TppDuplexType value);
    float MarginBottom() const;
    void SetMarginBottom(float value);
    float MarginLeft() const;
    void SetMarginLeft(float value);
    float MarginRight() const;
    void SetMarginRight(float value);
    float MarginTop() const;
    void SetMarginTop(float value);
    TPrinterOrientation Orientation() const;
    void SetOrientation(TPrinterOrientation value);
    float PaperHeight() const;
    void SetPaperHeight(float value);
    // Resolves a paper number read from a stream, and a "Custom" paper by its size.
    QString PaperName() const;
    void SetPaperName(const QString& value);
    float PaperWidth() const;
    void SetPaperWidth(float value);
    QString PrinterName() const;
    void SetPrinterName(const QString& value);
    TppUnitType Units() const;
    void SetUnits(TppUnitType value);

    // The margins and the paper's size in Units that the page takes, the other values as
    // they are: the page definition's ranges (TppPageDef) in Units.
    TValueRange MarginBottomRange() const;
    TValueRange MarginLeftRange() const;
    TValueRange MarginRightRange() const;
    TValueRange MarginTopRange() const;
    TValueRange PaperHeightRange() const;
    TValueRange PaperWidthRange() const;

    TppPageDef* PageDef() const { return pageDef_; }
    // Lists kept by the setup for by-name access, filled on each call.
    TStrings* BinNames() const;
    TStrings* PaperNames() const;
    TStrings* PrinterNames() const;
    TppPrinterInfo* PrinterInfo() const;

    void GetBinNames(TStrings* list) const;
    void GetPaperNames(TStrings* list) const;
    void GetPrinterNames(TStrings* list) const;
    QString GetPrinterDescription() const;
    // The paper number of the current paper; 0 without a printer entry.
    int GetPaperSize() const;
    QString GetPaperNameForNumber(int number) const;
    float GetPrintableHeight() const;
    float GetPrintableWidth() const;
    TObject* GetPrinterForUnits() const;
    // The first paper of the entry within 1 mm of the size (in Units), else "Custom";
    // empty without an entry.
    QString MatchPaperName(float width, float height) const;

    void AssignDevModeValues(TppPrinterSetup* source);
    bool IsEqual(const TppPrinterSetup* other) const;
    bool IsPageEqual(const TppPrinterSetup* other) const;
    // Streams older than version 3000 carry the paper size as PaperWidth and PaperHeight in
    // the report's units: the page takes them (in Units, set by the report first).
    void ConvertStreamedPaperSize();
    bool IsEventsActive() const;
    // Printer objects turn events off while they read or write the device mode.
    void SetEventsEnabled(bool value);
    bool EventsEnabled() const;

    TppGetPrinterEvent OnGetPrinter;
    TppPageDefChangingEvent OnPageDefChanging;
    TNotifyEvent OnPageDefChange;
    TNotifyEvent OnChange;

private:
    TValueRange PaperRange(const TValueRange& mmRange, int axis) const;
    TValueRange InUnits(const TValueRange& mmRange, int axis) const;
    bool OwnerStreaming() const;
    bool IsReading() const;
    void ResolvePendingPaper() const;
    bool LookupPaperSize(const QString& name, float& width, float& height) const;
    bool TryPageDef();
    void DoChange();
    void DoPageDefChange();
    float ToUnits(int value, int axis) const;
    int FromUnits(float value, int axis) const;
    void SetMargin(int which, float value);
    void SetPaperDim(bool height, float value);
    TppPrinterInfo* EntryForLists() const;

    mutable TCriticalSection lock_;
    bool events_ = true;
    QString binName_;
    bool collation_ = true;
    int copies_ = 1;
    QString documentName_;
    TppDuplexType duplex_ = dpNone;
    TppPageDef* scratch_;
    TPrinterOrientation orientation_ = poPortrait;
    TppPageDef* pageDef_;
    mutable QString paperName_;
    QString printerName_;
    TppPrinterInfo* printerInfo_ = nullptr;
    TComponent* owner_;
    TppUnitType units_ = utInches;
    mutable int pendingPaperNumber_ = 0;
    mutable TStringList* nameLists_[3] = {nullptr, nullptr, nullptr};
    float pendingHeight_ = 0;
    float pendingWidth_ = 0;
};

// By-name access to a printer setup's lists, page definition and settings.
class TraTppPrinterSetupRTTI : public TraTObjectRTTI {
    RA_RTTI_CLASS(TraTppPrinterSetupRTTI, TraTObjectRTTI)
public:
    TClass DescribedClass() const override;
    bool GetPropDescription(TClass cls, const QString& name,
                            TraPropDescription& desc) const override;
    bool GetPropValue(TObject* obj, const QString& name, TraValue& value) const override;
    bool SetPropValue(TObject* obj, const QString& name, const TraValue& value) const override;
};
