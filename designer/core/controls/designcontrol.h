#pragma once
// TppDesignControl: the workspace control that stands for one component. It follows its
// component's bounds and repaints on its events, keeps the component in design state while
// bound, and paints a likeness of it from a cached bitmap. The painting code of every
// control class reads the component's properties by name only, so one control class serves
// every component class that offers those names.

#include "platform/core/alignment.h"
#include "platform/graphics/colors.h"
#include "platform/graphics/types.h"
#include "platform/ui/controls.h"
#include "report/foundation/rtti.h"

class TBitmap;
class TppBorder;
class TppCommunicator;
class TppComponent;
class TppDesignControlManager;
class TraParamList;

// Bounds locks: what a drag may not change.
constexpr int ppblLeft = 1;
constexpr int ppblTop = 2;
constexpr int ppblWidth = 4;
constexpr int ppblHeight = 8;

class TppDesignControl : public TGraphicControl {
    RL_CLASS(TppDesignControl, TGraphicControl)
public:
    explicit TppDesignControl(TComponent* owner);
    // Public, so the registry's virtual constructor can make any control class.
    ~TppDesignControl() override;

    TppDesignControlManager* Manager() const { return manager_; }
    void SetManager(TppDesignControlManager* manager) { manager_ = manager; }
    int BoundsLocks() const { return locks_; }
    void SetBoundsLocks(int locks) { locks_ = locks; }
    // How an empty picture is framed: dotted (True) or dashed.
    bool PlaceholderStyle() const { return placeholderStyle_; }
    void SetPlaceholderStyle(bool value) { placeholderStyle_ = value; }
    bool CacheValid() const { return cacheValid_; }
    // After every paint, with the control as sender (its Canvas is the surface).
    TNotifyEvent OnAfterPaint;

    // --- virtual operations, in slot order ------------------------------------------------
    // Locks from the component's ParentWidth and ParentHeight; designer message 1144.
    virtual void UpdateLocks();
    virtual bool UseBitmapCache();
    // Placed where the component lies on the workspace; hidden when clipped away.
    virtual void SyncBounds();
    virtual bool IsTransparent();
    virtual void DrawBorder(TCanvas* canvas, TppBorder* border);
    virtual void DrawContent(TCanvas* canvas);
    virtual void DrawOutline(TCanvas* canvas);
    virtual void SetComponent(TppComponent* component);
    virtual TppComponent* GetComponent() const { return component_; }
    virtual void HandleComponentEvent(TppCommunicator* sender, int eventID);
    virtual void ComponentFreed(TppCommunicator* sender, int operation);
    // The cache is drawn again before the next paint.
    void Invalidate() override;

    // Passes a designer message through the component; nothing without one.
    void NotifyDesigner(int message, int code, TObject* object);

    // --- the component's properties by name ---------------------------------------------------
    const TraRTTI* GetRTTIClass() const;
    bool HasProperty(const QString& name) const;
    // False when the component's class describes no such property.
    bool GetPropValue(const QString& name, TraValue& value) const;
    bool PropBool(const QString& name, bool fallback = false) const;
    int PropInt(const QString& name, int fallback = 0) const;
    float PropSingle(const QString& name, float fallback = 0) const;
    QString PropString(const QString& name) const;
    TObject* PropObject(const QString& name) const;
    // The component's background colour, and whether it has none.
    TColor GetBackgroundColor() const;

    // --- painting aids ---------------------------------------------------------------------
    // The cached bitmap's canvas, sized to the component.
    TCanvas* GetCacheCanvas();
    TBitmap* CacheBitmap() const { return cache_; }
    // Fills r with colour, leaving out a pixel on each side that carries a border line.
    void FillBackground(TCanvas* canvas, TRect r, TColor color, TppBorder* border);
    // r moved inside the border lines that text of the alignment (0 left, 1 right,
    // 2 centre, 3 justified) must keep clear of.
    TRect GetTextRect(TppBorder* border, TRect r, int alignment) const;
    static int GetTextAlignment(TAlignment alignment);
    // (0, 0, width, height) of what the control shows: the component in screen pixels.
    virtual TRect ComponentClientRect() const;

    void BeforeDestruction() override;

protected:
    void Paint() override;
    // True while DrawContent runs: what the painting code reads may ask for a repaint (a
    // memo refreshes its lines, a picture loads), which must not paint the control again.
    bool Painting() const { return painting_; }
    // The border the component offers by name, or none.
    TppBorder* ComponentBorder() const;
    // A visible border, or none.
    TppBorder* VisibleBorder() const;

private:
    void ListenerEvent(TObject* sender, TppCommunicator* communicator, int eventID,
                       TraParamList* params);
    void ListenerNotify(TObject* sender, TppCommunicator* communicator, int operation);

    TppComponent* component_ = nullptr;
    TppDesignControlManager* manager_ = nullptr;
    int locks_ = 0;
    bool placeholderStyle_ = true;
    TBitmap* cache_ = nullptr;
    bool cacheValid_ = false;
    bool destroying_ = false;
    bool painting_ = false;
    TppCommunicator* listener_;
};
