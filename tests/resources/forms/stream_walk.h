#pragma once
// A component stream read generically, without its classes: every object record with its
// class, name, property entries (values as tagged text) and children.

#include <QByteArray>
#include <map>
#include <string>
#include <vector>

class TReader;

struct StreamedObject {
    std::string ClassName;
    std::string Name;
    // Property path -> value: "i:12" integer, "s:text" string, "e:clBlack" identifier,
    // "b:True" Boolean, "f:0.75" float, "[a, b]" set, "nil", "list", "collection", "binary".
    std::map<std::string, std::string> Props;
    std::vector<StreamedObject> Children;
    // Bytes of the record in the stream, [Begin, End).
    qint64 Begin = 0;
    qint64 End = 0;

    const StreamedObject* Child(const std::string& name) const;
};

// The signature and one object record; fails the test (through an exception) on anything
// malformed or on a property entry given twice.
StreamedObject WalkStream(const QByteArray& binary);

// Value texts as WalkStream writes them.
std::string Int(long long value);
std::string Str(const std::string& value);
std::string Ident(const std::string& value);
std::string Bool(bool value);
std::string Float(double value);
std::string Set(const std::vector<std::string>& names);
