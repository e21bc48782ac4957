#pragma once
// Settings by section and key. Sections and keys compare without regard to case; a read
// of a missing value gives the caller's default; every write reaches the file at once.

#include "platform/core/datetime.h"
#include "platform/core/exceptions.h"
#include "platform/core/object.h"
#include "platform/storage/paths.h"

#include <QString>
#include <memory>

class TStrings;

RL_DECLARE_EXCEPTION(EIniFileException, Exception);

class TCustomIniFile : public TObject {
    RL_CLASS(TCustomIniFile, TObject)
public:
    explicit TCustomIniFile(const QString& fileName);

    const QString& FileName() const { return fileName_; }

    virtual QString ReadString(const QString& section, const QString& ident,
                               const QString& def) = 0;
    virtual void WriteString(const QString& section, const QString& ident,
                             const QString& value) = 0;
    // Decimal, "$" or "0x" hexadecimal; anything else gives the default.
    virtual int ReadInteger(const QString& section, const QString& ident, int def);
    virtual void WriteInteger(const QString& section, const QString& ident, int value);
    // Stored as "1"/"0"; any non-zero number reads as true.
    virtual bool ReadBool(const QString& section, const QString& ident, bool def);
    virtual void WriteBool(const QString& section, const QString& ident, bool value);
    // Written with "." always; "," is accepted when reading.
    virtual double ReadFloat(const QString& section, const QString& ident, double def);
    virtual void WriteFloat(const QString& section, const QString& ident, double value);
    // Written as "yyyy-mm-dd", "hh:nn:ss[.zzz]" and both joined by a space; read from
    // those, "d.m.yyyy", "d/m/yyyy" (or "m/d/yyyy" when only that is a date) and plain
    // day numbers. What cannot be read gives the default.
    virtual TDateTime ReadDate(const QString& section, const QString& ident, TDateTime def);
    virtual TDateTime ReadDateTime(const QString& section, const QString& ident, TDateTime def);
    virtual TDateTime ReadTime(const QString& section, const QString& ident, TDateTime def);
    virtual void WriteDate(const QString& section, const QString& ident, TDateTime value);
    virtual void WriteDateTime(const QString& section, const QString& ident, TDateTime value);
    virtual void WriteTime(const QString& section, const QString& ident, TDateTime value);

    // Each clears the list first.
    virtual void ReadSection(const QString& section, TStrings* strings) = 0;
    virtual void ReadSections(TStrings* strings) = 0;
    virtual void ReadSectionValues(const QString& section, TStrings* strings) = 0;
    virtual bool SectionExists(const QString& section);
    virtual bool ValueExists(const QString& section, const QString& ident);
    virtual void EraseSection(const QString& section) = 0;
    virtual void DeleteKey(const QString& section, const QString& ident) = 0;
    // Writes already reached the store; kept for callers that flush.
    virtual void UpdateFile() {}

protected:
    ~TCustomIniFile() override;

private:
    QString fileName_;
};

// Lenient conversions shared by the ini objects.
bool IniTextToInt(const QString& text, int& value);
bool IniTextToFloat(const QString& text, double& value);
bool IniTextToDateTime(const QString& text, TDateTime& value);
QString IniFloatToText(double value);
QString IniDateToText(TDateTime value);
QString IniTimeToText(TDateTime value);
QString IniDateTimeToText(TDateTime value);

struct TIniDocument;

// An ini file of our own reading and writing. The file name goes through MapWindowsPath.
// Lines it does not understand (comments, junk) are kept as they are when it rewrites the
// file. A file it cannot read reads as empty, but is never overwritten.
class TIniFile : public TCustomIniFile {
    RL_CLASS(TIniFile, TCustomIniFile)
public:
    explicit TIniFile(const QString& fileName);

    QString ReadString(const QString& section, const QString& ident, const QString& def) override;
    // Raises EIniFileException for names the file cannot hold (empty key, line breaks,
    // "=" in a key, "]" in a section) and when the file cannot be written.
    void WriteString(const QString& section, const QString& ident, const QString& value) override;
    void ReadSection(const QString& section, TStrings* strings) override;
    void ReadSections(TStrings* strings) override;
    void ReadSectionValues(const QString& section, TStrings* strings) override;
    bool SectionExists(const QString& section) override;
    bool ValueExists(const QString& section, const QString& ident) override;
    void EraseSection(const QString& section) override;
    void DeleteKey(const QString& section, const QString& ident) override;

protected:
    ~TIniFile() override;

private:
    TIniDocument& Current();
    void Save();

    std::unique_ptr<TIniDocument> doc_;
    TFileStamp stamp_;
    bool loaded_ = false;
    // Why the file there could not be read; empty when it was read or is not there.
    QString unreadable_;
};
