/*
 * Replaces tags in a rich edit's text with field values, in place, so later searches run on text
 * that earlier replacements have changed. Both merge routines walk forward with a position: they
 * find the next opening and closing mark, resolve what stands between them and go on after the
 * inserted value. FieldNamed alone turns a tag's text into a field, so both kinds of tag accept
 * names and aliases alike.
 */
#include "report/components/richtext/mailmerge.h"

#include "platform/core/lists.h"
#include "platform/core/variant.h"
#include "platform/richtext/richedit.h"
#include "report/foundation/displayformats.h"
#include "report/model/data/datapipeline.h"
#include "report/model/data/field.h"
#include "report/model/data/pipelinelist.h"
#include "report/model/report/customreport.h"

#include <memory>
#include <optional>

namespace {

const QString kFieldOpen = QStringLiteral("<");
const QString kFieldClose = QStringLiteral(">");
const QString kTagStart = QStringLiteral("<DBTEXT");
const QString kTagEnd = QStringLiteral("</DBTEXT>");

int IndexWithoutCase(const TStrings& list, const QString& text) {
    for (int i = 0; i < list.Count(); ++i)
        if (list.Get(i).compare(text, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

// The pipeline's field a tag names by field name or alias; none when there is no such field.
std::optional<QString> FieldNamed(TppDataPipeline* pipeline, const QString& nameOrAlias) {
    TStringList names;
    pipeline->GetFieldNames(&names);
    int index = IndexWithoutCase(names, nameOrAlias);
    // Names win over aliases; the aliases are read only when no name fits. The alias's index is
    // then used in the list of names, so both lists must run in the same order: a match at alias 2
    // answers the third field name.
    if (index < 0) {
        TStringList aliases;
        pipeline->GetFieldAliases(&aliases);
        index = IndexWithoutCase(aliases, nameOrAlias);
    }
    if (index < 0 || index >= names.Count()) return std::nullopt;
    return names.Get(index);
}

// Puts value in place of the characters from start up to end; answers the position after
// the inserted value (a line end in the value may count as one position).
int ReplaceSelection(TCustomRichEdit* edit, int start, int end, const QString& value) {
    edit->SetSelStart(start);
    edit->SetSelLength(end - start);
    edit->SetSelText(value);
    // Asked of the edit rather than worked out as start plus the value's length: "a", a line end
    // of two characters and "b" are four characters but may advance only three positions.
    return edit->SelStart();
}

// The value between the first two single quotes after an attribute's name; empty without.
QString AttributeValue(const QString& tag, const QString& upper, const char* name) {
    const qsizetype at = upper.indexOf(QLatin1String(name));
    if (at < 0) return {};
    const qsizetype open = tag.indexOf(QLatin1Char('\''), at);
    if (open < 0) return {};
    const qsizetype close = tag.indexOf(QLatin1Char('\''), open + 1);
    if (close < 0) return {};
    return tag.mid(open + 1, close - open - 1);
}

} // namespace

void TppMailMerge::MergeFieldTags(TCustomRichEdit* edit, TppDataPipeline* pipeline) {
    if (!edit || !pipeline) return;
    int position = 0;
    for (;;) {
        const int open = edit->FindText(kFieldOpen, position, -1, {});
        const int close = edit->FindText(kFieldClose, position, -1, {});
        if (open < 0 && close < 0) break;
        if (open < 0 || (close >= 0 && close < open)) {
            position = close + 1;
            continue;
        }
        if (close < 0) {
            position = open + 1;
            continue;
        }
        // In "a < b <Name>" the first try runs from 2 to 11 and gives " b <Name", which is no
        // field. Stepping on by one character, not past the closing mark, lets the next try start
        // at 6 and find Name.
        const QString name = edit->Text().mid(open + 1, close - open - 1);
        const std::optional<QString> field = FieldNamed(pipeline, name);
        if (!field) {
            position = open + 1;
            continue;
        }
        position = ReplaceSelection(edit, open, close + 1, pipeline->GetFieldAsString(*field));
    }
}

void TppMailMerge::MergeDBTextTags(TCustomRichEdit* edit, TppDataPipeline* pipeline,
                                   TppCustomReport* report) {
    if (!edit) return;
    // Made when a tag first names a pipeline.
    std::unique_ptr<TppDataPipelineList> pipelines;
    int position = 0;
    for (;;) {
        const int start = edit->FindText(kTagStart, position, -1, {});
        const int end = edit->FindText(kTagEnd, position, -1, {});
        if (start < 0 || end < 0) break;
        if (end < start) {
            // An end tag without its start: text as any other.
            position = end + static_cast<int>(kTagEnd.size());
            continue;
        }
        // For "<DBTEXT>Name</DBTEXT>" at 0 the end tag is found at 12 and tagEnd is 21, one past
        // its last character.
        const int tagEnd = end + static_cast<int>(kTagEnd.size());
        const TppMergeInfo info = ParseMergeTag(edit->Text().mid(start, tagEnd - start));
        TppDataPipeline* source = pipeline;
        // A tag that names an unknown pipeline gets none, not the default one, and so becomes
        // empty text. Pipeline names are compared with regard to case, and the last match counts.
        if (!info.DataPipeline.isEmpty()) {
            source = nullptr;
            if (report && !pipelines) pipelines = std::make_unique<TppDataPipelineList>(report);
            for (int i = 0; pipelines && i < pipelines->Count(); ++i)
                if (pipelines->GetPipeline(i)->Name() == info.DataPipeline)
                    source = pipelines->GetPipeline(i);
        }
        position = ReplaceSelection(edit, start, tagEnd, GetMergeValue(info, source));
    }
}

TppMergeInfo TppMailMerge::ParseMergeTag(const QString& tag) {
    TppMergeInfo info;
    const QString upper = tag.toUpper();
    info.DataPipeline = AttributeValue(tag, upper, "DATAPIPELINE");
    info.DisplayFormat = AttributeValue(tag, upper, "DISPLAYFORMAT");
    // A display format may hold ">" (an edit mask does): the opening tag ends at the first
    // ">" outside quotes.
    bool quoted = false;
    // In "<DBTEXT DISPLAYFORMAT='>0'>Total</DBTEXT>" the ">" at 23 is inside quotes, so close
    // becomes 26 and the field is the five characters up to the "<" at 32.
    qsizetype close = -1;
    for (qsizetype i = 0; i < tag.size() && close < 0; ++i) {
        if (tag[i] == QLatin1Char('\''))
            quoted = !quoted;
        else if (tag[i] == QLatin1Char('>') && !quoted)
            close = i;
    }
    // When the opening tag has no end, the attributes found so far are still answered, with an
    // empty field name.
    if (close < 0) return info;
    const qsizetype next = tag.indexOf(QLatin1Char('<'), close + 1);
    info.FieldName = tag.mid(close + 1, next < 0 ? -1 : next - close - 1);
    return info;
}

QString TppMailMerge::GetMergeValue(const TppMergeInfo& info, TppDataPipeline* pipeline) {
    if (!pipeline) return {};
    const std::optional<QString> field = FieldNamed(pipeline, info.FieldName);
    if (!field) return {};
    const Variant value = pipeline->GetFieldValue(*field);
    if (info.DisplayFormat.isEmpty()) return VarToStr(value);
    const TppField* object = pipeline->GetFieldObject(*field);
    const TppDataType dataType = object ? object->DataType() : pipeline->GetFieldDataType(*field);
    return ppFormatValue(info.DisplayFormat, dataType, value);
}
