#pragma once
// TppLayoutFactory decides which component prints a field of a data type and makes data
// components, labels and background shapes for fields. Its operations belong to the class:
// the report wizard and the designer's data tree call them through the factory that start-up
// installs (ppLayoutFactoryClass), so a descendant can change the decisions for both.

#include "platform/core/object.h"
#include "report/foundation/types.h"

#include <QString>

class TFont;
class TppBand;
class TppCanvasTextMeasurer;
class TppComponent;
class TppField;

class TppLayoutFactory {
public:
    virtual ~TppLayoutFactory() = default;

    // A component of GetComponentClass for the field's type, on band, bound to the field,
    // in font on white, then sized.
    virtual TppComponent* CreateDataComponent(TComponent* report, TppBand* band, TFont* font,
                                              TppField* field) const;
    // A white shape 2 pixels larger on every side than component, behind everything.
    virtual TppComponent* CreateBackgroundShape(TComponent* report, TppComponent* component) const;
    // A label of the field's alias and alignment, as large as its caption in font.
    virtual TppComponent* CreateLabel(TComponent* report, TppBand* band, TFont* font,
                                      TppField* field) const;
    // Images for BLOB and graphic fields, memos for memo fields, texts for the rest.
    virtual TClass GetComponentClass(TppDataType dataType) const;
    // The width the field's display width asks for in the component's font, one line high;
    // images and memos take their fixed sizes.
    virtual void SizeComponent(TppComponent* component) const;
};

// The factory start-up installs; none outside start-up and shutdown.
const TppLayoutFactory* ppLayoutFactoryClass();
void ppSetLayoutFactoryClass(const TppLayoutFactory* factory);

// Display widths are counted in characters: a pipeline may report any number, and a column
// wider than this many characters would only overflow.
constexpr int ppMaxDisplayCharacters = 255;
// The pixel width of n characters of "sample" plus 4, n clamped to 1..ppMaxDisplayCharacters
// and the result to maxWidth (when above 0).
int ppDisplayPixelWidth(int characters, int sampleWidth, int maxWidth);

// The sizing rule of SizeComponent with the font, sample character and extra height given
// (the wizard's build measures "0" in its band style's font, one line plus 2 high).
void ppSizeFieldComponent(TppComponent* component, TFont* font, const QString& sample,
                          int extraHeight);
// The same on a measurer the caller keeps (a build sizes hundreds of components).
void ppSizeFieldComponent(TppComponent* component, TFont* font, const QString& sample,
                          int extraHeight, TppCanvasTextMeasurer& measurer);
