/*
 * Captures on the calling thread what a worker needs to print a report without touching the
 * original. The constructor first refuses producers that cannot be rebuilt elsewhere, then copies
 * the settings, the template as bytes and the auto search values. Once the worker has loaded its
 * copy, ppApplyAutoSearchValues writes those values into the copy's fields.
 */
#include "report/engine/background/backgroundrequest.h"

#include "platform/core/component.h"
#include "platform/core/streams.h"
#include "report/foundation/errors.h"
#include "report/foundation/printersetup.h"
#include "report/foundation/relative.h"
#include "report/model/pages/pagerequest.h"
#include "report/model/producer/producer.h"
#include "report/model/report/autosearch.h"
#include "report/templates/reporttemplate.h"

namespace {

// Never returns, so the constructor can use each checked pointer without an else branch.
[[noreturn]] void Fail(const QString& text) {
    throw EBackgroundPrintError(QStringLiteral("TppBackgroundPrintRequest.Create: ") + text);
}

} // namespace

TppBackgroundPrintRequest::TppBackgroundPrintRequest(TObject* producer, TppPageRequest* pageRequest,
                                                     const QString& deviceType,
                                                     const QString& textFileName,
                                                     const QString& archiveFileName) {
    if (!producer) Fail(QStringLiteral("Producer cannot be nil for background printing."));
    auto* report = dynamic_cast<TppProducer*>(producer);
    if (!report)
        Fail(QStringLiteral("Object passed as producer is not a TppProducer but rather a ") +
             producer->ClassName());
    // The worker creates a new owner from this owner's class and looks the report up in it by
    // name; without an owner there is nothing to rebuild.
    if (!report->Owner())
        Fail(QStringLiteral("Owner of producer cannot be nil for background printing."));
    if (deviceType == QLatin1String("Screen"))
        Fail(QStringLiteral("The producer's device cannot be a screen device for background "
                            "printing."));

    producerName_ = report->Name();
    deviceType_ = deviceType;
    ownerClass_ = report->Owner()->ClassType();
    pageRequest_.reset(NewObject<TppPageRequest>());
    // Without a page request from the caller, the job keeps a newly made one with its initial
    // settings.
    if (pageRequest) pageRequest_->Assign(pageRequest);
    printerSetup_.reset(NewObject<TppPrinterSetup>(nullptr));
    printerSetup_->Assign(report->PrinterSetup());
    archiveFileName_ = archiveFileName;
    textFileName_ = textFileName;

    TMemoryStream stream;
    TppReportTemplateRTTI::SaveToStream(report, stream);
    reportStream_ = stream.Bytes();
    // Without its template the worker would print the owner's own layout instead.
    if (reportStream_.isEmpty())
        Fail(QStringLiteral("The producer has no template to carry it to the background."));

    // Fields that are no criterion are skipped, so a value's place in the list can be lower than
    // its field's index.
    if (auto* provider = dynamic_cast<IppAutoSearchProvider*>(report))
        for (int i = 0; i < provider->AutoSearchFieldCount(); ++i)
            if (auto* field = dynamic_cast<IppAutoSearchCriterion*>(provider->AutoSearchFields(i)))
                autoSearch_.push_back({field->GetDataPipelineName(), field->GetFieldName(),
                                       field->GetSearchExpression()});
}

// Defined here, where the page request and printer setup classes are complete; the header only
// declares them.
TppBackgroundPrintRequest::~TppBackgroundPrintRequest() = default;

void ppApplyAutoSearchValues(TObject* report, const std::vector<TppAutoSearchValue>& values) {
    auto* provider = dynamic_cast<IppAutoSearchProvider*>(report);
    if (!provider) return;
    const auto same = [](IppAutoSearchCriterion* field, const TppAutoSearchValue& value) {
        return field->GetDataPipelineName().compare(value.DataPipelineName, Qt::CaseInsensitive) ==
                   0 &&
               field->GetFieldName().compare(value.FieldName, Qt::CaseInsensitive) == 0;
    };
    for (int i = 0; i < provider->AutoSearchFieldCount(); ++i) {
        auto* field = dynamic_cast<IppAutoSearchCriterion*>(provider->AutoSearchFields(i));
        if (!field) continue;
        // The same place first: one field may be searched twice.
        const auto index = static_cast<size_t>(i);
        // With one field searched twice, say for ">5" and "<9", place 0 gets the first value and
        // place 1 the second. By name alone both would get ">5".
        if (index < values.size() && same(field, values[index])) {
            field->SetSearchExpression(values[index].SearchExpression);
            continue;
        }
        // Reached when the places differ: if field 0 was skipped, the value of field 1 is at place
        // 0 and is found by name. The first match wins; a field without a match keeps its
        // expression.
        for (const TppAutoSearchValue& value : values)
            if (same(field, value)) {
                field->SetSearchExpression(value.SearchExpression);
                break;
            }
    }
}
