#pragma once
// Mail merge of rich text: tags in the text of a rich edit replaced by data. Tags are found
// without regard to case.
//
// - Field tag: "<", the name or alias of a field of the report's data pipeline, ">"; it
//   becomes the field's value as text. A tag that names no field stays in the text.
// - DBTEXT tag: "<DBTEXT", optional attributes, ">", a field name or alias, "</DBTEXT>".
//   The attributes DATAPIPELINE='name' (a pipeline's component name; the report's pipeline
//   without it) and DISPLAYFORMAT='format' (the value is formatted for the field's data
//   type) may stand in either order. The tag becomes the field's value, or nothing when its
//   pipeline or field does not exist. The rich text editor writes these tags.
//
// The scan goes on after each inserted value, so a value that holds a tag is not merged
// again; an end tag that stands before its start tag is left as it stands.

#include <QString>

class TCustomRichEdit;
class TppCustomReport;
class TppDataPipeline;

// The attributes and the field of one DBTEXT tag.
struct TppMergeInfo {
    QString DataPipeline;
    QString DisplayFormat;
    QString FieldName;
};

class TppMailMerge {
public:
    TppMailMerge() = delete;

    // Replaces the field tags that name a field of the pipeline.
    static void MergeFieldTags(TCustomRichEdit* edit, TppDataPipeline* pipeline);
    // Replaces every DBTEXT tag; a named pipeline is looked for among those the report can
    // reach (none without a report), pipeline serves the tags that name none.
    static void MergeDBTextTags(TCustomRichEdit* edit, TppDataPipeline* pipeline,
                                TppCustomReport* report);
    // The attributes and field of a whole DBTEXT tag, as written (attribute names in any
    // case; the field stands after the first ">" outside the quoted values).
    static TppMergeInfo ParseMergeTag(const QString& tag);
    // The field's value, formatted with the tag's display format; empty when the field is
    // not in the pipeline or there is no pipeline.
    static QString GetMergeValue(const TppMergeInfo& info, TppDataPipeline* pipeline);
};
