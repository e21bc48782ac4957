#include "report/model/data/datareferences.h"

#include "platform/core/lists.h"
#include "report/foundation/language.h"
#include "report/model/data/datapipeline.h"

QString ppMissingPipelineText(const QString& pipelineName, const QString& holder) {
    // "data pipeline "<name>" (<identifier>)"
    return ppFormatLanguageText(1213, {pipelineName, holder});
}

QString ppMissingFieldText(const QString& fieldName, const QString& pipelineName,
                           const QString& holder) {
    // "field "<name>" of data pipeline "<name>" (<identifier>)"
    return ppFormatLanguageText(1214, {fieldName, pipelineName, holder});
}

void ppCheckDataReference(QStringList& missing, const QString& holder, TppDataPipeline* pipeline,
                          const QString& pipelineName, const QString& fieldName) {
    if (!pipeline) {
        if (!pipelineName.isEmpty()) missing << ppMissingPipelineText(pipelineName, holder);
        return;
    }
    if (fieldName.isEmpty()) return;
    TStringList names;
    names.SetCaseSensitive(false);
    // A pipeline that cannot list its fields yet is not doubted.
    if (pipeline->GetFieldNames(&names) && names.IndexOf(fieldName) < 0)
        missing << ppMissingFieldText(fieldName, pipeline->Name(), holder);
}

QString ppMissingDataMessage(const QStringList& missing) {
    // "The layout names data that does not exist: <message>."
    return ppFormatLanguageText(1212, {missing.join(QStringLiteral("; "))});
}
