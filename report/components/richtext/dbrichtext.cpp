/*
 * Fills the rich text from data each time its stream is asked for. GetRichTextStream tries the
 * event handler, then subscribers, then the data field, and passes what it finds to SetRichText,
 * which loads the edit. Generation reaches this through GetRichText; in the designer, changes of
 * the data reach it through Notify.
 */
#include "report/components/richtext/dbrichtext.h"

#include "report/foundation/eventids.h"
#include "report/foundation/language.h"
#include "report/foundation/rtti.h"
#include "report/model/data/datapipeline.h"

#include <exception>

RL_DEFINE_CLASS(TppDBRichText) {
    b.Property("DataPipeline", &TppDBRichText::GetDataPipeline, &TppDBRichText::SetDataPipeline);
    b.Property("DataField", &TppDBRichText::DataField, &TppDBRichText::SetDataField);
    b.Property("ParentDataPipeline", &TppDBRichText::ParentDataPipeline,
               &TppDBRichText::SetParentDataPipeline)
        .Default(true);
    // The default has to match the initial value of autoDisplay_.
    b.Property("AutoDisplay", &TppDBRichText::AutoDisplay, &TppDBRichText::SetAutoDisplay)
        .Default(true);
    b.Field("OnGetRichText", &TppDBRichText::OnGetRichText);
}

TppDBRichText::TppDBRichText(TComponent* owner) : TppCustomRichText(owner) {}

void TppDBRichText::SetAutoDisplay(bool value) {
    // Set before the refresh, which tests it.
    autoDisplay_ = value;
    if (value)
        RefreshRichTextStream();
    else
        ClearRichText();
    InvalidateDesignControl();
}

TMemoryStream* TppDBRichText::GetRichTextStream() {
    QString text;
    // A handler has the last word: even an empty text from it is loaded, and neither subscribers
    // nor the field are asked.
    if (OnGetRichText) {
        OnGetRichText(this, text);
        SetRichText(text);
        return RichTextStream();
    }
    if (HasEventSubscriberFor(ppevGetText)) {
        TraParamList params;
        params.AppendParam(QStringLiteral("Text"), daString, true);
        // Subscribers write straight into the local text through this address. If it stays empty,
        // the field is used.
        params.SetParamValueAddress(0, &text);
        SendEventToSubscribers(this, ppevGetText, &params);
    }
    if (!text.isEmpty())
        SetRichText(text);
    else
        RefreshRichTextStream();
    return RichTextStream();
}

void TppDBRichText::RefreshRichTextStream() {
    // When the field cannot be used, or AutoDisplay is off, the present text stays.
    if (autoDisplay_ && CheckDataField()) {
        QString text;
        try {
            text = GetDataPipeline()->GetFieldAsString(DataField());
        } catch (const std::exception&) {
            // A failed read does not stop the report; the message takes the place of the text.
            text = ppGetLanguageText(414);
        }
        SetRichText(text);
    }
    InvalidateDesignControl();
}

void TppDBRichText::SetDataField(const QString& value) {
    inherited::SetDataField(value);
    RefreshRichTextStream();
    PropertyChanged();
}

void TppDBRichText::Notify(TppCommunicator* communicator, int operation) {
    inherited::Notify(communicator, operation);
    if (IsDestroying() || (operation != ppopRemove && operation != ppopDataChange)) return;
    // Only the designer needs a reload here, because generation fetches the text itself.
    if (InDesignState(pppcDesigning) && !GetPrinting()) RefreshRichTextStream();
}
