/*
 * Turns the value of a data field into the bar code's data. GetData does the reading and
 * formatting; setting the field, setting the caption, or a removal or data change notice in the
 * designer runs it again and stores the result through SetData.
 */
#include "report/components/barcode/dbbarcode.h"

#include "platform/core/exceptions.h"
#include "platform/core/variant.h"
#include "report/foundation/displayformats.h"
#include "report/foundation/errors.h"
#include "report/foundation/eventids.h"
#include "report/model/data/datapipeline.h"

RL_DEFINE_CLASS(TppDBBarCode) {
    using B = TppDBBarCode;
    b.Property("DataPipeline", &B::GetDataPipeline, &B::SetDataPipeline);
    b.Property("DataField", &B::DataField, &B::SetDataField);
    b.Property("ParentDataPipeline", &B::ParentDataPipeline, &B::SetParentDataPipeline)
        .Default(true);
}

QString TppDBBarCode::GetData() {
    if (!CheckDataField()) {
        // The designer shows a symbol; a report without the field prints none.
        if (GetPrinting()) return {};
        return SampleData(BarCodeType(), CalcCheckDigit(), true);
    }
    TppDataPipeline* pipeline = GetDataPipeline();
    // The string type stands in when the type lookup fails, so the value is still read and
    // formatted.
    TppDataType dataType = dtString;
    try {
        dataType = pipeline->GetFieldDataType(DataField());
    } catch (const Exception&) {
        dataType = dtString;
    }
    try {
        const Variant value = pipeline->GetFieldValue(DataField());
        if (value.IsNull()) return {};
        return ppFormatValue(QString(), dataType, value);
    } catch (const EDataError&) {
    } catch (const EConvertError&) {
    } catch (const EVariantError&) {
    }
    return {};
}

void TppDBBarCode::SetCaption(const QString&) {
    SetData(GetData());
}

void TppDBBarCode::SetDataField(const QString& value) {
    inherited::SetDataField(value);
    // While loading, only the field name is stored; the refresh is left out.
    if (IsReadingOrLoading()) return;
    Notify(GetDataPipeline(), ppopDataChange);
    PropertyChanged();
}

void TppDBBarCode::Notify(TppCommunicator* communicator, int operation) {
    inherited::Notify(communicator, operation);
    // The inherited handling still runs during destruction, but the field is no longer read.
    if (IsDestroying()) return;
    if ((operation == ppopRemove || operation == ppopDataChange) && InDesignState(pppcDesigning) &&
        !GetPrinting())
        SetData(GetData());
}
