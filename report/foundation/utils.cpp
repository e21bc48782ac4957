/*
 * Gathers helpers shared by the report code: numbering of component names, parsing of page lists
 * and text, access to published properties by name, temporary files, help and text measuring. Most
 * are independent functions that answer a null argument with a neutral result or do nothing. The
 * state kept between calls is the installed help viewer and two section counters; the begin and
 * end functions move the counters, and ppIsMainThreadContext reads them.
 */
#include "report/foundation/utils.h"

#include "platform/core/component.h"
#include "platform/core/exceptions.h"
#include "platform/core/format.h"
#include "platform/core/lists.h"
#include "platform/core/streams.h"
#include "platform/core/threads.h"
#include "platform/graphics/canvas.h"
#include "platform/graphics/graphic.h"
#include "platform/graphics/types.h"
#include "report/foundation/namenumbers.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>
#include <QTemporaryFile>
#include <QUrl>
#include <algorithm>
#include <atomic>
#include <set>

QString ppClassNameWithoutT(const TObject* obj) {
    return obj ? obj->ClassName().mid(1) : QString();
}

// Drops three characters without looking at them: TppLabel gives Label. A null object gives an
// empty string.
QString ppClassNameWithoutPrefix(const TObject* obj) {
    return obj ? obj->ClassName().mid(3) : QString();
}

// Appends to numbers without clearing it, so results of several calls can gather in one vector. A
// null owner adds nothing.
void ppCollectNameNumberValues(TComponent* owner, const QString& base, TComponent* component,
                               std::vector<int>& numbers) {
    if (!owner) return;
    const std::vector<int> found =
        owner->NameNumbers(base, component ? component->ClassType() : nullptr, component);
    numbers.insert(numbers.end(), found.begin(), found.end());
}

void ppCollectNameNumbers(TComponent* owner, const QString& base, TComponent* component,
                          QStringList& numbers) {
    std::vector<int> values;
    ppCollectNameNumberValues(owner, base, component, values);
    for (int n : values)
        numbers << QString::asprintf("%8d", n);
}

// With 1, 2 and 4 taken, base gets the number 3. Without an owner base comes back with no number
// at all.
QString ppGetUniqueName(TComponent* owner, const QString& base, TComponent* component) {
    if (!owner) return base;
    std::vector<int> taken;
    ppCollectNameNumberValues(owner, base, component, taken);
    return base + QString::number(ppNextFreeNumber(taken));
}

int ppNextFreeNumber(const std::vector<int>& numbers) {
    // The lowest free number is at most one above the count: larger ones need no sort.
    std::vector<bool> used(numbers.size() + 1, false);
    // n > 0 is tested before the cast, as a negative number would turn into a huge size_t.
    // Duplicates mark the same slot: for 1, 2, 2, 5 only the slots of 1 and 2 are set, since 5
    // exceeds the count of 4, and the answer is 3.
    for (int n : numbers)
        if (n > 0 && static_cast<size_t>(n) <= numbers.size())
            used[static_cast<size_t>(n) - 1] = true;
    size_t n = 0;
    while (n < numbers.size() && used[n])
        ++n;
    return static_cast<int>(n) + 1;
}

int ppNextFreeNumber(const TStrings& numbers) {
    std::set<long long> used;
    for (int i = 0; i < numbers.Count(); ++i) {
        bool ok = false;
        // Trimming accepts the space-padded numbers that ppCollectNameNumbers produces; lines that
        // are not numbers are ignored.
        long long n = numbers.Get(i).trimmed().toLongLong(&ok);
        if (ok) used.insert(n);
    }
    long long n = 1;
    while (used.count(n))
        ++n;
    return static_cast<int>(n);
}

// --- text ------------------------------------------------------------------------------------

bool ppTextEqual(const QString& a, const QString& b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// Alignment 1 puts the text at the right, 2 centres it and other values leave it at the left. Text
// longer than width loses its end. When centring, an odd space goes to the right: ab in width 5
// gets one space before and two after.
QString ppPadText(const QString& text, int width, int alignment) {
    if (width < 0) width = 0;
    if (text.size() >= width) return text.left(width);
    qsizetype n = width - text.size();
    switch (alignment) {
    case 1:
        return QString(n, QLatin1Char(' ')) + text;
    case 2:
        return QString(n / 2, QLatin1Char(' ')) + text + QString(n - n / 2, QLatin1Char(' '));
    default:
        return text + QString(n, QLatin1Char(' '));
    }
}

void ppCommaTextToList(const QString& text, TStrings* list) {
    if (!list) return;
    list->Clear();
    QStringList pieces = text.split(QLatin1Char(','));
    // Only one empty piece at the end is dropped, so "a,,b," gives a, an empty line and b. Empty
    // text splits into a single empty piece and so leaves the list empty.
    if (!pieces.isEmpty() && pieces.back().isEmpty()) pieces.removeLast();
    for (const QString& p : pieces)
        list->Add(p);
}

QString ppRemoveChar(QChar c, const QString& text) {
    QString result = text;
    result.remove(c);
    return result;
}

QString ppExtractPath(const QString& path) {
    qsizetype i = std::max(path.lastIndexOf(QLatin1Char('\\')), path.lastIndexOf(QLatin1Char('/')));
    return i < 0 ? QString() : path.left(i + 1);
}

// Takes the leading digits, removes the point and adds zeros up to four digits: 5.5 gives 5500,
// 10.02 gives 1002 and 7 gives 7000. Text that starts with neither a digit nor a point gives 0.
int ppExtractNumber(const QString& text) {
    QString head = text.left(20);
    QString kept;
    for (QChar c : head) {
        if (!(c.isDigit() && c.unicode() < 128) && c != QLatin1Char('.')) break;
        kept += c;
    }
    qsizetype dot = kept.indexOf(QLatin1Char('.'));
    if (dot >= 0) kept.remove(dot, 1);
    while (kept.size() < 4)
        kept += QLatin1Char('0');
    return StrToInt(kept);
}

// A number, a dash and a number with nothing between them form a range, so 1,3-5 gives 1, 3, 4 and
// 5. Any other character, a space included, breaks the link: "3 - 5" gives only 3 and 5. A
// reversed range such as 5-3 adds just its two ends, and duplicates are kept.
void ppParsePageList(const QString& text, TStrings* list, bool trim) {
    if (!list) return;
    // The list is cleared at once but filled only after the whole text has been read, so an
    // exception leaves it empty.
    list->Clear();
    QStringList pages;
    auto tooMany = [] {
        throw EConvertError(QStringLiteral("ppParsePageList: The page list names too many pages."));
    };
    auto add = [&](long long n) {
        if (pages.size() >= ppMaxPageListCount) tooMany();
        pages << QString::asprintf("%8lld", n);
    };
    long long rangeStart = -1; // the number that opened a range
    bool afterNumber = false;  // the last number may open a range
    bool dashPending = false;
    qsizetype i = 0;
    while (i < text.size()) {
        QChar c = text.at(i);
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) {
            qsizetype start = i;
            while (i < text.size() && text.at(i) >= QLatin1Char('0') &&
                   text.at(i) <= QLatin1Char('9'))
                ++i;
            QString digits = text.mid(start, i - start);
            // Eight digits is the width that add pads to; a longer number would upset the text
            // sort below.
            if (digits.size() > 8)
                throw EConvertError(QStringLiteral("'%1' is not a valid page number").arg(digits));
            long long n = digits.toLongLong();
            if (dashPending && rangeStart >= 0) {
                // Checked before the loop, so a huge range is refused at once instead of after
                // filling pages up to the limit.
                if (n - rangeStart - 1 > ppMaxPageListCount) tooMany();
                for (long long k = rangeStart + 1; k < n; ++k)
                    add(k);
                add(n);
                afterNumber = false; // a number that closes a range cannot open another
            } else {
                add(n);
                afterNumber = true;
            }
            rangeStart = afterNumber ? n : -1;
            dashPending = false;
            // i already stands on the character after the number, so the increment at the end of
            // the loop must be skipped.
            continue;
        }
        if (c == QLatin1Char('-') && afterNumber) {
            // rangeStart is kept here, because the number after the dash needs it to fill the
            // range.
            dashPending = true;
            afterNumber = false;
        } else {
            dashPending = false;
            afterNumber = false;
            rangeStart = -1;
        }
        ++i;
    }
    pages.sort(); // right-aligned numbers sort numerically as text
    for (QString& p : pages) {
        // Trimming has to wait until after the sort, which depends on the padding.
        if (trim) p = p.trimmed();
        list->Add(p);
    }
}

void ppConvertDecimalSeparators(TStrings* list) {
    if (!list) return;
    QChar sep = FormatSettings().DecimalSeparator;
    for (int i = 0; i < list->Count(); ++i) {
        QString line = list->Get(i);
        qsizetype dot = line.indexOf(QLatin1Char('.'));
        if (dot >= 0) {
            line[dot] = sep;
            list->Put(i, line);
        }
    }
}

// Replaces the stream's contents with UTF-8 text in which every line, the last included, ends with
// CR LF. An empty list leaves the stream empty.
void ppStringsToStream(const TStrings* list, TMemoryStream* stream) {
    if (!list || !stream) return;
    stream->Clear();
    QString text;
    for (int i = 0; i < list->Count(); ++i)
        text += list->Get(i) + QStringLiteral("\r\n");
    stream->WriteByteArray(text.toUtf8());
}

double ppStrToDateTime(const QString& text) {
    return StrToDateTime(text);
}

// --- published properties ---------------------------------------------------------------------

bool ppHasProperty(const TObject* obj, const QString& name) {
    return obj && GetPropInfo(obj, name) != nullptr;
}

// A null object, a missing property and one that is not ordinal also give 0, so the result alone
// does not tell them from a stored 0.
std::int64_t ppGetOrdPropValue(const TObject* obj, const QString& name) {
    const TPropInfo* p = obj ? GetPropInfo(obj, name) : nullptr;
    return p && p->PropType->IsOrdinal() ? GetOrdProp(obj, p) : 0;
}

void ppSetOrdPropValue(TObject* obj, const QString& name, std::int64_t value) {
    const TPropInfo* p = obj ? GetPropInfo(obj, name) : nullptr;
    // A missing, non-ordinal or read-only property is passed over without an error.
    if (p && p->PropType->IsOrdinal() && !p->IsReadOnly()) SetOrdProp(obj, p, value);
}

QString ppGetStrPropValue(const TObject* obj, const QString& name) {
    const TPropInfo* p = obj ? GetPropInfo(obj, name) : nullptr;
    return p ? GetStrProp(obj, p) : QString();
}

void ppSetMethodPropValue(TObject* obj, const QString& name, const TMethod& handler) {
    const TPropInfo* p = obj ? GetPropInfo(obj, name) : nullptr;
    if (p && p->Kind() == tkMethod && !p->IsReadOnly()) SetMethodProp(obj, p, handler);
}

TMethod ppGetMethodPointer(TObject* obj, const QString& methodName) {
    if (!obj) return {};
    return obj->ClassType()->MethodAddress(obj, methodName);
}

QString ppGetEnumName(const TTypeInfo* type, int ordinal) {
    return type ? type->EnumName(ordinal) : QString();
}

void ppGetEnumNames(const TTypeInfo* type, TStrings* list) {
    if (!type || !list) return;
    for (const QString& n : type->EnumNames)
        list->Add(n);
}

// An unknown name or a null type gives 255, not -1, so callers must test for 255.
int ppEnumNameToValue(const TTypeInfo* type, const QString& name) {
    std::int64_t v = type ? type->EnumValue(name) : -1;
    return v < 0 ? 255 : static_cast<int>(v);
}

// --- environment --------------------------------------------------------------------------------

QString ppGetTempPath() {
    QString path = QDir::tempPath();
    return path.endsWith(QLatin1Char('/')) ? path : path + QLatin1Char('/');
}

// Opening the file creates it, which claims the unique name. With automatic removal off it stays
// on disk after file is destroyed, so deleting it falls to the caller.
QString ppGetTempFileName(const QString& folder, const QString& prefix) {
    QTemporaryFile file(QDir(folder).filePath(prefix + QStringLiteral("XXXXXX")));
    file.setAutoRemove(false);
    if (!file.open())
        throw EFCreateError(QStringLiteral("Cannot create file \"%1\"").arg(file.fileTemplate()));
    return file.fileName();
}

namespace {

TppHelpViewer& HelpViewer() {
    static TppHelpViewer viewer;
    return viewer;
}

} // namespace

void ppSetHelpViewer(TppHelpViewer viewer) {
    HelpViewer() = std::move(viewer);
}

void ppShowHelp(QChar, const QString& helpFile, const QString& keyword) {
    if (helpFile.isEmpty()) return;
    QFileInfo file(helpFile);
    // Relative names are taken from the application's folder, not from the current directory.
    if (file.isRelative()) file.setFile(QDir(QCoreApplication::applicationDirPath()), helpFile);
    if (!file.isFile()) return;
    const QString path = file.absoluteFilePath();
    // An installed viewer takes precedence. The desktop fallback opens the file without the
    // keyword and needs a GUI application; with neither, nothing is shown.
    if (const TppHelpViewer& viewer = HelpViewer())
        viewer(path, keyword);
    else if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

void ppShowHelpKeyword(const QString& helpFile, const QString& keyword) {
    ppShowHelp(QLatin1Char('A'), helpFile, keyword);
}

QString ppGetCompilerRootDir() {
    return {};
}

QString ppHelpFilePath(const QString& fileName) {
    const QString root = ppGetCompilerRootDir();
    if (fileName.isEmpty() || root.isEmpty()) return fileName;
    return QDir(QDir(root).filePath(QStringLiteral("Help"))).filePath(fileName);
}

// --- thread context
// --------------------------------------------------------------------------------

namespace {
std::atomic<int> previewSections{0};
std::atomic<int> backgroundSections{0};

// Stops at zero, because an unmatched end that took the counter to -1 would cancel out the next
// begin. A failed exchange reloads v, so the loop tests the current value again before retrying.
void Decrement(std::atomic<int>& counter) {
    int v = counter.load();
    while (v > 0 && !counter.compare_exchange_weak(v, v - 1)) {
    }
}
} // namespace

void ppBeginPreviewSection() {
    ++previewSections;
}
void ppEndPreviewSection() {
    Decrement(previewSections);
}
void ppBeginBackgroundSection() {
    ++backgroundSections;
}
void ppEndBackgroundSection() {
    Decrement(backgroundSections);
}
int ppPreviewSectionCount() {
    return previewSections.load();
}
int ppBackgroundSectionCount() {
    return backgroundSections.load();
}

// The counters are process-wide: while any section is open this is true on every thread, not just
// the one that opened it. A begin without its end keeps it true.
bool ppIsMainThreadContext() {
    return previewSections.load() > 0 || backgroundSections.load() > 0 || IsMainThread();
}

// --- measuring and small helpers --------------------------------------------------------------

namespace {
// The one-pixel bitmap exists only to supply a canvas to measure on, and TOwned releases it on
// return. A null font leaves the canvas with the font it starts with.
QSize MeasureText(TFont* font, const QString& text) {
    TOwned<TBitmap> scratch(NewObject<TBitmap>());
    scratch->SetSize(1, 1);
    if (font) scratch->Canvas()->SetFont(font);
    return QSize(scratch->Canvas()->TextWidth(text), scratch->Canvas()->TextHeight(text));
}
} // namespace

int ppGetTextWidth(TFont* font, const QString& text) {
    return MeasureText(font, text).width();
}

int ppGetTextHeight(TFont* font, const QString& text) {
    return MeasureText(font, text).height();
}

void ppSetRect(TRect& rect, int left, int top, int right, int bottom) {
    rect = TRect{left, top, right, bottom};
}

void ppGetScreenResolution(int& width, int& height) {
    // Set first, so that both the early return and a missing primary screen leave these values in
    // place.
    width = 1024;
    height = 768;
    // Only a GUI application has screens; worker processes and tests may have none.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return;
    if (QScreen* s = QGuiApplication::primaryScreen()) {
        width = s->geometry().width();
        height = s->geometry().height();
    }
}

TppVarType ppCalcTypeToVarType(TppCalcType calcType) {
    switch (calcType) {
    case ctDate:
        return vtDate;
    case ctDateTime:
        return vtDateTime;
    case ctPrintDateTime:
        return vtPrintDateTime;
    case ctPageCount:
        return vtPageCount;
    case ctPageSet:
        return vtPageSet;
    case ctPageSetDesc:
        return vtPageSetDesc;
    case ctPageNo:
        return vtPageNo;
    case ctPageNoDesc:
        return vtPageNoDesc;
    case ctTime:
        return vtTime;
    // Calculation types without a case of their own become vtDate, the same as ctDate.
    default:
        return vtDate;
    }
}

RL_DEFINE_CLASS(TppCollectionBase) {}

// The list is created here and deleted in the destructor, which is why Clear and Count use list_
// without a null check.
TppCollectionBase::TppCollectionBase() : list_(new TList) {}

TppCollectionBase::~TppCollectionBase() {
    delete list_;
}

void TppCollectionBase::Clear() {
    list_->Clear();
}

int TppCollectionBase::Count() const {
    return list_->Count();
}
