#pragma once
// TppScreenDevice ("Screen"): shows one page at a time. It asks the publisher for pages,
// draws the page it receives into a bitmap at the current zoom and tells the window that
// shows it (the preview's viewer, through IppScreenViewer) what changed. Without a viewer it
// draws at 100 %, as text search does. While later pages are only calculated, the shown
// page's page-count texts follow the growing count.

#include "platform/graphics/colors.h"
#include "report/engine/devices/drawcommandpainter.h"
#include "report/model/devices/device.h"

#include <functional>

class TBitmap;
class TppPage;
class TppProducer;

// What the screen device needs of the window that shows its pages.
class IppScreenViewer {
public:
    virtual ~IppScreenViewer() = default;
    virtual TppZoomSettingType ViewerZoomSetting() const = 0;
    virtual int ViewerZoomPercentage() const = 0;
    virtual TColor ViewerPageColor() const = 0;
    // The designer's Preview tab shows pages also while the report is designed.
    virtual bool ViewerDesignerMode() const = 0;
    virtual bool ViewerHasWindow() const = 0;
    // The viewer's size: the bitmap's before the first page.
    virtual TSize ViewerSize() const = 0;
    // The visible area of the box the page scrolls in.
    virtual TSize ScrollBoxSize() const = 0;
    virtual bool ScrollBoxVisible() const = 0;
    // Shows the box and runs makeBitmap while the window's updates are held (released also
    // on failure), then repaints.
    virtual void ShowScrollBox(const std::function<void()>& makeBitmap) = 0;
    virtual void ShowPaintBox() = 0;
    virtual void PaintPage() = 0;
    // Copies a rectangle of the bitmap onto the window at once.
    virtual void RepaintRect(const TRect& rect) = 0;
    virtual void UpdateScrollBars() = 0;
    virtual void StatusChanged() = 0;
    virtual void PageChanged() = 0;
    // The report's publisher goes: the viewer forgets the report.
    virtual void ReportGone() = 0;
};

class TppScreenDevice : public TppRasterDevice, public IppScreenDevice {
    RL_CLASS(TppScreenDevice, TppRasterDevice)
public:
    explicit TppScreenDevice(TComponent* owner);

    static QString ClassDeviceName() { return QStringLiteral("Screen"); }

    IppScreenViewer* Viewer() const { return viewer_; }
    // The window that shows the pages; the bitmap takes its size.
    void SetViewer(IppScreenViewer* viewer);
    // The producer of the publisher the device is attached to.
    TppProducer* Report() const;
    // The page shown (the device's own copy).
    TppPage* GetPage() const { return page_; }
    int GetAbsolutePageNo() const;
    TBitmap* PageBitmap() const { return bitmap_; }
    int CalculatedZoom() const { return calculatedZoom_; }
    int ZoomedWidth() const { return zoomedWidth_; }
    int ZoomedHeight() const { return zoomedHeight_; }
    // Where the page lies in the bitmap.
    int PageLeft() const { return pageLeft_; }
    int PageTop() const { return pageTop_; }
    bool Busy() const { return JobRunning(); }
    bool StatusEnabled() const { return statusEnabled_; }
    void SetStatusEnabled(bool value) { statusEnabled_ = value; }

    // After every redraw of the page (text search highlights there).
    TNotifyEvent AfterRedraw;

    // Navigation, each ignored while busy or cancelled, or when the page is shown already.
    void FirstPage();
    void LastPage();
    void GotoPage(int absolutePageNo);
    // Asks the publisher for pages (a single page: the one numbered).
    void RequestPages(TppPageSettingType setting, int pageNo);
    // The report cancels its job.
    void CancelReport();
    void RedrawPage();
    // The first clickable command of the shown page whose drawn rectangle holds the point
    // (edges included); none elsewhere.
    TppDrawCommand* FindClickable(int x, int y) const;

    void SetStatus(const QString& value) override;
    void CancelJob() override;
    bool DrawCommand(TppDrawCommand* command) override;
    bool RedrawDrawCommand(TppDrawCommand* command) override;
    void EndJob() override;
    bool RequiresFinalPages() const override { return false; }
    void ReceivePage(TppPage* page) override;
    void Reset() override;
    void StartJob() override;

    // IppScreenDevice
    TCanvas* GetCanvas() override;
    void CalcDrawPosition(TppDrawCommand* command) override;
    void DrawBorder(TppDrawCommand* command, const TRect& rect) override;
    double HorizontalZoom() const override { return scaleX_; }
    double VerticalZoom() const { return scaleY_; }

    void Notify(TppCommunicator* communicator, int operation) override;
    void EventNotify(TppCommunicator* sender, int eventID, TraParamList* params) override;
    void BeforeDestruction() override;

private:
    void ComputeZoom(int& bitmapWidth, int& bitmapHeight);
    void NewBitmap(int width, int height);
    void ProcessMessages();

    IppScreenViewer* viewer_ = nullptr;
    TppPage* page_;
    TBitmap* bitmap_;
    TppDrawCommandPainter painter_;
    int zoomedWidth_ = 0;
    int zoomedHeight_ = 0;
    double scaleX_ = 1;
    double scaleY_ = 1;
    int pageLeft_ = 0;
    int pageTop_ = 0;
    int calculatedZoom_ = 100;
    bool statusEnabled_ = true;
};
