/*
 * Lists the installed font families and finds properties by name in a component stream. The list
 * is built once, in the constructor: each family from Qt's font database passes through one lambda
 * that drops repeats, then a few common names are added through FontSubstitute, and sorting comes
 * last. The two stream helpers share nothing with the list; one leaves the reader where the search
 * ended, the other puts it back.
 */
#include "report/foundation/fonts.h"

#include "platform/core/classes.h"
#include "platform/streaming/filer.h"

#include "report/foundation/language.h"

#include <QFontDatabase>
#include <QRegularExpression>
#include <QSet>

RL_DEFINE_CLASS(TppFont) {
    // Streams carry the point size only.
    b.Property("Height", &TFont::Height, &TFont::SetHeight)
        .Stored(false)
        .Range(&TFont::HeightRange);
    b.Property("Size", &TFont::Size, &TFont::SetSize)
        .Range(TFont::SizeRange.Least, TFont::SizeRange.Most);
}

RL_DEFINE_CLASS(TppFontInfo) {}

RL_DEFINE_CLASS(TppFontList) {}

namespace {
constexpr int kNoSuchFont = 1290; // There is no font named "<name>".
constexpr std::uint8_t FIXED_PITCH = 1;
constexpr std::uint8_t VARIABLE_PITCH = 2;

// Latin and the writing systems not named here come out as ANSI_CHARSET. A family that reports no
// system never gets here; the caller gives it DEFAULT_CHARSET.
TFontCharset CharsetOf(QFontDatabase::WritingSystem ws) {
    switch (ws) {
    case QFontDatabase::Greek:
        return GREEK_CHARSET;
    case QFontDatabase::Cyrillic:
        return RUSSIAN_CHARSET;
    case QFontDatabase::Hebrew:
        return HEBREW_CHARSET;
    case QFontDatabase::Arabic:
        return ARABIC_CHARSET;
    case QFontDatabase::Thai:
        return THAI_CHARSET;
    case QFontDatabase::Vietnamese:
        return VIETNAMESE_CHARSET;
    case QFontDatabase::SimplifiedChinese:
        return GB2312_CHARSET;
    case QFontDatabase::TraditionalChinese:
        return CHINESEBIG5_CHARSET;
    case QFontDatabase::Japanese:
        return SHIFTJIS_CHARSET;
    case QFontDatabase::Korean:
        return HANGEUL_CHARSET;
    case QFontDatabase::Symbol:
        return SYMBOL_CHARSET;
    default:
        return ANSI_CHARSET;
    }
}
} // namespace

TppFontList::TppFontList() {
    SetOwnsObjects(true);
    SetObjectDeleter([](TObject* obj) { obj->Free(); });
    const QStringList families = QFontDatabase::families();
    // One report per family and character set, as the platform enumerates them; a family
    // made by several foundries once, under its own name.
    QSet<QString> listed;
    // Takes two names because Qt is asked about the family by its full name, while the entry shows
    // the shortened one. The first family to claim a name, compared without case, supplies its
    // pitch and character set.
    const auto add = [this, &listed](const QString& listedAs, const QString& family) {
        if (listed.contains(listedAs.toLower())) return;
        listed.insert(listedAs.toLower());
        const QList<QFontDatabase::WritingSystem> systems = QFontDatabase::writingSystems(family);
        const std::uint8_t pitch =
            QFontDatabase::isFixedPitch(family) ? FIXED_PITCH : VARIABLE_PITCH;
        const int reports = systems.isEmpty() ? 1 : static_cast<int>(systems.size());
        for (int i = 0; i < reports; ++i) {
            const TFontCharset charset =
                systems.isEmpty() ? DEFAULT_CHARSET : CharsetOf(systems.at(i));
            // From the second writing system on, the last entry is this family's own, so it is
            // only flagged. With Latin, Greek and Cyrillic, the first pass adds an entry with
            // ANSI_CHARSET and the other two set HasSeveralCharSets. This needs new entries at the
            // end, hence no sorting until all are in.
            if (Count() > 0 && Get(Count() - 1).compare(listedAs, Qt::CaseInsensitive) == 0) {
                GetFontInfo(Count() - 1)->HasSeveralCharSets = true;
                continue;
            }
            auto* info = new TppFontInfo;
            info->FontName = listedAs;
            info->PitchAndFamily = pitch;
            info->CharSet = charset;
            AddObject(listedAs, info);
        }
    };
    for (const QString& family : families)
        add(ppFamilyWithoutFoundry(family), family);
    // Layouts name these everywhere (the default font is Arial); installed faces with the same
    // metrics stand in for them, so they are offered under their own names.
    for (const char* name : {"Arial", "Courier New", "Times New Roman"}) {
        const QString listedAs = QString::fromLatin1(name);
        const QString family = FontSubstitute(listedAs);
        if (!families.contains(listedAs, Qt::CaseInsensitive) &&
            families.contains(family, Qt::CaseInsensitive))
            add(listedAs, family);
    }
    Sort();
}

TppFontList::~TppFontList() = default;

// The cast is unchecked and relies on the constructor attaching a TppFontInfo to each entry it
// adds.
TppFontInfo* TppFontList::GetFontInfo(int index) const {
    return static_cast<TppFontInfo*>(GetObject(index));
}

QString ppFamilyWithoutFoundry(const QString& family) {
    // Only a bracketed part at the very end goes, with the spaces before it: "Sans [a] [b]"
    // becomes "Sans [a]".
    static const QRegularExpression foundry(QStringLiteral("\\s*\\[[^\\]]*\\]$"));
    return QString(family).remove(foundry);
}

QString ppNoSuchFontText(const QString& name) {
    return ppFormatLanguageText(kNoSuchFont, {name});
}

// The search starts at the current position, so properties already read are not found. After
// false, the remaining values have been skipped.
bool ppFindPropertyInStream(TReader& reader, const QString& name) {
    while (!reader.EndOfList()) {
        if (reader.ReadStr() == name) return true;
        reader.SkipValue();
    }
    return false;
}

QString ppReadPropertyIdent(TReader& reader, const QString& name) {
    const qint64 position = reader.Position();
    // A destructor restores the position on each way out, including an exception from the reader.
    struct Restore {
        TReader& reader;
        qint64 position;
        ~Restore() { reader.SetPosition(position); }
    } restore{reader, position};
    if (!ppFindPropertyInStream(reader, name) || reader.NextValue() != vaIdent) return {};
    const QString ident = reader.ReadIdent();
    // Without a dot, lastIndexOf gives -1 and mid(0) keeps the whole identifier.
    return ident.mid(ident.lastIndexOf(u'.') + 1);
}
