#pragma once
// TppCustomText: the base of every text component. One block of text, turned by Angle or
// not, sized to the text when AutoSize is on, word-wrapped (or broken inside words with
// CharWrap), passed through OnGetText before it prints, and written to delimited text files
// in the band's save order. Its draw command is a TppDrawText.

#include "report/components/customcomponent.h"
#include "report/model/bands/band.h"
#include "report/model/groups/group.h"

#include <vector>

class TStrings;
class TppGroup;

class TppCustomText : public TppCustomComponent, public IppSaveText, public IppBreakText {
    RL_CLASS(TppCustomText, TppCustomComponent)
public:
    explicit TppCustomText(TComponent* owner);

    // Degrees counter-clockwise, 0..359; a non-zero angle turns word wrap off.
    int Angle() const { return angle_; }
    // Takes -359..359 (AngleRange), a negative angle stored as its turn the other way; any
    // other value keeps the angle (and still turns word wrap off when not 0).
    void SetAngle(int value);
    static constexpr int MaxAngle = 359;
    static TValueRange AngleRange() { return {-MaxAngle, MaxAngle}; }
    bool CharWrap() const { return charWrap_; }
    void SetCharWrap(bool value);
    const QString& DisplayFormat() const { return displayFormat_; }
    virtual void SetDisplayFormat(const QString& value);
    // Where rotated text starts, relative to the component's top-left corner.
    int RotatedOriginLeft() const { return rotatedOriginLeft_; }
    int RotatedOriginTop() const { return rotatedOriginTop_; }

    // --- delimited text files --------------------------------------------------------------------
    bool Save() const { return save_; }
    void SetSave(bool value);
    int SaveLength() const { return saveLength_; }
    void SetSaveLength(int value);
    // The position in the band's save list; -1 without band.
    int GetSaveOrder() const;
    void SetSaveOrder(int value);
    // The order a stream gave, kept until the band orders its list; else the order it has.
    int GetStoredSaveOrder() const override;
    void MoveSaveOrder(int value) override;
    bool GetSave() const override { return save_; }

    // Groups that break on this component's text; each is linked, so that either may go first.
    void AddBreakGroup(TppGroup* group) override;
    void RemoveBreakGroup(TppGroup* group) override;
    int BreakGroupCount() const { return static_cast<int>(breakGroups_.size()); }

    // The bounds for a measured text (0, 0, W, H): left, top, width and height.
    void AdjustBounds(const TRect& measured, TRect& result);
    // The bounds automatic sizing gives the text now (left, top, width and height,
    // thousandths), measured as UpdateBounds measures, without taking them: the designer
    // shows an auto-sized text at the size it prints with. False when the text is not
    // auto-sized or nothing can be measured (printing, reading, an empty rotated text).
    bool CalcAutoSizeBounds(TRect& bounds);

    // The text before OnGetText.
    virtual QString GetRawText() { return Text(); }

    TppGetTextEvent OnGetText;
    TppFormatEvent OnFormat;

    // --- overrides -------------------------------------------------------------------------------
    QString GetText() override;
    QString GetDescription() override;
    void SetCaption(const QString& value) override;
    void SetFont(TFont* value) override;
    void SetWordWrap(bool value) override;
    void UpdateBounds() override;
    // An auto-sized text edited in the designer keeps the box its text needs: a width or
    // height typed for it (0 would hide it) is measured again.
    void SetmmWidth(int value) override;
    void SetmmHeight(int value) override;
    void BoundsChanged() override;
    void ConvertVersion(int version) override;
    void SetName(const QString& name) override;
    void DefineProperties(TFiler* filer) override;
    void Notify(TppCommunicator* communicator, int operation) override;
    void BeforeDestruction() override;

protected:
    void FillDrawCommand(TppDrawCommand* command) override;
    void Loaded() override;

private:
    // What UpdateBounds sets; acknowledge lets a right-aligned text take its border's new
    // sides (only a real resize may).
    bool MeasureBounds(TRect& bounds, bool acknowledge);
    void AdjustBounds(const TRect& measured, TRect& result, bool acknowledge);
    bool MeasureRotatedBounds(TRect& bounds);
    void CalcRotatedOrigin();

    int angle_ = 0;
    // Set by UpdateBounds: SetFont sees whether the font's own change measured already.
    bool boundsUpdated_ = false;
    bool charWrap_ = false;
    QString displayFormat_;
    int rotatedOriginLeft_ = 0;
    int rotatedOriginTop_ = 0;
    bool save_ = false;
    int saveLength_ = 0;
    int storedSaveOrder_ = -1;
    bool saveOrderRead_ = false;
    std::vector<TppGroup*> breakGroups_;
    QString oldSaveHandlerName_;
};

// Appends, for every text component on every band of the report, its component name, or its
// user name when userNames is set.
void ppGetTextComponentNames(TComponent* report, TStrings* list, bool userNames);
