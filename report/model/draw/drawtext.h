#pragma once
// Text draw commands: plain text (TppDrawText), a look-ahead value that may arrive later
// (TppDrawVariable), a system variable (TppDrawVar) and an old-style calculation
// (TppDrawCalc). The last three can be updateable: they show page numbers or totals
// known only later and recompute their text when asked.

#include "platform/core/alignment.h"
#include "platform/graphics/colors.h"
#include "report/model/draw/drawcommand.h"

class TFont;
class TStrings;
class TStringList;
class TppCommunicator;
class TraParamList;

class TppDrawText : public TppDrawCommand {
    RL_CLASS(TppDrawText, TppDrawCommand)
public:
    explicit TppDrawText(TComponent* owner);

    void Assign(TPersistent* source) override;
    bool IsEqual(const TppDrawCommand* other) const override;
    void DefineProperties(TFiler* filer) override;

    QString Text() const { return text_; }
    void SetText(const QString& value) { text_ = value; }
    TFont* Font() const { return font_; }
    // Copies.
    void SetFont(TFont* value);
    TColor Color() const { return color_; }
    void SetColor(TColor value) { color_ = value; }
    bool Transparent() const { return transparent_; }
    void SetTransparent(bool value) { transparent_ = value; }
    TppTextAlignment TextAlignment() const { return textAlignment_; }
    // Keeps the legacy alignment in step (full justification counts as left).
    void SetTextAlignment(TppTextAlignment value);
    // The alignment of auto-sized text: left, right or centre.
    TAlignment Alignment() const { return alignment_; }
    void SetAlignment(TAlignment value);
    bool ForceJustifyLastLine() const { return forceJustifyLastLine_; }
    void SetForceJustifyLastLine(bool value) { forceJustifyLastLine_ = value; }
    bool WordWrap() const { return wordWrap_; }
    void SetWordWrap(bool value) { wordWrap_ = value; }
    // The lines after wrapping; the setter copies.
    TStrings* WrappedText() const;
    void SetWrappedText(TStrings* value);
    // The setter copies.
    TStrings* TabStopPositions() const;
    void SetTabStopPositions(TStrings* value);
    bool IsMemo() const { return isMemo_; }
    void SetIsMemo(bool value) { isMemo_ = value; }
    int Leading() const { return leading_; }
    void SetLeading(int value) { leading_ = value; }
    bool AutoSize() const { return autoSize_; }
    void SetAutoSize(bool value) { autoSize_ = value; }
    // Degrees.
    int Angle() const { return angle_; }
    void SetAngle(int value) { angle_ = value; }
    int RotatedOriginLeft() const { return rotatedOriginLeft_; }
    void SetRotatedOriginLeft(int value) { rotatedOriginLeft_ = value; }
    int RotatedOriginTop() const { return rotatedOriginTop_; }
    void SetRotatedOriginTop(int value) { rotatedOriginTop_ = value; }

    // Text-file output: whether and in which band and column order the text is written,
    // and its fixed length.
    bool BandSave() const { return bandSave_; }
    void SetBandSave(bool value) { bandSave_ = value; }
    int BandSaveNo() const { return bandSaveNo_; }
    void SetBandSaveNo(int value) { bandSaveNo_ = value; }
    bool ComponentSave() const { return componentSave_; }
    void SetComponentSave(bool value) { componentSave_ = value; }
    int ComponentSaveNo() const { return componentSaveNo_; }
    void SetComponentSaveNo(int value) { componentSaveNo_ = value; }
    int SaveLength() const { return saveLength_; }
    void SetSaveLength(int value) { saveLength_ = value; }
    // BandSaveNo then ComponentSaveNo, each "%8d": text order is band then column order.
    QString GetSaveOrderKey() const;

    // The text component that made the command; cleared when it is freed.
    TComponent* TextComponent() const { return textComponent_; }
    void SetTextComponent(TComponent* component);
    // What the screen device measured when it drew the text (zero until drawn).
    int ScreenFontHeight() const { return screenFontHeight_; }
    void SetScreenFontHeight(int value) { screenFontHeight_ = value; }
    // Thousandths of a millimetre.
    int LineHeight() const { return lineHeight_; }
    void SetLineHeight(int value) { lineHeight_ = value; }
    int LayoutWidth() const { return layoutWidth_; }
    void SetLayoutWidth(int value) { layoutWidth_ = value; }

    void Notification(TComponent* component, TOperation operation) override;
    void BeforeDestruction() override;

protected:
    TComponent* ExtraReference() const override { return textComponent_; }
    TClass ReusableClass() const override { return TppDrawText::StaticClass(); }
    void ResetFields() override;

private:
    QString text_;
    TFont* font_;
    TColor color_ = clWhite;
    bool transparent_ = false;
    TppTextAlignment textAlignment_ = taLeftJustified;
    TAlignment alignment_ = taLeftJustify;
    bool forceJustifyLastLine_ = false;
    bool wordWrap_ = false;
    // Made when first asked for or given lines: most texts have none, and a kept page holds
    // thousands of texts.
    mutable TStringList* wrappedText_ = nullptr;
    mutable TStringList* tabStopPositions_ = nullptr;
    bool isMemo_ = false;
    int leading_ = 0;
    bool autoSize_ = false;
    int angle_ = 0;
    int rotatedOriginLeft_ = 0;
    int rotatedOriginTop_ = 0;
    bool bandSave_ = false;
    int bandSaveNo_ = 0;
    bool componentSave_ = false;
    int componentSaveNo_ = 0;
    int saveLength_ = 0;
    TComponent* textComponent_ = nullptr;
    int screenFontHeight_ = 0;
    int lineHeight_ = 0;
    int layoutWidth_ = 0;
};

// A text whose value may arrive later: with look-ahead on, a listener hears ppevLookAheadValue from
// the look-ahead list and takes each value of its key with a higher traversal count.
class TppDrawVariable : public TppDrawText {
    RL_CLASS(TppDrawVariable, TppDrawText)
public:
    explicit TppDrawVariable(TComponent* owner);

    void Assign(TPersistent* source) override;
    bool IsUpdateable() const override { return lookAhead_; }
    // Changes no text (the listener does); true while look-ahead is on and the listener
    // still listens.
    bool Update() override;

    bool LookAhead() const { return lookAhead_; }
    void SetLookAhead(bool value);
    QString LookAheadKey() const { return lookAheadKey_; }
    void SetLookAheadKey(const QString& key) { lookAheadKey_ = key; }
    int TraversalCount() const { return traversalCount_; }
    void SetTraversalCount(int value) { traversalCount_ = value; }
    // The communicator that subscribes in the command's place; none while look-ahead is
    // off.
    TppCommunicator* Listener() const { return listener_; }

    void BeforeDestruction() override;

private:
    void ListenerEvent(TObject* sender, TppCommunicator* communicator, int eventID,
                       TraParamList* params);

    bool lookAhead_ = false;
    QString lookAheadKey_;
    int traversalCount_ = 0;
    TppCommunicator* listener_ = nullptr;
};

// The command of a system variable.
class TppDrawVar : public TppDrawText {
    RL_CLASS(TppDrawVar, TppDrawText)
public:
    explicit TppDrawVar(TComponent* owner) : TppDrawText(owner) {}

    void Assign(TPersistent* source) override;
    // Date and time kinds equal each other wherever they stand.
    bool IsEqual(const TppDrawCommand* other) const override;
    bool IsUpdateable() const override;
    bool Update() override;

    TppVarType VarType() const { return varType_; }
    void SetVarType(TppVarType value) { varType_ = value; }

private:
    TppVarType varType_ = vtDate;
};

// The command of an old-style calculation.
class TppDrawCalc : public TppDrawText {
    RL_CLASS(TppDrawCalc, TppDrawText)
public:
    explicit TppDrawCalc(TComponent* owner) : TppDrawText(owner) {}

    void Assign(TPersistent* source) override;
    bool IsUpdateable() const override { return true; }
    bool Update() override;

    TppCalcType CalcType() const { return calcType_; }
    void SetCalcType(TppCalcType value) { calcType_ = value; }

private:
    TppCalcType calcType_ = ctDate;
};

class TraTppDrawTextRTTI : public TraTppDrawCommandRTTI {
    RA_RTTI_CLASS(TraTppDrawTextRTTI, TraTppDrawCommandRTTI)
public:
    TClass DescribedClass() const override;
};
