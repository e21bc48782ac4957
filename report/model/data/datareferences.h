#pragma once
// Data references that a stored layout makes by name (a report's or a component's data
// pipeline, a break or data field) and that no longer exist. Loading keeps such a reference
// empty and raises nothing; generation names every one of them in one clear error.

#include <QString>
#include <QStringList>

class TppDataPipeline;

// "data pipeline "plOrders" (rptOrders)"
QString ppMissingPipelineText(const QString& pipelineName, const QString& holder);
// "field "Amount" of data pipeline "plOrders" (DBText1)"
QString ppMissingFieldText(const QString& fieldName, const QString& pipelineName,
                           const QString& holder);
// Appends the text for holder's reference when a pipeline was named but is not there, or
// when the pipeline lists its fields and fieldName is not among them (without regard to
// case). An empty field name names no field.
void ppCheckDataReference(QStringList& missing, const QString& holder, TppDataPipeline* pipeline,
                          const QString& pipelineName, const QString& fieldName);
// The message of the error generation raises for the texts.
QString ppMissingDataMessage(const QStringList& missing);
