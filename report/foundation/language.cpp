#include "report/foundation/language.h"

#include "resources/bitmaps/bitmapresources.h"

#include "report/foundation/librarytexts.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QStringDecoder>

#include <algorithm>
#include <map>
#include <mutex>
#include <set>

RL_DEFINE_CLASS(TppResourceManager) {}

// Module identifiers stay within a 16-bit string table.
static constexpr int MaxModuleTextNumber = 65535 - ppLanguageTextBase;
// Module texts are read into a buffer of 1024 characters, terminator included.
static constexpr int MaxModuleTextLength = 1023;

static const TppLibraryText* FindProgramText(int number) {
    const auto texts = ppLibraryTexts();
    auto it = std::lower_bound(texts.begin(), texts.end(), number,
                               [](const TppLibraryText& t, int n) { return t.Number < n; });
    return it == texts.end() || it->Number != number ? nullptr : &*it;
}

static QString ProgramText(int number) {
    const TppLibraryText* text = FindProgramText(number);
    return text ? QString::fromUtf16(text->Text) : QString();
}

// The arguments a text takes when it is formatted: one per placeholder (or "%s"); -1 when
// it holds a "%" that is neither that nor written "%%", which no formatting gets past.
static int FormatFields(const QString& text) {
    const QString form = ppPlaceholdersToFormat(text);
    int fields = 0;
    for (qsizetype i = 0; i < form.size(); ++i) {
        if (form[i] != QLatin1Char('%')) continue;
        const QChar next = i + 1 < form.size() ? form[i + 1] : QChar();
        if (next != QLatin1Char('%') && next != QLatin1Char('s')) return -1;
        if (next == QLatin1Char('s')) ++fields;
        ++i;
    }
    return fields;
}

// A translation takes the arguments the program's own text is formatted with, no more and
// no fewer: else the formatting fails where the text is shown (a question that cannot be
// asked keeps its window from closing) or fills a placeholder with another's value. A text
// without placeholders is shown as it is, "%" and all; its translation holds none either.
static bool FitsProgramText(const QString& text, const QString& programText) {
    if (ppPlaceholdersToFormat(programText) == programText)
        return ppPlaceholdersToFormat(text) == text;
    return FormatFields(text) == FormatFields(programText);
}

// A loaded language module: its numbered texts, read once when it is loaded.
class TppLanguageModule {
public:
    static std::unique_ptr<TppLanguageModule> Load(const QString& fileName);
    QString Text(int number) const {
        auto it = texts_.find(number);
        return it == texts_.end() ? QString() : it->second;
    }

private:
    std::map<int, QString> texts_;
};

static bool Unescape(QStringView text, QString& result) {
    result.clear();
    result.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c != QLatin1Char('\\')) {
            result += c;
            continue;
        }
        if (++i == text.size()) return false;
        switch (text[i].unicode()) {
        case 'n':
            result += QLatin1Char('\n');
            break;
        case 't':
            result += QLatin1Char('\t');
            break;
        case '\\':
            result += QLatin1Char('\\');
            break;
        default:
            return false;
        }
    }
    return true;
}

// A module that is not what it claims to be is not loaded at all, so that half a
// translation never mixes with the program's texts; the reason goes to the log.
std::unique_ptr<TppLanguageModule> TppLanguageModule::Load(const QString& fileName) {
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) return nullptr;
    const QByteArray bytes = file.readAll();
    auto fail = [&](int line, const char* why) {
        qWarning("Language module %s, line %d: %s; not loaded", qUtf8Printable(fileName), line,
                 why);
        return nullptr;
    };
    QStringDecoder decoder(QStringDecoder::Utf8);
    const QString content = decoder.decode(bytes);
    if (decoder.hasError()) {
        qWarning("Language module %s: not UTF-8 text; not loaded", qUtf8Printable(fileName));
        return nullptr;
    }

    auto module = std::unique_ptr<TppLanguageModule>(new TppLanguageModule);
    const QStringList lines = content.split(QLatin1Char('\n'));
    for (int i = 0; i < lines.size(); ++i) {
        QStringView line = lines[i];
        if (line.endsWith(QLatin1Char('\r'))) line.chop(1);
        if (line.isEmpty() || line.startsWith(QLatin1Char('#'))) continue;
        const qsizetype tab = line.indexOf(QLatin1Char('\t'));
        if (tab < 0) return fail(i + 1, "no tab after the text number");
        bool ok = false;
        const QStringView digits = line.left(tab);
        const int number = digits.toInt(&ok);
        if (!ok || number < 1 || number > MaxModuleTextNumber ||
            !std::all_of(digits.begin(), digits.end(), [](QChar c) { return c.isDigit(); }))
            return fail(i + 1, "bad text number");
        QString text;
        if (!Unescape(line.mid(tab + 1), text)) return fail(i + 1, "bad escape");
        text.truncate(MaxModuleTextLength);
        if (!module->texts_.emplace(number, text).second)
            return fail(i + 1, "text number given twice");
        if (!text.isEmpty() && !FitsProgramText(text, ProgramText(number))) {
            // Only this text is refused: the program's own is shown in its place.
            qWarning("Language module %s, line %d: text %d does not take the placeholders of "
                     "the program's own text; that one is used",
                     qUtf8Printable(fileName), i + 1, number);
            module->texts_[number].clear();
        }
    }
    return module;
}

static QString ProgramFolder() {
    if (QCoreApplication::instance()) return QCoreApplication::applicationDirPath();
    return QFileInfo(QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath()).path();
}

static QString DataFolder() {
    const QString override = qEnvironmentVariable("RL_LANGUAGE_DIR");
    if (!override.isEmpty()) return QDir::cleanPath(override);
    QString base = qEnvironmentVariable("XDG_DATA_HOME");
    // The XDG rules ignore a relative value.
    if (base.isEmpty() || QDir::isRelativePath(base))
        base = QDir::homePath() + QStringLiteral("/.local/share");
    return QDir::cleanPath(base + QStringLiteral("/receipt-layout/languages"));
}

QStringList TppResourceManager::SearchFolders() {
    QStringList folders{ProgramFolder()};
    const QString data = DataFolder();
    if (data != folders.front()) folders += data;
    return folders;
}

TppResourceManager::TppResourceManager() = default;

TppResourceManager::~TppResourceManager() = default;

void TppResourceManager::BeforeDestruction() {
    {
        std::unique_lock guard(lock_);
        UnloadAll();
    }
    inherited::BeforeDestruction();
}

void TppResourceManager::LoadEntry(TEntry& entry) {
    QString code;
    ppLanguageCode(language_, code);
    const QString fileName = entry.BaseName + QLatin1Char('.') + code;
    for (const QString& folder : SearchFolders()) {
        const QString path = folder + QLatin1Char('/') + fileName;
        if (!QFileInfo(path).isFile()) continue;
        // The first module found is the one used, as with the system's own search.
        entry.Module = TppLanguageModule::Load(path);
        if (entry.Module) ++loadedCount_;
        return;
    }
}

void TppResourceManager::UnloadEntry(TEntry& entry) {
    if (!entry.Module) return;
    entry.Module.reset();
    --loadedCount_;
}

void TppResourceManager::UnloadAll() {
    for (TEntry& entry : modules_)
        UnloadEntry(entry);
}

void TppResourceManager::LoadModules() {
    UnloadAll();
    for (TEntry& entry : modules_)
        LoadEntry(entry);
    modulesLoaded_ = true;
}

bool TppResourceManager::SetLanguage(TppLanguageType language) {
    std::unique_lock guard(lock_);
    const TppLanguageType old = language_;
    language_ = language;
    if (language_ != old) modulesLoaded_ = false;
    if (!modulesLoaded_) LoadModules();
    if (language_ == lgDefault || loadedCount_ > 0) return true;
    language_ = old;
    // Bring the previous language's translations back rather than leave the program's
    // own texts in force under the previous language's name.
    if (old != language) LoadModules();
    return false;
}

void TppResourceManager::AddModule(const QString& baseName) {
    std::unique_lock guard(lock_);
    for (const TEntry& entry : modules_)
        if (entry.BaseName == baseName) return;
    modules_.push_back(TEntry{baseName, nullptr});
    LoadEntry(modules_.back());
}

void TppResourceManager::RemoveModule(const QString& baseName) {
    std::unique_lock guard(lock_);
    auto it = std::find_if(modules_.begin(), modules_.end(),
                           [&](const TEntry& entry) { return entry.BaseName == baseName; });
    if (it == modules_.end()) return;
    UnloadEntry(*it);
    modules_.erase(it);
}

QStringList TppResourceManager::Modules() const {
    std::shared_lock guard(lock_);
    QStringList names;
    for (const TEntry& entry : modules_)
        names += entry.BaseName;
    return names;
}

QString TppResourceManager::GetString(int identifier) const {
    const int number = identifier - ppLanguageTextBase;
    {
        std::shared_lock guard(lock_);
        if (loadedCount_ > 0) {
            for (const TEntry& entry : modules_) {
                if (!entry.Module) continue;
                QString text = entry.Module->Text(number);
                if (!text.isEmpty()) return text;
            }
        }
    }
    return ProgramText(number);
}

static TppResourceManager* resourceManager = nullptr;
// Worker threads may ask for the first text.
static std::mutex resourceManagerLock;

TppResourceManager* ppResourceManager() {
    std::lock_guard guard(resourceManagerLock);
    if (!resourceManager) resourceManager = NewObject<TppResourceManager>();
    return resourceManager;
}

void ppFreeResourceManager() {
    std::lock_guard guard(resourceManagerLock);
    if (!resourceManager) return;
    resourceManager->Free();
    resourceManager = nullptr;
}

void ppLanguageCode(TppLanguageType language, QString& result) {
    static const char* const codes[] = {"dft", "dan", "nld", "eng", "fra", "deu", "ita",
                                        "ptb", "ptg", "esp", "esm", "sve", "nor", "cst"};
    const int ordinal = static_cast<int>(language);
    if (ordinal < 0 || ordinal >= static_cast<int>(std::size(codes))) return;
    result = QLatin1String(codes[ordinal]);
}

static std::mutex missingTextsLock;
static std::set<int> missingTexts;

QString ppGetLanguageText(int n) {
    // A module may translate a text, but the program's own table must know every text asked
    // for: a language without a module shows nothing in its place.
    if (!FindProgramText(n)) {
        std::lock_guard guard(missingTextsLock);
        missingTexts.insert(n);
    }
    return ppResourceManager()->GetString(ppLanguageTextBase + n);
}

std::vector<int> ppTakeMissingLanguageTexts() {
    std::lock_guard guard(missingTextsLock);
    std::vector<int> numbers(missingTexts.begin(), missingTexts.end());
    missingTexts.clear();
    return numbers;
}

QString ppPlaceholdersToFormat(const QString& text) {
    static const QLatin1String tokens[] = {
        QLatin1String("<page>"),         QLatin1String("<pagecount>"),
        QLatin1String("<documentname>"), QLatin1String("<printername>"),
        QLatin1String("<columnno>"),     QLatin1String("<filename>"),
        QLatin1String("<minbarwidth>"),  QLatin1String("<maxbarwidth>"),
        QLatin1String("<character>"),    QLatin1String("<identifier>"),
        QLatin1String("<name>"),         QLatin1String("<count>"),
        QLatin1String("<message>"),      QLatin1String("<length>"),
        QLatin1String("<no>"),           QLatin1String("<minimum>"),
        QLatin1String("<maximum>")};
    // One pass (the devices format a status text for every page): no token holds another,
    // and "%s" forms none.
    const QStringView view(text);
    qsizetype open = view.indexOf(QLatin1Char('<'));
    if (open < 0) return text;
    QString result;
    result.reserve(text.size());
    qsizetype from = 0;
    while (open >= 0) {
        result.append(view.mid(from, open - from));
        const QStringView rest = view.mid(open);
        const auto* token = std::find_if(std::begin(tokens), std::end(tokens),
                                         [rest](QLatin1String t) { return rest.startsWith(t); });
        if (token != std::end(tokens)) {
            result.append(QLatin1String("%s"));
            from = open + token->size();
        } else {
            result.append(QLatin1Char('<'));
            from = open + 1;
        }
        open = view.indexOf(QLatin1Char('<'), from);
    }
    result.append(view.mid(from));
    return result;
}

QString ppFormatLanguageText(int n, std::initializer_list<TVarRec> args) {
    // A file device formats the same status text for every page: its form is made once.
    thread_local QString lastText;
    thread_local QString lastForm;
    const QString text = ppGetLanguageText(n);
    if (text != lastText) {
        lastForm = ppPlaceholdersToFormat(text);
        lastText = text;
    }
    return Format(lastForm, args);
}

QImage ppLoadBitmap(const QString& resourceName) {
    ppInitBitmapResources();
    // Resource names of the original platform ignore case and are kept in upper case.
    if (resourceName.isEmpty() || resourceName.contains(QLatin1Char('/'))) return {};
    for (const QString& name : {resourceName, resourceName.toUpper()}) {
        for (const char* ext : {"", ".bmp", ".png"}) {
            const QString path = QStringLiteral(":/bitmaps/") + name + QLatin1String(ext);
            if (!QFileInfo(path).isFile()) continue;
            QImage image(path);
            if (!image.isNull()) return image;
        }
    }
    return {};
}

QImage ppLoadBitmap(const QString& resourceName, QRgb background) {
    const QImage image = ppLoadBitmap(resourceName);
    if (image.isNull() || !image.hasAlphaChannel()) return image;
    QImage opaque(image.size(), QImage::Format_RGB32);
    opaque.fill(background);
    QPainter p(&opaque);
    p.drawImage(0, 0, image);
    return opaque;
}

QImage ppLoadBitmapHighRes(const QString& resourceName) {
    ppInitBitmapResources();
    if (resourceName.isEmpty() || resourceName.contains(QLatin1Char('/'))) return {};
    QString base = resourceName;
    for (const char* ext : {".bmp", ".png"})
        if (base.endsWith(QLatin1String(ext), Qt::CaseInsensitive)) base.chop(4);
    for (const QString& name : {base, base.toUpper()}) {
        QImage image(QStringLiteral(":/bitmaps/") + name + QStringLiteral("@2x.png"));
        if (image.isNull()) continue;
        image.setDevicePixelRatio(2.0);
        return image;
    }
    return {};
}
