#pragma once
// TppDevice: the base of every output device (printer, screen, text files, archive). The
// job protocol (start, receive pages, end or cancel), the page request the device asks
// with, and the drawing entry points. Devices attach to a report's publisher, which hands
// them the pages. The concrete devices live with the engine and register their classes
// in the device class registry.

#include "report/foundation/communicator.h"
#include "report/foundation/types.h"

class TCanvas;
class TppCustomCancelDialog;
class TppDrawCommand;
class TppPage;
class TppPageRequest;
class TppPublisher;
class TppPrinter;
class TStrings;
struct TRect;

using TppPageEvent = TEvent<void(TObject* Sender, TppPage* aPage)>;

class TppDevice : public TppCommunicator {
    RL_CLASS(TppDevice, TppCommunicator)
public:
    explicit TppDevice(TComponent* owner);

    // The name the class is registered under (the class name when it is not registered).
    QString DeviceName() const;

    TppPublisher* Publisher() const { return publisher_; }
    // Leaves the old publisher, joins the new one (none detaches).
    void SetPublisher(TppPublisher* publisher);
    // The device's own request.
    TppPageRequest* PageRequest() const { return pageRequest_; }
    // Copies.
    void SetPageRequest(TppPageRequest* request);
    void SetPageSetting(TppPageSettingType setting);
    bool Active() const { return active_; }
    // Ignored while a job runs.
    void SetActive(bool value);
    bool JobRunning() const { return jobRunning_; }
    bool JobCancelled() const { return jobCancelled_; }
    bool AwaitingPages() const { return awaitingPages_; }
    void SetAwaitingPages(bool value) { awaitingPages_ = value; }
    // The last page received belongs to the device's request.
    bool PageWasRequested() const { return pageWasRequested_; }
    // The last page received is only a progress page, not to be output.
    bool MessagePage() const { return messagePage_; }
    bool Stackable() const { return stackable_; }
    QString StackName() const { return stackName_; }
    QString Status() const { return status_; }
    TppCustomCancelDialog* CancelDialog() const { return cancelDialog_; }
    void SetCancelDialog(TppCustomCancelDialog* dialog) { cancelDialog_ = dialog; }
    int LanguageIndex() const { return languageIndex_; }
    void SetLanguageIndex(int value) { languageIndex_ = value; }

    TNotifyEvent JobStartedHandler;
    TNotifyEvent JobEndedHandler;
    TNotifyEvent JobCancelledHandler;
    TNotifyEvent PageRequestingHandler;
    TppPageEvent PageReceivedHandler;
    TNotifyEvent PublisherChangedHandler;

    // Both only while the device has no publisher and runs no job.
    virtual void SetStackable(bool value);
    virtual void SetStackName(const QString& value);
    virtual void SetStatus(const QString& value);
    virtual void CancelJob();
    // Whether the command was drawn.
    virtual bool DrawCommand(TppDrawCommand* command);
    virtual bool RedrawDrawCommand(TppDrawCommand* command);
    virtual void EndJob();
    // Whether only final pages count as real output (the screen device answers false).
    virtual bool RequiresFinalPages() const { return true; }
    virtual void ReceivePage(TppPage* page);
    virtual void Reset();
    virtual void StartJob();

    // Asks the publisher for the pages of the own request; ends the job once every page
    // came.
    void RequestPage();
    // Draws each command that starts on the page (left within its width, top within its
    // height).
    void DrawPage(TppPage* page);

    void Notify(TppCommunicator* communicator, int operation) override;
    void BeforeDestruction() override;

private:
    friend class TppPublisher;
    TppPublisher* publisher_ = nullptr;
    TppPageRequest* pageRequest_;
    bool active_ = true;
    bool jobRunning_ = false;
    bool jobCancelled_ = false;
    bool awaitingPages_ = true;
    bool pageWasRequested_ = false;
    bool messagePage_ = false;
    bool stackable_ = false;
    QString stackName_;
    QString status_;
    TppCustomCancelDialog* cancelDialog_ = nullptr;
    int languageIndex_ = 0;
};

// The base of the printer and screen devices; adds nothing.
class TppRasterDevice : public TppDevice {
    RL_CLASS(TppRasterDevice, TppDevice)
public:
    explicit TppRasterDevice(TComponent* owner) : TppDevice(owner) {}
};

// What the producer needs of the devices it makes for a job; the engine's devices
// implement these beside TppDevice.
class IppPrinterDevice {
public:
    virtual ~IppPrinterDevice() = default;
    // The device's printer; it follows the printer setup it is given.
    virtual TppPrinter* GetPrinter() = 0;
};

// What draw commands that paint themselves (bar codes, rich text) need of a device that
// draws onto a canvas at its own resolution: the printer device implements it, and the
// screen device through IppScreenDevice.
class IppCanvasDevice {
public:
    virtual ~IppCanvasDevice() = default;
    // The canvas of the page being drawn; its pixels per inch are the device's.
    virtual TCanvas* GetCanvas() = 0;
    // The command's rectangle in device pixels, recorded as its drawn rectangle
    // (TppDrawCommand::GetDrawRect).
    virtual void CalcDrawPosition(TppDrawCommand* command) = 0;
    // The sides the command's border names, around rect (device pixels).
    virtual void DrawBorder(TppDrawCommand* command, const TRect& rect) = 0;
};

// The screen device: its canvas is the viewer's page bitmap at the screen's pixels per
// inch, and the page is shown zoomed.
class IppScreenDevice : public IppCanvasDevice {
public:
    // 1 at 100 %.
    virtual double HorizontalZoom() const = 0;
};

class IppFileDevice {
public:
    virtual ~IppFileDevice() = default;
    virtual QString GetFileName() const = 0;
    virtual void SetFileName(const QString& fileName) = 0;
};

class IppTextFileDevice {
public:
    virtual ~IppTextFileDevice() = default;
    virtual void SetReport(TComponent* report) = 0;
    // Called for every text the device writes; the callback may change the text.
    virtual void SetOnSaveText(const TppSaveTextEvent& handler) = 0;
    virtual void SetFileType(TppFileType fileType) = 0;
};

// The device class registry: device classes by their device name ("Printer", "Screen",
// "TextFile", "ReportTextFile", "ArchiveFile"), in registration order. Registering also
// registers the class for streaming. Names compare without regard to case.
void ppRegisterDeviceClass(TClass deviceClass, const QString& deviceName);
template <class T> void ppRegisterDeviceClass() {
    ppRegisterDeviceClass(T::StaticClass(), T::ClassDeviceName());
}
void ppUnRegisterDeviceClass(TClass deviceClass);
// Appends the device names, in registration order.
void ppGetDeviceNames(TStrings* list);
// None when no class is registered under the name; of several, the latest.
TClass ppFindDeviceClass(const QString& deviceName);
// The registered name of a device class; its class name when it is not registered.
QString ppDeviceClassName(TClass deviceClass);
// Whether cls is the class named ancestorName or derives from it. The model knows the
// engine's device classes only by name.
bool ppClassDescendsFrom(TClass cls, const QString& ancestorName);
// The unit's shutdown.
void ppFreeDeviceClassRegistry();

// Font names that only the screen knows, replaced for output.
class TppDeviceSubstitutions {
public:
    // Exact, case-sensitive matches; every other name comes back unchanged.
    static QString SubstituteFontName(const QString& fontName);
};
