#include "designer_fixtures.h"

#include "platform/core/classes.h"
#include "platform/graphics/graphics.h"
#include "report/foundation/designerintf.h"
#include "report/foundation/eventids.h"
#include "report/foundation/fonts.h"
#include "report/model/data/datapipeline.h"

RL_DEFINE_CLASS(TdsReport) {}
RL_DEFINE_CLASS(TdsBand) {}
RL_DEFINE_CLASS(TdsDetailBand) {}
RL_DEFINE_CLASS(TdsFooterBand) {}
RL_DEFINE_CLASS(TdsSubReport) {}
RL_DEFINE_CLASS(TdsLabel) {
    b.Property("Caption", &TdsLabel::Caption, &TdsLabel::SetCaption);
    b.Property("Visible", &TdsLabel::Visible, &TdsLabel::SetVisible).Default(true);
    b.Property("Font", &TdsLabel::Font, &TdsLabel::SetFont);
    b.Property("Border", &TdsLabel::Border, &TdsLabel::SetBorder);
    b.Property("Band", &TdsLabel::Band, &TdsLabel::SetBand).Stored(false);
    b.Property("BandType", &TdsLabel::BandType, &TdsLabel::SetBandType);
    b.Property("DataPipeline", &TdsLabel::DataPipeline, &TdsLabel::SetDataPipelineProp);
    b.Property("mmLeft", &TdsLabel::mmLeft, &TdsLabel::SetmmLeft);
    b.Property("mmTop", &TdsLabel::mmTop, &TdsLabel::SetmmTop);
    b.Property("mmWidth", &TdsLabel::mmWidth, &TdsLabel::SetmmWidth);
    b.Property("mmHeight", &TdsLabel::mmHeight, &TdsLabel::SetmmHeight);
}

namespace {

TClass DsBandClass(int bandType) {
    switch (bandType) {
    case ppbtHeader:
        return TdsBand::StaticClass();
    case ppbtDetail:
        return TdsDetailBand::StaticClass();
    case ppbtFooter:
        return TdsFooterBand::StaticClass();
    default:
        return nullptr;
    }
}

const TClass kClasses[] = {TdsReport::StaticClass(), TdsBand::StaticClass(),
                           TdsDetailBand::StaticClass(), TdsFooterBand::StaticClass(),
                           TdsLabel::StaticClass()};

} // namespace

void RegisterDsClasses() {
    for (TClass cls : kClasses)
        RegisterClass(cls);
}

void UnregisterDsClasses() {
    for (TClass cls : kClasses)
        UnRegisterClass(cls);
}

TppCustomReport* TdsReport::GetMainReport() {
    return ParentReport() ? ParentReport()->GetMainReport() : this;
}

TClass TdsReport::GetBandClass(int bandType) const {
    return DsBandClass(bandType);
}

// --- label ----------------------------------------------------------------------------------

TdsLabel::TdsLabel(TComponent* owner)
    : TppCacheable(owner), font_(NewObject<TppFont>()), border_(NewObject<TppBorder>(this)) {
    border_->OnChange = TNotifyEvent::FromFunction([this](TObject*) { Changed(); });
}

TdsLabel* TdsLabel::Make(TppBand* band, const QString& name) {
    auto* label = NewObject<TdsLabel>(band->Owner());
    label->SetName(name);
    label->LinkBand(band);
    return label;
}

void TdsLabel::Announce(const char* name) {
    if (IppDesigner* designer = GetDesigner())
        designer->PropertyChanging(QLatin1String(name), this);
}

void TdsLabel::Changed() {
    PropertyChanged();
}

void TdsLabel::SetCaption(const QString& value) {
    if (value == caption_) return;
    Announce("Caption");
    caption_ = value;
    Changed();
}

void TdsLabel::SetVisible(bool value) {
    if (value == visible_) return;
    Announce("Visible");
    visible_ = value;
    Changed();
}

void TdsLabel::SetFont(TFont* value) {
    Announce("Font");
    font_->Assign(value);
    Changed();
}

void TdsLabel::SetBorder(TppBorder* value) {
    Announce("Border");
    border_->Assign(value);
    Changed();
}

void TdsLabel::ChangeFontSize(int size) {
    Announce("Font.Size");
    font_->SetSize(size);
    Changed();
}

void TdsLabel::ChangeFontStyle(TFontStyles style) {
    Announce("font.style"); // the registry compares without regard to case
    font_->SetStyle(style);
    Changed();
}

void TdsLabel::ChangeFontColor(TColor color) {
    Announce("Font.Color");
    font_->SetColor(color);
    Changed();
}

void TdsLabel::SetBounds(int left, int top, int width, int height) {
    Announce("MoveBounds");
    bounds_[0] = left;
    bounds_[1] = top;
    bounds_[2] = width;
    bounds_[3] = height;
    Changed();
}

void TdsLabel::LinkBand(TppBand* value) {
    if (band_) band_->RemoveObject(this);
    band_ = value;
    if (band_) band_->AddObject(this);
}

void TdsLabel::SetBand(TppBand* value) {
    if (value == band_) return;
    Announce("Band");
    LinkBand(value);
    Changed();
}

void TdsLabel::BringToFront() {
    if (!band_) return;
    Announce("BringToFront");
    band_->RemoveObject(this);
    band_->AddObject(this);
    Changed();
}

void TdsLabel::SetDataPipeline(TppDataPipeline* value) {
    if (pipeline_) pipeline_->RemoveNotifyLink(this);
    pipeline_ = value;
    if (pipeline_) pipeline_->AddNotifyLink(this);
}

void TdsLabel::SetDataPipelineProp(TppDataPipeline* value) {
    if (value == pipeline_) return;
    Announce("DataPipeline");
    SetDataPipeline(value);
    Changed();
}

void TdsLabel::SetParentComponent(TComponent* value) {
    if (auto* band = dynamic_cast<TppBand*>(value)) LinkBand(band);
}

void TdsLabel::Notify(TppCommunicator* communicator, int operation) {
    inherited::Notify(communicator, operation);
    if (operation == ppopRemove && communicator == pipeline_) pipeline_ = nullptr;
}

void TdsLabel::BeforeDestruction() {
    Destroying();
    if (band_) NotifyDesigner(ppdmComponentFree, ppDesignerMessageCode, this);
    LinkBand(nullptr);
    SetDataPipeline(nullptr);
    FreeAndNil(font_);
    FreeAndNil(border_);
    inherited::BeforeDestruction();
}

TdsSubReport* TdsSubReport::Make(TppBand* band, const QString& name) {
    auto* sub = NewObject<TdsSubReport>(band->Owner());
    sub->SetName(name);
    sub->SetParentComponent(band);
    sub->child_ = NewObject<TdsReport>(band->Owner());
    sub->child_->SetName(name + QStringLiteral("Report"));
    sub->child_->EnsureDefaultBands();
    sub->child_->SetParentReport(band->Report());
    return sub;
}

void TdsSubReport::BeforeDestruction() {
    FreeAndNil(child_);
    inherited::BeforeDestruction();
}

TdsLayout::TdsLayout() : form(NewObject<TComponent>(nullptr)), report(NewObject<TdsReport>(form)) {
    report->SetName(QStringLiteral("rptOrders"));
    report->EnsureDefaultBands();
    header = report->GetBand(ppbtHeader, 0);
    label = TdsLabel::Make(header, QStringLiteral("lblTitle"));
    label->SetCaption(QStringLiteral("Orders"));
}

TdsLayout::~TdsLayout() {
    form->Free();
}
