#pragma once
// TppViewer: the panel that shows a report's pages. It owns the screen device, which it
// attaches to its report's publisher, and shows the device's page bitmap in a paint box
// inside a scroll box: zoom (whole page, page width, 100 %, a percentage), navigation,
// scrolling, printing the shown report and clicks on clickable draw commands. The print
// preview window and the designer's Preview tab each place one.

#include "platform/ui/extctrls.h"
#include "report/engine/devices/screendevice.h"

class TppCommunicator;
class TppDrawCommand;
class TppPage;
class TppPrinterSetup;
class TppProducer;
class TppScrollBox;
class TppViewer;

// The paint box of the viewer: it shows the screen device's bitmap.
class TppPaintBox : public TPaintBox {
    RL_CLASS(TppPaintBox, TPaintBox)
public:
    explicit TppPaintBox(TComponent* owner) : TPaintBox(owner) {}

    TppScreenDevice* ScreenDevice() const { return screenDevice_; }
    void SetScreenDevice(TppScreenDevice* device) { screenDevice_ = device; }

protected:
    ~TppPaintBox() override;

private:
    TppScreenDevice* screenDevice_ = nullptr;
};

class TppViewer : public TPanel, public IppScreenViewer {
    RL_CLASS(TppViewer, TPanel)
public:
    explicit TppViewer(TComponent* owner);

    TppProducer* Report() const { return report_; }
    // Attaches the screen device to the report's publisher and its events (none detaches).
    void SetReport(TppProducer* report);
    TppZoomSettingType ZoomSetting() const { return zoomSetting_; }
    void SetZoomSetting(TppZoomSettingType value);
    int ZoomPercentage() const { return zoomPercentage_; }
    // Kept within 25..250; the zoom becomes a percentage.
    void SetZoomPercentage(int value);
    TColor PageColor() const { return pageColor_; }
    void SetPageColor(TColor value);
    // The designer's Preview tab sets it on its viewer.
    bool DesignerMode() const { return designerMode_; }
    void SetDesignerMode(bool value) { designerMode_ = value; }

    TNotifyEvent OnPageChange;
    TNotifyEvent OnPrintStateChange;
    TNotifyEvent OnStatusChange;
    // Set by the preview that owns the viewer.
    TNotifyEvent AfterReset;

    TppScreenDevice* ScreenDevice() const { return screenDevice_; }
    TppScrollBox* ScrollBox() const { return scrollBox_; }
    TppPaintBox* PaintBox() const { return paintBox_; }
    // The communicator the viewer's notifications go out through (events 94 to 97), and
    // that hears the end of a print started here.
    TppCommunicator* Listener() const { return listener_; }

    int AbsolutePageNo() const;
    int CalculatedZoom() const;
    QString Status() const;
    bool Busy() const;
    TppPage* CurrentPage() const;
    bool Resizing() const { return resizing_ > 0; }
    void SetResizing(bool value);

    void Reset();
    // Generates the report again from its first page.
    void RegenerateReport();
    void DisplayAutoSearchDialog();
    void Cancel();
    // Prints the shown report on the printer and comes back to the preview afterwards,
    // also when printing failed.
    void Print();
    void GotoPage(int absolutePageNo);
    void NextPage();
    void PriorPage();
    void FirstPage();
    void LastPage();
    // 0 up, 1 down, 2 left, 3 right: by a box's height or width.
    void ScrollPage(int direction);

    // IppScreenViewer
    TppZoomSettingType ViewerZoomSetting() const override { return zoomSetting_; }
    int ViewerZoomPercentage() const override { return zoomPercentage_; }
    TColor ViewerPageColor() const override { return pageColor_; }
    bool ViewerDesignerMode() const override { return designerMode_; }
    bool ViewerHasWindow() const override { return HandleAllocated(); }
    TSize ViewerSize() const override;
    TSize ScrollBoxSize() const override;
    bool ScrollBoxVisible() const override;
    void ShowScrollBox(const std::function<void()>& makeBitmap) override;
    void ShowPaintBox() override;
    void PaintPage() override;
    void RepaintRect(const TRect& rect) override;
    void UpdateScrollBars() override;
    void StatusChanged() override;
    void PageChanged() override;
    void ReportGone() override;

    void Notification(TComponent* component, TOperation operation) override;
    void BeforeDestruction() override;

protected:
    ~TppViewer() override;
    void BoundsChanged() override;
    void CursorChanged() override;

private:
    void CreateControls();
    bool CanDraw() const;
    void CopyPageSize();
    void Resize();
    void PrintStateChanged();
    void AfterResetDone();
    void SendViewerEvent(int eventID);
    // What a print from here changed on the report goes back; never fails.
    void RestoreAfterPrint();
    // A print that changed the paper size: the shown page is generated again.
    void ShowNewPageSize();
    void ListenerEvent(TObject* sender, TppCommunicator* communicator, int eventID,
                       TraParamList* params);
    void PaintBoxPaint(TObject* sender);
    void PaintBoxClick(TObject* sender);
    void PaintBoxMouseDown(TObject* sender, TMouseButton button, TShiftState shift, int x, int y);
    void PaintBoxMouseMove(TObject* sender, TShiftState shift, int x, int y);

    TppProducer* report_ = nullptr;
    TppZoomSettingType zoomSetting_ = zsWholePage;
    int zoomPercentage_ = 100;
    TColor pageColor_ = clWindow;
    bool designerMode_ = false;
    TppScreenDevice* screenDevice_ = nullptr;
    TppCommunicator* listener_ = nullptr;
    TppScrollBox* scrollBox_ = nullptr;
    TppPaintBox* paintBox_ = nullptr;
    TCursor paintBoxCursor_ = crDefault;
    // Where the mouse was last over the paint box, and the command clicked there.
    TPoint mouse_;
    TppDrawCommand* clicked_ = nullptr;
    bool hovering_ = false;
    bool pageReady_ = false;
    bool resetScrollPositions_ = true;
    int resizing_ = 0;
    TppZoomSettingType appliedZoom_ = zsWholePage;
    // While a print started here runs: what it changed on the report.
    bool printing_ = false;
    QString savedDeviceType_;
    TppPrinterSetup* savedPrinterSetup_ = nullptr;
    bool savedShowAutoSearchDialog_ = false;
    bool pageSizeChanged_ = false;
};
