#pragma once
// Docking: moving controls (tool bars) and forms (tool windows) between dock sites and
// floating windows with the mouse.
//
// A dock site is a windowed control with DockSite set; the control bar takes tool bars,
// a panel with a TDockTree takes forms, stacked under caption bars. A docking drag is a
// TDragDockObject: it follows the mouse, asks the site under the cursor (DockOver)
// whether the client may dock there, shows where it would go, and on release docks the
// client there (DockDrop) or floats it. A control floats in a TFloatingWindow; a form
// floats as itself. Drags run on the mouse events of the application, so they survive
// the client's widget changing window under the cursor.

#include "platform/graphics/types.h"
#include "platform/ui/forms.h"

#include <QPointer>
#include <memory>
#include <vector>

class QRubberBand;
class QWidget;
class TCanvas;

class TDragDockObject {
public:
    // client: the control or form being dragged; grab: the cursor's position (screen).
    TDragDockObject(TComponent* client, TPoint grab);
    virtual ~TDragDockObject();
    TDragDockObject(const TDragDockObject&) = delete;
    TDragDockObject& operator=(const TDragDockObject&) = delete;

    TComponent* Control() const { return control_; }
    // The cursor (screen pixels) at the last step.
    TPoint DragPos() const { return dragPos_; }
    // Where the client would go now (screen pixels); a site's DockOver may change it.
    TRect DockRect;
    // The site that accepts the client at the cursor, or none (it would float).
    TWinControl* DragTarget() const { return target_; }
    TAlign DropAlign = alNone;
    // The client's area when the drag began (screen pixels) and its size floating.
    TRect StartRect() const { return startRect_; }

    // Called once the drag has begun (the first step follows at once).
    virtual void Started() {}
    // One step of the mouse: finds the site, sets DockRect and shows it.
    virtual void MoveTo(TPoint cursor);
    // The button was released: the client docks at the target or floats at DockRect.
    virtual void Drop();
    // Escape: nothing changes.
    virtual void Cancel();

    // The rectangle the client takes when it floats under the cursor.
    virtual TRect FloatRect(TPoint cursor) const;
    // Shows and hides the outline of DockRect.
    virtual void DrawDragDockImage();
    virtual void EraseDragDockImage();

protected:
    // The site under the cursor that accepts the client (DockOver), or none.
    TWinControl* FindTarget(TPoint cursor);

private:
    TComponent* control_;
    TPoint grab_;
    TPoint dragPos_;
    TRect startRect_;
    TWinControl* target_ = nullptr;
    std::unique_ptr<QRubberBand> frame_;
};

// Runs one docking drag at a time on the application's mouse events, from BeginDrag
// (or a caption bar) until the left button is released or Escape is pressed.
class TDockDrag {
public:
    // Takes the object; nothing when a drag runs already. Not immediate: the drag begins
    // once the mouse moved the drag threshold from cursor.
    static void Start(std::unique_ptr<TDragDockObject> object, TPoint cursor,
                      bool immediate = true);
    static bool Active();
    static TDragDockObject* Current();
    // The steps, also for tests that move the mouse by hand (screen pixels).
    static void Move(TPoint cursor);
    static void Finish(TPoint cursor);
    static void Abort();
    // Keeps the mouse events coming to widget while the drag runs (the client's window
    // may change under the cursor).
    static void GrabMouse(QWidget* widget);
};

// Lays out the forms docked in a site one above the other, each under a caption bar
// that the user drags to undock it and whose cross closes it; the bars between them can
// be dragged to share the height differently.
class TDockTree {
public:
    explicit TDockTree(TWinControl* site);
    virtual ~TDockTree();
    TDockTree(const TDockTree&) = delete;
    TDockTree& operator=(const TDockTree&) = delete;

    TWinControl* DockSite() const { return site_; }
    // The height of a caption bar.
    virtual int GrabberSize() const { return 15; }

    void InsertControl(TComponent* client, TAlign align);
    void RemoveControl(TComponent* client);
    // Places every visible client again (at once when force, else unless updating).
    void ResetBounds(bool force);
    void BeginUpdate();
    void EndUpdate();
    bool Updating() const { return updateCount_ > 0; }

    // The zone of a client: its caption bar and its area, in site pixels (empty when the
    // client is hidden or not docked here).
    TRect ZoneRect(TComponent* client) const;
    // Where a client dropped at the site point would go (site pixels).
    virtual TRect DropRect(TComponent* client, TPoint point) const;
    // The client's area inside its zone: below the caption bar.
    virtual void AdjustDockRect(TComponent* client, TRect& rect) const;
    // Draws the caption bar of a client whose zone is rect.
    virtual void PaintDockFrame(TCanvas* canvas, TComponent* client, const TRect& rect);
    // The close cross inside a zone's caption bar.
    virtual TRect CloseButtonRect(const TRect& zone) const;
    void PaintSite(QPaintDevice* device);

    // The site's mouse (site pixels); true when it was on a caption bar or a divider.
    bool MouseDown(TMouseButton button, int x, int y);
    bool MouseMove(int x, int y);
    bool MouseUp(TMouseButton button, int x, int y);

private:
    struct Zone {
        TComponent* client;
        int size; // the wanted height
    };
    std::vector<const Zone*> VisibleZones() const;
    const Zone* ZoneAt(int y) const;
    int DividerAt(int y) const;

    TWinControl* site_;
    std::vector<Zone> zones_;
    int updateCount_ = 0;
    // A caption bar pressed (a drag may start) or a divider being dragged.
    TComponent* pressed_ = nullptr;
    TPoint pressedAt_;
    int divider_ = -1;
};

// The window a floating control sits in: a small tool window with a caption bar drawn by
// the platform (the control's name), sized to the control.
class TFloatingWindow : public TForm {
    RL_CLASS(TFloatingWindow, TForm)
public:
    explicit TFloatingWindow(TComponent* owner);

    // The control it holds (none once the control docked elsewhere or went).
    TControl* Client() const { return client_; }
    void SetClient(TControl* control);
    // Sizes the window to its client and its caption bar.
    void FitClient();

    TComponent* DockDragClient() override { return client_; }
    TDragDockObject* CreateDockObject(const TPoint& grab) override;
    void Notification(TComponent* component, TOperation operation) override;

protected:
    ~TFloatingWindow() override;
    // Closing the window hides the control with it.
    void DoClose(TCloseAction& action) override;

private:
    TControl* client_ = nullptr;
};

// Every dock site, for finding the one under the cursor; SetDockSite keeps the list.
std::vector<TWinControl*> ppDockSites();
void ppRegisterDockSite(TWinControl* site, bool add);
// A client's screen rectangle (control or form); empty without a window.
TRect ppDockClientScreenRect(TComponent* client);
// Whether a dock client (control or form) is visible.
bool ppDockClientVisible(TComponent* client);
