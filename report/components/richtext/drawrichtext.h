#pragma once
// TppDrawRichText: the draw command of a rich text component. Every page's command holds
// the component's whole RTF text and the range of characters that belongs to its page;
// printer and screen devices draw it through the rich text engine.

#include "platform/graphics/colors.h"
#include "report/foundation/rtti.h"
#include "report/model/draw/drawcommand.h"

class IppCanvasDevice;
class IppScreenDevice;
class TCanvas;
class TCustomRichEdit;
class TppBorder;
class TppPrinter;
class TMemoryStream;
struct TCharRange;

class TppDrawRichText : public TppDrawCommand {
    RL_CLASS(TppDrawRichText, TppDrawCommand)
public:
    explicit TppDrawRichText(TComponent* owner);

    // From another rich text command also its colour, range, transparency and RTF text.
    void Assign(TPersistent* source) override;
    // The rectangle, colour, range, transparency and the same RTF text, line by line.
    bool IsEqual(const TppDrawCommand* other) const override;
    // On a printer or a screen device; False (nothing drawn) on any other.
    bool Draw(TppDevice* device) override;
    // "RTFStream": a 32-bit little-endian length, then the RTF text; always written.
    void DefineProperties(TFiler* filer) override;

    TColor Color() const { return color_; }
    void SetColor(TColor value) { color_ = value; }
    // 0-based character positions of the range this command draws; -1 at creation.
    int StartCharPos() const { return startCharPos_; }
    void SetStartCharPos(int value) { startCharPos_ = value; }
    int EndCharPos() const { return endCharPos_; }
    void SetEndCharPos(int value) { endCharPos_ = value; }
    bool Transparent() const { return transparent_; }
    void SetTransparent(bool value) { transparent_ = value; }
    // The whole RTF text of the component.
    TMemoryStream* RichTextStream() const { return richTextStream_; }
    bool RTFStreamsEqual(const TppDrawRichText* other) const;

    void BeforeDestruction() override;

private:
    TCharRange Range() const;
    // A rich edit holding the RTF text; the caller frees it.
    TCustomRichEdit* CreateLoadedRichEdit() const;
    bool DrawToPrinter(IppCanvasDevice* device);
    bool DrawToScreen(IppScreenDevice* device);

    TColor color_;
    int startCharPos_ = -1;
    int endCharPos_ = -1;
    bool transparent_ = false;
    TMemoryStream* richTextStream_;
};

// Draws the range of the edit's text into bounds (canvas pixels) as the printer lays it out:
// rendered at the printer's resolution (the screen's without a printer that has a canvas)
// and scaled into bounds. width and height: the text's box in thousandths of a millimetre;
// unless transparent the box is filled with color first; a visible border keeps the text
// inside its lines. The devices and the designer draw rich text on the screen through it.
void ppDrawRichTextScaled(TCanvas* canvas, const TRect& bounds, TCustomRichEdit* edit,
                          const TCharRange& range, int width, int height, TColor color,
                          bool transparent, const TppBorder* border, TppPrinter* printer);

// By-name access: "Color" (the colour type) beside the draw command's names.
class TraTppDrawRichTextRTTI : public TraTppDrawCommandRTTI {
    RA_RTTI_CLASS(TraTppDrawRichTextRTTI, TraTppDrawCommandRTTI)
public:
    TClass DescribedClass() const override;
    bool GetPropDescription(TClass cls, const QString& name,
                            TraPropDescription& desc) const override;
};
