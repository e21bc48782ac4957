// The printable in the component stream: its lengths and pipeline name as extra values,
// the values older versions wrote, and the conversion of layouts they stored.

#include "platform/streaming/filer.h"
#include "report/foundation/fonts.h"
#include "report/foundation/units.h"
#include "report/model/components/printable.h"
#include "report/model/data/datapipeline.h"

void TppPrintable::DefineProperties(TFiler* filer) {
    inherited::DefineProperties(filer);
    if (!filer) return;
    auto* ancestor = dynamic_cast<TppPrintable*>(filer->Ancestor());
    if (ancestor && ancestor->ClassType() != ClassType()) ancestor = nullptr;

    // A name that a stored layout gave and that did not resolve is written back as it came.
    const QString name = dataPipeline_ ? dataPipeline_->Name() : dataPipelineName_;
    bool hasPipeline = !name.isEmpty();
    if (ancestor)
        hasPipeline = ancestor->dataPipeline_ != dataPipeline_ ||
                      ancestor->dataPipelineName_ != dataPipelineName_;
    filer->DefineProperty(
        QStringLiteral("DataPipelineName"),
        [this](TReader& reader) { dataPipelineName_ = reader.ReadString(); },
        [name](TWriter& writer) { writer.WriteString(name); }, hasPipeline);

    // Every printable is a component, whose setters keep no length below 0.
    auto length = [&](const char* key, int TppPrintable::*field) {
        ppDefineMMProperty(filer, QString::fromLatin1(key), this->*field,
                           !ancestor || ancestor->*field != this->*field, 0);
    };
    length("mmHeight", &TppPrintable::mmHeight_);
    length("mmLeft", &TppPrintable::mmLeft_);
    length("mmTop", &TppPrintable::mmTop_);
    length("mmWidth", &TppPrintable::mmWidth_);

    auto dropIdent = [](TReader& reader) { reader.ReadIdent(); };
    filer->DefineProperty(QStringLiteral("DataSource"), dropIdent, nullptr, false);
    filer->DefineProperty(QStringLiteral("OnFormatText"), dropIdent, nullptr, false);
    filer->DefineProperty(QStringLiteral("Region"), dropIdent, nullptr, false);
    filer->DefineProperty(
        QStringLiteral("ReportField"),
        [this](TReader& reader) { legacyReportField_ = reader.ReadString(); }, nullptr, false);
    filer->DefineProperty(
        QStringLiteral("ParentDataSource"), [](TReader& reader) { reader.ReadBoolean(); }, nullptr,
        false);
    filer->DefineProperty(
        QStringLiteral("Alignment"),
        [this](TReader& reader) {
            static constexpr TAlignment kAlignments[] = {taLeftJustify, taCenter, taRightJustify};
            SetAlignment(
                kAlignments[reader.ReadIdentOf({"taLeftJustify", "taCenter", "taRightJustify"})]);
        },
        nullptr, false);
}

void TppPrintable::ReadState(TReader& reader) {
    // Read as a new object is: the pipeline the stream names is linked once all is read.
    LinkPipeline(nullptr);
    if (IsDataAware())
        dataPipelineName_ = ppReadPropertyIdent(reader, QStringLiteral("DataPipeline"));
    inherited::ReadState(reader);
}

void TppPrintable::Loaded() {
    if (InDesignState(pppcPasting)) ExcludeDesignState(pppcPasting);
    inherited::Loaded();
}

void TppPrintable::ConvertVersion(int version) {
    if (version < 1270) dataField_ = legacyReportField_;
    if (version <= 2096) {
        auto fromScreen = [](int value, int axis) {
            return ppUnitsToMMThousandths(utScreenPixels, axis, nullptr, static_cast<float>(value));
        };
        StoreBounds(fromScreen(mmLeft_, 0), fromScreen(mmTop_, 1), fromScreen(mmWidth_, 0),
                    fromScreen(mmHeight_, 1));
    }
    if (version < 3530) SetUserName(Name());
}
