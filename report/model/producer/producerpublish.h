/*
 * Registers the producer's settings and events on a class builder, so that a report class can
 * publish them as its own. The function is a template over the publishing class: each accessor is
 * looked up as a member of T, so a member that T redeclares is the one bound. The calls run top to
 * bottom, settings first and events after them, and that sequence is the stream order, so
 * inserting or moving a line changes it.
 */
#pragma once
// The producer's published settings and events, in stream order. TppReport publishes them
// (a child report stores none): its class description calls ppPublishProducer(b).

#include "platform/graphics/graphic.h"
#include "report/foundation/settings.h"
#include "report/model/producer/producer.h"

template <class T> void ppPublishProducer(TClassBuilder<T>& b) {
    // Of the settings here, the ones given a Default are Booleans and enumerations; file names,
    // the device type and the settings objects are published without one.
    b.Property("AllowPrintToArchive", &T::AllowPrintToArchive, &T::SetAllowPrintToArchive)
        .Default(false);
    b.Property("AllowPrintToFile", &T::AllowPrintToFile, &T::SetAllowPrintToFile).Default(false);
    b.Property("ArchiveFileName", &T::ArchiveFileName, &T::SetArchiveFileName);
    b.Property("BackgroundPrintSettings", &T::BackgroundPrintSettings,
               &T::SetBackgroundPrintSettings);
    b.Property("DeviceType", &T::DeviceType, &T::SetDeviceType);
    b.Property("Icon", &T::Icon, &T::SetIcon);
    b.Property("Language", &T::Language, &T::SetLanguage).Default(lgDefault);
    b.Property("ModalCancelDialog", &T::ModalCancelDialog, &T::SetModalCancelDialog).Default(true);
    b.Property("ModalPreview", &T::ModalPreview, &T::SetModalPreview).Default(true);
    b.Property("PDFSettings", &T::PDFSettings, &T::SetPDFSettings);
    b.Property("PreviewFormSettings", &T::PreviewFormSettings, &T::SetPreviewFormSettings);
    b.Property("SavePrinterSetup", &T::SavePrinterSetup, &T::SetSavePrinterSetup).Default(false);
    b.Property("ShowAutoSearchDialog", &T::ShowAutoSearchDialog, &T::SetShowAutoSearchDialog)
        .Default(false);
    b.Property("ShowCancelDialog", &T::ShowCancelDialog, &T::SetShowCancelDialog).Default(true);
    b.Property("ShowPrintDialog", &T::ShowPrintDialog, &T::SetShowPrintDialog).Default(true);
    b.Property("TextFileName", &T::TextFileName, &T::SetTextFileName);
    b.Property("TextFileType", &T::TextFileType, &T::SetTextFileType).Default(ftComma);
    b.Property("TextSearchSettings", &T::TextSearchSettings, &T::SetTextSearchSettings);
    // From here on the events are bound as plain members, with one member pointer in place of a
    // getter and setter pair, so no producer setter takes part when a handler is assigned.
    b.Field("AfterPrint", &T::AfterPrint);
    b.Field("BeforePrint", &T::BeforePrint);
    b.Field("OnCancel", &T::OnCancel);
    b.Field("OnCancelDialogClose", &T::OnCancelDialogClose);
    b.Field("OnCancelDialogCreate", &T::OnCancelDialogCreate);
    b.Field("OnAssignPreviewFormSettings", &T::OnAssignPreviewFormSettings);
    b.Field("OnPageRequest", &T::OnPageRequest);
    b.Field("OnPreviewFormClose", &T::OnPreviewFormClose);
    b.Field("OnPreviewFormCreate", &T::OnPreviewFormCreate);
    b.Field("OnPrintDialogClose", &T::OnPrintDialogClose);
    b.Field("OnPrintDialogCreate", &T::OnPrintDialogCreate);
    b.Field("OnPrintingComplete", &T::OnPrintingComplete);
    b.Field("OnSaveText", &T::OnSaveText);
}
