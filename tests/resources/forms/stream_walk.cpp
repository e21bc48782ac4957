/*
 * Turns a binary component stream into a tree of StreamedObject records without creating the
 * components. WalkStream reads the signature, ReadObject recurses through the records and
 * ReadTaggedValue turns each value into prefixed text. The prefixes keep types apart, so the
 * integer 0 (i:0) cannot equal the string 0 (s:0).
 */
#include "stream_walk.h"

#include "platform/core/exceptions.h"
#include "platform/core/streams.h"
#include "platform/streaming/filer.h"

#include <QString>

namespace {

std::string ReadTaggedValue(TReader& reader) {
    // NextValue looks at the tag without consuming it, so the typed read that follows still finds
    // it. The integer widths all end as the same i: text, so a difference in width is lost.
    switch (reader.NextValue()) {
    case vaInt8:
    case vaInt16:
    case vaInt32:
    case vaInt64:
        return Int(reader.ReadInt64());
    case vaExtended:
        return Float(reader.ReadFloat());
    case vaString:
    case vaLString:
    case vaWString:
    case vaUTF8String:
        return Str(reader.ReadString().toStdString());
    case vaIdent:
        return Ident(reader.ReadIdent().toStdString());
    case vaFalse:
    case vaTrue:
        return Bool(reader.ReadBoolean());
    case vaSet: {
        std::vector<std::string> names;
        for (const QString& n : reader.ReadSet())
            names.push_back(n.toStdString());
        return Set(names);
    }
    case vaNil:
        reader.SkipValue();
        return "nil";
    case vaList:
        reader.SkipValue();
        return "list";
    // Skipping moves the reader to the next entry but drops the content, so two different
    // collections compare equal.
    case vaCollection:
        reader.SkipValue();
        return "collection";
    case vaBinary:
        reader.SkipValue();
        return "binary";
    default:
        throw EReadError(QStringLiteral("Unexpected value tag %1").arg(int(reader.NextValue())));
    }
}

StreamedObject ReadObject(TReader& reader) {
    StreamedObject object;
    // Taken before the prefix is read and matched by End after the children's list end, so the
    // range covers the nested records too.
    object.Begin = reader.Position();
    int flags = 0, childPos = 0;
    reader.ReadPrefix(flags, childPos);
    if (flags != 0) throw EReadError(QStringLiteral("Unexpected prefix"));
    object.ClassName = reader.ReadStr().toStdString();
    object.Name = reader.ReadStr().toStdString();
    while (!reader.EndOfList()) {
        std::string path = reader.ReadStr().toStdString();
        std::string value = ReadTaggedValue(reader);
        if (!object.Props.emplace(path, value).second)
            throw EReadError(QString::fromStdString(object.Name + "." + path + " given twice"));
    }
    reader.ReadListEnd();
    while (!reader.EndOfList())
        object.Children.push_back(ReadObject(reader));
    reader.ReadListEnd();
    object.End = reader.Position();
    return object;
}

} // namespace

// Searches direct children only; the pointer stays valid while this object's Children are left
// unchanged.
const StreamedObject* StreamedObject::Child(const std::string& name) const {
    for (const StreamedObject& child : Children)
        if (child.Name == name) return &child;
    return nullptr;
}

StreamedObject WalkStream(const QByteArray& binary) {
    TBytesStream stream(binary);
    TReader reader(stream);
    reader.ReadSignature();
    StreamedObject top = ReadObject(reader);
    if (reader.Position() != binary.size())
        throw EReadError(QStringLiteral("Bytes after the object record"));
    return top;
}

std::string Int(long long value) {
    return "i:" + std::to_string(value);
}
std::string Str(const std::string& value) {
    return "s:" + value;
}
std::string Ident(const std::string& value) {
    return "e:" + value;
}
std::string Bool(bool value) {
    return value ? "b:True" : "b:False";
}
std::string Float(double value) {
    // Seventeen significant digits keep distinct doubles distinct, and 0.75 still comes out as
    // f:0.75.
    return "f:" + QString::number(value, 'g', 17).toStdString();
}
std::string Set(const std::vector<std::string>& names) {
    std::string text = "[";
    for (size_t i = 0; i < names.size(); ++i)
        text += (i ? ", " : "") + names[i];
    return text + "]";
}
