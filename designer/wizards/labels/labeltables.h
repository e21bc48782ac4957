#pragma once
// The label products' data file: one section a table, "[ClassName]" of one of the five
// built-in label set classes, then one entry a line; "#" starts a comment line. Every entry is
// checked as it is read (it parses, N is at most 11, sizes are finite and positive, the columns fit
// the paper and do not overlap); a refused entry stays out of its table and is named with its line.

#include <QHash>
#include <QString>
#include <QStringList>

class TppLabelTables {
public:
    // Never throws: a file that cannot be read gives empty tables and one error.
    static TppLabelTables Read(const QString& path);
    static TppLabelTables Parse(const QString& text, const QString& fileName);

    QStringList Entries(const QString& table) const { return tables_.value(table); }
    // "file:line: reason", one per refused line, in file order.
    const QStringList& Errors() const { return errors_; }

private:
    QHash<QString, QStringList> tables_;
    QStringList errors_;
};

// Why an entry cannot be offered, or empty when it can.
QString ppCheckLabelEntry(const QString& entry);

// The built-in file (":/labels/label-tables.txt"), read once on first use.
const TppLabelTables& ppBuiltInLabelTables();
