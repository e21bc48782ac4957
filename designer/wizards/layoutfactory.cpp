/*
 * Makes and sizes the components that print a report's fields, and holds the pointer to the
 * installed factory. CreateDataComponent picks a class through GetComponentClass, creates the
 * component on its band, binds and styles it, and ends with SizeComponent; both decisions are
 * virtual calls, so a descendant can change either alone. Sizing ends in ppSizeFieldComponent,
 * which measures text with a TppCanvasTextMeasurer and gets its width from ppDisplayPixelWidth. A
 * create method returns null when the component cannot be made.
 */
#include "designer/wizards/layoutfactory.h"

#include "platform/graphics/graphics.h"
#include "report/components/data/dbtext.h"
#include "report/components/image/dbimage.h"
#include "report/components/shapes/shape.h"
#include "report/components/text/dbmemo.h"
#include "report/components/text/label.h"
#include "report/components/textmeasurer.h"
#include "report/model/bands/band.h"
#include "report/model/components/classutils.h"
#include "report/model/components/component.h"
#include "report/model/data/datapipeline.h"
#include "report/model/data/field.h"

#include <algorithm>
#include <atomic>

namespace {
// Not owned: replacing the pointer deletes nothing, so whoever installs a factory must keep it
// alive while it is installed.
std::atomic<const TppLayoutFactory*> factoryClass{nullptr};

// The band is set here, before any sizing, because ppSizeFieldComponent reads the band's width to
// cap the component's.
TppComponent* MakeComponent(TComponent* report, TClass cls, TppBand* band) {
    auto* component = dynamic_cast<TppComponent*>(ppCreateReportComponent(report, cls));
    if (!component) return nullptr;
    component->SetBand(band);
    return component;
}
} // namespace

const TppLayoutFactory* ppLayoutFactoryClass() {
    return factoryClass.load();
}

void ppSetLayoutFactoryClass(const TppLayoutFactory* factory) {
    factoryClass.store(factory);
}

// Ten characters of a 7-pixel sample give 10 * 7 + 4 = 74, or 50 when maxWidth is 50; a count of 0
// is taken as 1 and gives 11. The product is made in long long so that a large sample width cannot
// overflow before the cap applies.
int ppDisplayPixelWidth(int characters, int sampleWidth, int maxWidth) {
    const long long n = std::clamp(characters, 1, ppMaxDisplayCharacters);
    long long width = n * std::max(sampleWidth, 0) + 4;
    if (maxWidth > 0) width = std::min<long long>(width, maxWidth);
    return static_cast<int>(width);
}

void ppSizeFieldComponent(TppComponent* component, TFont* font, const QString& sample,
                          int extraHeight) {
    TppCanvasTextMeasurer measurer;
    ppSizeFieldComponent(component, font, sample, extraHeight, measurer);
}

void ppSizeFieldComponent(TppComponent* component, TFont* font, const QString& sample,
                          int extraHeight, TppCanvasTextMeasurer& measurer) {
    if (component->HasFont()) {
        measurer.SetFont(font);
        TppDataPipeline* pipeline = component->GetDataPipeline();
        const QString& field = component->DataField();
        // An unbound component is sized from its own text and left-aligned; a bound one takes both
        // width and alignment from the pipeline's field.
        const bool bound = pipeline && !field.isEmpty();
        const int characters = bound ? pipeline->GetFieldDisplayWidth(field)
                                     : static_cast<int>(component->GetText().size());
        // Within the band's 5-pixel margins on either side.
        const int bandWidth = component->Band() ? component->Band()->spWidth() - 10 : 0;
        // The floor of 1 keeps the cap in force on a band of 10 pixels or less, since
        // ppDisplayPixelWidth reads a maximum of 0 as no limit.
        component->SetSpWidth(
            ppDisplayPixelWidth(characters, measurer.TextWidth(sample), std::max(bandWidth, 1)));
        component->SetSpHeight(measurer.TextHeight(QStringLiteral("W")) + extraHeight);
        component->SetAlignment(bound ? pipeline->GetFieldAlignment(field) : taLeftJustify);
    }
    // Deliberately not an else of the font branch: a memo that has a font gets its alignment
    // above, and its measured size is then replaced by the fixed one.
    if (auto* image = dynamic_cast<TppCustomImage*>(component)) {
        image->SetStretch(true);
        image->SetSpWidth(50);
        image->SetSpHeight(50);
    } else if (dynamic_cast<TppCustomMemo*>(component)) {
        component->SetSpWidth(150);
        component->SetSpHeight(50);
    }
}

TppComponent* TppLayoutFactory::CreateDataComponent(TComponent* report, TppBand* band, TFont* font,
                                                    TppField* field) const {
    TppComponent* component = MakeComponent(report, GetComponentClass(field->DataType()), band);
    if (!component) return nullptr;
    component->SetDataField(field->FieldName());
    component->SetDataPipeline(field->GetDataPipeline());
    if (component->HasFont()) {
        component->SetFont(font);
        component->SetColor(clWhite);
    }
    // Must come last: sizing reads the field, pipeline, band and font set above.
    SizeComponent(component);
    return component;
}

// Copies the component's bounds once, so the component must already be placed and sized. One at
// (10, 20) of 100 x 16 gets a shape at (8, 18) of 104 x 20.
TppComponent* TppLayoutFactory::CreateBackgroundShape(TComponent* report,
                                                      TppComponent* component) const {
    TppComponent* shape = MakeComponent(report, TppShape::StaticClass(), component->Band());
    if (!shape) return nullptr;
    shape->SetSpBounds(component->GetSpLeft() - 2, component->GetSpTop() - 2,
                       component->GetSpWidth() + 4, component->GetSpHeight() + 4);
    static_cast<TppShape*>(shape)->Brush()->SetColor(clWhite);
    // The shape is filled white and would hide the component if it stayed in front.
    shape->SendToBack();
    return shape;
}

TppComponent* TppLayoutFactory::CreateLabel(TComponent* report, TppBand* band, TFont* font,
                                            TppField* field) const {
    TppComponent* label = MakeComponent(report, TppLabel::StaticClass(), band);
    if (!label) return nullptr;
    // Automatic sizing is switched off so that the measured size set at the end stands.
    label->SetAutoSize(false);
    label->SetCaption(field->FieldAlias());
    label->SetAlignment(field->Alignment());
    label->SetFont(font);
    label->SetColor(clWhite);
    TppCanvasTextMeasurer measurer;
    measurer.SetFont(font);
    label->SetSpHeight(measurer.TextHeight(field->FieldAlias()));
    // The 4 extra pixels match those ppDisplayPixelWidth adds, but this width is not capped to the
    // band.
    label->SetSpWidth(measurer.TextWidth(field->FieldAlias()) + 4);
    return label;
}

TClass TppLayoutFactory::GetComponentClass(TppDataType dataType) const {
    switch (dataType) {
    case dtBLOB:
    case dtGraphic:
        return TppDBImage::StaticClass();
    case dtMemo:
        return TppDBMemo::StaticClass();
    default:
        return TppDBText::StaticClass();
    }
}

// Passes the component's own font, so the font has to be set before this is called.
void TppLayoutFactory::SizeComponent(TppComponent* component) const {
    ppSizeFieldComponent(component, component->Font(), QStringLiteral("O"), 0);
}
