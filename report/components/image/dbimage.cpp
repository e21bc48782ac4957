/*
 * Prints a picture taken from a data field of the current record or supplied by an event.
 * GetPicture reloads on each call: LoadPicture empties the picture, then lets the event fill it
 * or, without a listener, reads the field. A string field is taken as a file name; BLOB, memo and
 * graphic fields hold the image itself, in the format of GraphicType. A picture that can't be read
 * stays empty and, while printing, makes the band fail the generation.
 */
#include "report/components/image/dbimage.h"

#include "platform/core/streams.h"
#include "platform/graphics/graphic.h"
#include "report/components/image/graphictypes.h"
#include "report/foundation/borders.h"
#include "report/foundation/errors.h"
#include "report/foundation/eventids.h"
#include "report/foundation/language.h"
#include "report/foundation/rtti.h"
#include "report/model/bands/band.h"
#include "report/model/data/datapipeline.h"
#include "report/model/draw/drawimage.h"

#include <QFileInfo>
#include <exception>

RL_DEFINE_CLASS(TppDBImage) {
    using T = TppDBImage;
    b.Property("Anchors", &T::Anchors, &T::SetAnchors).Default(TppAnchors{atLeft, atTop});
    b.Property("Border", &T::Border, &T::SetBorder);
    b.Property("AutoDisplay", &T::AutoDisplay, &T::SetAutoDisplay).Default(true);
    b.Property("DataField", &T::DataField, &T::SetDataField);
    b.Property("DataPipeline", &T::GetDataPipeline, &T::SetDataPipeline);
    b.Property("DirectDraw", &T::DirectDraw, &T::SetDirectDraw).Default(false);
    b.Property("GraphicType", &T::GraphicType, &T::SetGraphicType);
    b.Field("OnDrawCommandClick", &T::OnDrawCommandClick);
    b.Field("OnDrawCommandCreate", &T::OnDrawCommandCreate);
    b.Field("OnGetPicture", &T::OnGetPicture);
    b.Property("ParentDataPipeline", &T::ParentDataPipeline, &T::SetParentDataPipeline)
        .Default(true);
}

// --- settings -----------------------------------------------------------------------------------

void TppDBImage::SetAutoDisplay(bool value) {
    if (value == autoDisplay_) return;
    autoDisplay_ = value;
    // Switching off leaves the present picture standing until the next load.
    if (value) LoadPicture();
}

void TppDBImage::SetGraphicType(const QString& value) {
    // A type name without a graphic class is ignored and the old type stays.
    if (!ppGetGraphicClass(value) || value == graphicType_) return;
    PropertyChanging(QStringLiteral("GraphicType"));
    graphicType_ = value;
    // While loading, DirectDraw comes from the stream and must not be derived from the type.
    if (IsReadingOrLoading()) return;
    SetDirectDraw(value == QLatin1String("MetaFile"));
    PropertyChanged();
    LayoutChanged();
}

void TppDBImage::SetDataField(const QString& value) {
    inherited::SetDataField(value);
    LoadPicture();
    PropertyChanged();
}

void TppDBImage::Notify(TppCommunicator* communicator, int operation) {
    inherited::Notify(communicator, operation);
    if (IsDestroying() || (operation != ppopRemove && operation != ppopDataChange)) return;
    // Only the designer reloads here; during printing the picture is fetched through GetPicture
    // when the position is calculated.
    if (InDesignState(pppcDesigning) && !GetPrinting()) LoadPicture();
}

QString TppDBImage::GetDescription() {
    if (DataField().isEmpty()) return GetUserName();
    return GetUserName() + QStringLiteral(": ") + DataField();
}

// --- the picture --------------------------------------------------------------------------------

TPicture* TppDBImage::GetPicture() {
    LoadPicture();
    return Picture();
}

bool TppDBImage::WantsPictureEvent() const {
    return static_cast<bool>(OnGetPicture) || HasEventSubscriberFor(ppevGetPicture);
}

void TppDBImage::LoadPicture() {
    // Emptied first, so that a record with a null, empty or unsuitable field doesn't show the
    // picture of the record before.
    Picture()->Assign(nullptr);
    // AutoDisplay off stops only the reading of the field; a listener is still asked.
    if (!autoDisplay_ && !WantsPictureEvent()) return;
    // A listener replaces the field altogether, even if it leaves the picture empty.
    if (WantsPictureEvent())
        DoGetPicture();
    else if (CheckDataField())
        LoadFromField();
    InvalidateDesignControl();
}

// The hook runs first and the subscribers after it on the same picture, so they see what the hook
// has loaded.
void TppDBImage::DoGetPicture() {
    if (OnGetPicture) OnGetPicture(this, Picture());
    if (!HasEventSubscriberFor(ppevGetPicture)) return;
    std::unique_ptr<TraParamList> params;
    if (const TraRTTI* rtti = TraRTTIClassRegistry::GetRTTIClass(ClassType()))
        params = rtti->GetParams(QStringLiteral("OnGetPicture"));
    TObject* picture = Picture();
    // The parameter points to a local variable, valid only during the send. A subscriber has to
    // fill the picture it is given; putting another object in its place changes only the local
    // pointer.
    if (params && params->Count() > 0) params->SetParamValueAddress(0, &picture);
    SendEventToSubscribers(this, ppevGetPicture, params.get());
}

// Expects CheckDataField to have passed, as the pipeline is used without a test of its own.
void TppDBImage::LoadFromField() {
    TppDataPipeline* pipeline = GetDataPipeline();
    TppDataType dataType = dtNotKnown;
    try {
        dataType = pipeline->GetFieldDataType(DataField());
    } catch (const std::exception&) {
        // A type that can't be determined counts as unsuitable: the picture stays empty and the
        // generation goes on.
        dataType = dtNotKnown;
    }
    if (dataType == dtString) {
        Variant value;
        try {
            value = pipeline->GetFieldValue(DataField());
        } catch (const std::exception& e) {
            PictureUnreadable(QString::fromUtf8(e.what()));
            return;
        }
        // A null file name means no picture, not an error.
        if (!value.IsNull()) LoadFromFile(VarToStr(value));
        return;
    }
    if (dataType != dtBLOB && dataType != dtMemo && dataType != dtGraphic) return;
    try {
        TClass graphicClass = ppGetGraphicClass(graphicType_);
        // Bitmaps come ready from the pipeline; the other formats are streamed into a graphic
        // object created from the class.
        if (graphicClass == TBitmap::StaticClass()) {
            Picture()->Assign(pipeline->GetFieldAsPicture(DataField()));
            return;
        }
        TMemoryStream stream;
        pipeline->ReadFieldToStream(DataField(), &stream);
        // An empty field leaves the picture empty without an error.
        if (stream.Size() == 0) return;
        // Caught at the end of this block like a failed load, so its text doesn't reach the
        // message.
        if (!graphicClass)
            throw EInvalidGraphic(QStringLiteral("Unknown graphic type %1").arg(graphicType_));
        // Frees the graphic on each way out, also when loading throws; Assign has copied it by
        // then.
        TOwned<TObject> made(graphicClass->Create(nullptr));
        made->AfterConstruction();
        auto* graphic = dynamic_cast<TGraphic*>(made.get());
        if (!graphic) throw EInvalidGraphic(QStringLiteral("%1 is no graphic").arg(graphicType_));
        // Writing the field has moved the position to the end, and the load must start at the
        // first byte.
        stream.SetPosition(0);
        graphic->LoadFromStream(stream);
        Picture()->Assign(graphic);
    } catch (const std::exception&) {
        PictureUnreadable({});
    }
}

void TppDBImage::LoadFromFile(const QString& fileName) {
    // A name from the data: only an existing plain file is read, and only read. Devices,
    // pipes and folders would block or fail the read.
    const QFileInfo info(fileName);
    // A missing file is passed over silently, while an existing folder goes on to the check below
    // and is reported as unreadable.
    if (fileName.isEmpty() || !info.exists()) return;
    try {
        if (!info.isFile()) throw EInvalidGraphic(QStringLiteral("%1 is not a file").arg(fileName));
        Picture()->LoadFromFile(fileName);
    } catch (const std::exception&) {
        PictureUnreadable(fileName);
    }
}

void TppDBImage::PictureUnreadable(const QString& detail) {
    // Clears whatever a failed load may have left half done.
    Picture()->Assign(nullptr);
    // In the designer, or without a band, an empty picture is the only sign of the failure.
    if (!GetPrinting() || !Band()) return;
    QString message = ppGetLanguageText(290);
    if (!detail.isEmpty()) message += QStringLiteral("\r\n") + detail;
    Band()->FailGeneration(message);
}

// --- draw command -------------------------------------------------------------------------------

void TppDBImage::FillDrawCommand(TppDrawCommand* command) {
    inherited::FillDrawCommand(command);
    auto* image = dynamic_cast<TppDrawImage*>(command);
    TppDataPipeline* pipeline = GetDataPipeline();
    if (!image || !pipeline) return;
    // Replaces the inherited numbered name, so that a record gets the same name each time it is
    // printed: Image1 on pipeline Customers, field Photo, record position 12 gives
    // "Image1CustomersPhoto12". Without a pipeline the inherited name stands.
    image->SetImageName(Name() + pipeline->Name() + DataField() +
                        QString::number(pipeline->RecordPosition()));
}
