#pragma once
// TppDrawCommand: a device-independent record of what to draw where on a page, in
// thousandths of a millimetre from the page's top left corner. Components make them while
// the engine lays a page out; devices draw them; page archives store them.

#include "platform/graphics/types.h"
#include "report/foundation/relative.h"
#include "report/foundation/rtti.h"
#include "report/foundation/types.h"

#include <array>

class TppBorder;
class TppDevice;
class TppPage;

class TppDrawCommand : public TppRelative {
    RL_CLASS(TppDrawCommand, TppRelative)
public:
    explicit TppDrawCommand(TComponent* owner);

    // The base part from any draw command; anything that is not one raises the platform's
    // assignment error.
    void Assign(TPersistent* source) override;

    // Asks the device to draw this command; its answer.
    virtual bool Draw(TppDevice* device);
    // Same rectangle.
    virtual bool IsEqual(const TppDrawCommand* other) const;
    // Shows values known only later (page counts) and recomputes them on Update.
    virtual bool IsUpdateable() const { return false; }
    // Recomputes page-dependent content; whether it changed.
    virtual bool Update() { return false; }

    TppPage* Page() const { return page_; }
    // Leaves the old page and joins the new one (none detaches).
    void SetPage(TppPage* page);

    int Left() const { return left_; }
    void SetLeft(int value) { left_ = value; }
    int Top() const { return top_; }
    void SetTop(int value) { top_ = value; }
    int Width() const { return width_; }
    void SetWidth(int value) { width_ = value; }
    int Height() const { return height_; }
    void SetHeight(int value) { height_ = value; }
    void SetBounds(int left, int top, int width, int height);
    TppBorder* Border() const { return border_; }
    // Copies.
    void SetBorder(TppBorder* value);
    // Whether the border goes into a stream: only a visible one.
    bool BorderStored() const;
    bool Clickable() const { return clickable_; }
    void SetClickable(bool value) { clickable_ = value; }
    TppDataType DataType() const { return dataType_; }
    void SetDataType(TppDataType value) { dataType_ = value; }

    // The band whose component made the command; cleared when the band is freed.
    TComponent* Band() const { return band_; }
    void SetBand(TComponent* band);
    // The page definition's printable rectangle when the command was made.
    const TRect& PrintableRect() const { return printableRect_; }
    void SetPrintableRect(const TRect& rect) { printableRect_ = rect; }
    // Screen pixels, recorded by the screen device when it draws the command.
    TRect GetDrawRect() const;
    void SetDrawRect(const TRect& rect);
    // For commands of a drill-down component: the key of the sub-report instance they
    // expand.
    QString ExpansionKey() const { return expansionKey_; }
    void SetExpansionKey(const QString& key) { expansionKey_ = key; }
    // The click operation of the component that made the command; the sender is the
    // command. Cleared when that component is freed.
    TNotifyEvent OnClick() const { return onClick_; }
    void SetOnClick(const TNotifyEvent& handler);
    void DoOnClick();
    // Set by a click handler to have the viewer generate and show the page again.
    bool RedrawPage() const { return redrawPage_; }
    void SetRedrawPage(bool value) { redrawPage_ = value; }

    // Makes the command as new for its page to use again, when its class resets all it
    // holds and nothing else refers to it; false leaves it as it was.
    bool ResetForReuse();
    // Drops the links to components the command referred to before a reset and was not
    // given again.
    void ReleaseParkedLinks();

    // A page parent goes through SetPage.
    void SetParent(TppRelative* parent) override;
    void Notification(TComponent* component, TOperation operation) override;
    void BeforeDestruction() override;

protected:
    friend class TppPage;
    // Keeps a free notification on a component the command refers to.
    void Track(TComponent* oldRef, TComponent* newRef);
    // Whether one of the command's references is component.
    bool RefersTo(const TComponent* component) const;
    // A subclass's own linked reference, if any.
    virtual TComponent* ExtraReference() const { return nullptr; }
    // The class whose ResetFields covers every field; a subclass that adds fields without
    // its own reset answers its parent's class and is not reused.
    virtual TClass ReusableClass() const { return nullptr; }
    // The values of a new command; references go through Park.
    virtual void ResetFields();
    void ResetBorder();
    // The border has the values of `value` and its positions were taken into account.
    bool BorderSettledAs(const TppBorder& value) const;
    // Clears a reference but keeps its link for a while: the next page mostly gives the
    // same component again.
    void Park(TComponent* ref);

private:
    TppPage* page_ = nullptr;
    int left_ = 0;
    int top_ = 0;
    int width_ = 0;
    int height_ = 0;
    TppBorder* border_;
    bool clickable_ = false;
    TppDataType dataType_ = dtString;
    TComponent* band_ = nullptr;
    TRect printableRect_;
    // Left, right, top, bottom, as the screen device records them.
    int drawLeft_ = 0;
    int drawRight_ = 0;
    int drawTop_ = 0;
    int drawBottom_ = 0;
    QString expansionKey_;
    TNotifyEvent onClick_;
    bool redrawPage_ = false;
    // Components still linked after a reset: the band, the click target, a text's component.
    std::array<TComponent*, 3> parked_{};
};

// By-name access: Page (writing it calls SetPage), Clickable (read-only), RedrawPage.
class TraTppDrawCommandRTTI : public TraTppRelativeRTTI {
    RA_RTTI_CLASS(TraTppDrawCommandRTTI, TraTppRelativeRTTI)
public:
    TClass DescribedClass() const override;
    bool GetPropDescription(TClass cls, const QString& name,
                            TraPropDescription& desc) const override;
    bool GetPropValue(TObject* obj, const QString& name, TraValue& value) const override;
    bool SetPropValue(TObject* obj, const QString& name, const TraValue& value) const override;
};
