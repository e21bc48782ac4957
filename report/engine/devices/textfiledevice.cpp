/*
 * Writes the texts marked for saving as records: one line per band, one field per component,
 * either separated, of fixed length or left to a handler. ReceivePage passes each requested page
 * to PageText, which sorts the texts by band and component number, formats every value and offers
 * it to onSaveText_. The position flags and indexes are shared state: PageText sets them before
 * each call of the handler, and StartJob and EndJob clear them.
 */
#include "report/engine/devices/textfiledevice.h"

#include "platform/core/classcast.h"
#include "report/model/draw/drawtext.h"
#include "report/model/pages/page.h"

#include <algorithm>
#include <vector>

RL_DEFINE_CLASS(TppTextFileDevice) {}

QString ppFitText(const QString& text, int width, TAlignment alignment) {
    // Characters, not UTF-16 units.
    QList<uint> chars = text.toUcs4();
    width = std::max(width, 0);
    // A text that is too long keeps its first characters whatever the alignment. A width of 0 or
    // less gives an empty text.
    if (chars.size() >= width)
        return QString::fromUcs4(reinterpret_cast<const char32_t*>(chars.constData()), width);
    // When centring, an odd blank goes to the right: "abcd" in a width of 7 gets one blank before
    // it and two after it.
    const int missing = width - static_cast<int>(chars.size());
    int before = 0;
    if (alignment == taRightJustify)
        before = missing;
    else if (alignment == taCenter)
        before = missing / 2;
    return QString(before, QLatin1Char(' ')) + text + QString(missing - before, QLatin1Char(' '));
}

TppTextFileDevice::TppTextFileDevice(TComponent* owner) : TppFileDevice(owner) {}

void TppTextFileDevice::SetFileType(TppFileType fileType) {
    // Ignored during a job, so one file does not mix formats.
    if (!JobRunning()) fileType_ = fileType;
}

QString TppTextFileDevice::QuoteValue(const QString& value, TppFileType fileType) {
    if (fileType != ftComma && fileType != ftTab) return value;
    const char16_t separator = fileType == ftComma ? u',' : u'\t';
    // One look at each character: most values need no quotes.
    bool quoted =
        !value.isEmpty() && (value.front() == QLatin1Char(' ') || value.back() == QLatin1Char(' '));
    for (const QChar c : value) {
        const char16_t u = c.unicode();
        // In comma files a blank anywhere calls for quotes; in tab files only one at either end
        // does.
        if (u == separator || u == u'"' || u == u'\r' || u == u'\n' ||
            (fileType == ftComma && u == u' ')) {
            quoted = true;
            break;
        }
    }
    if (!quoted) return value;
    const qsizetype quotes = value.count(QLatin1Char('"'));
    // The exact size, as the loop below writes through a raw pointer: each character, a second one
    // for each quote, and the two around the value. A value of three characters with one quote
    // inside takes 3 + 1 + 2 = 6.
    QString result(value.size() + quotes + 2, Qt::Uninitialized);
    QChar* out = result.data();
    *out++ = QLatin1Char('"');
    for (const QChar c : value) {
        if (c == QLatin1Char('"')) *out++ = c;
        *out++ = c;
    }
    *out = QLatin1Char('"');
    return result;
}

void TppTextFileDevice::ClearState() {
    startOfPage_ = startOfLine_ = endOfLine_ = endOfPage_ = false;
    firstLine_ = lastLine_ = false;
    fieldIndex_ = 0;
    lineIndex_ = 0;
}

void TppTextFileDevice::StartJob() {
    // Checked before the clearing, so a second call does not reset the counters of a running job.
    if (JobRunning()) return;
    ClearState();
    inherited::StartJob();
}

void TppTextFileDevice::EndJob() {
    if (!JobRunning()) return;
    ClearState();
    inherited::EndJob();
}

void TppTextFileDevice::ReceivePage(TppPage* page) {
    inherited::ReceivePage(page);
    if (!page || !JobRunning() || JobCancelled() || !PageWasRequested()) return;
    UpdateStatus(page);
    if (MessagePage()) return;
    Writing([&] { Write(PageText(page)); });
}

QByteArray TppTextFileDevice::PageText(TppPage* page) {
    std::vector<TppDrawText*> entries;
    for (int i = 0; i < page->GetDrawCommandCount(); ++i) {
        auto* text = ClassCast<TppDrawText>(page->GetDrawCommand(i));
        // Both the band and the component must be marked for saving.
        if (text && text->BandSave() && text->ComponentSave()) entries.push_back(text);
    }
    if (entries.empty()) return {};
    // By the numbers: keys compared as text would put -2 after -10.
    std::stable_sort(entries.begin(), entries.end(), [](TppDrawText* a, TppDrawText* b) {
        if (a->BandSaveNo() != b->BandSaveNo()) return a->BandSaveNo() < b->BandSaveNo();
        return a->ComponentSaveNo() < b->ComponentSaveNo();
    });
    const QLatin1String separator = fileType_ == ftComma ? QLatin1String(",")
                                    : fileType_ == ftTab ? QLatin1String("\t")
                                                         : QLatin1String();
    startOfPage_ = true;
    endOfPage_ = false;
    // Set only on the report's first page and cleared after one line, so a job that starts at a
    // later page never has a first line.
    if (page->AbsolutePageNo() == 1) firstLine_ = true;
    const int lastBand = entries.back()->BandSaveNo();
    QByteArray bytes;
    // One line's room serves every line of the page.
    QString line;
    line.reserve(256);
    size_t i = 0;
    while (i < entries.size()) {
        const int band = entries[i]->BandSaveNo();
        fieldIndex_ = 0;
        startOfLine_ = true;
        endOfLine_ = false;
        lastLine_ = page->LastPage() && band == lastBand;
        // Empties the line but keeps its memory for the next one.
        line.truncate(0);
        bool holdsLastEntry = false;
        for (; i < entries.size() && entries[i]->BandSaveNo() == band; ++i) {
            TppDrawText* entry = entries[i];
            // The last entry ends both its line and the page; any other ends its line if the next
            // one is in another band.
            if (i + 1 == entries.size()) {
                endOfLine_ = true;
                endOfPage_ = true;
                holdsLastEntry = true;
            } else if (entries[i + 1]->BandSaveNo() != band) {
                endOfLine_ = true;
            }
            QString value = entry->Text();
            // The order matters: the value is fitted, then quoted, and only then given to the
            // handler, which sees it as it is about to be written.
            if (fileType_ == ftFixedLength)
                value = ppFitText(value, entry->SaveLength(), entry->Alignment());
            value = QuoteValue(value, fileType_);
            if (onSaveText_) onSaveText_(entry->TextComponent(), value);
            startOfPage_ = false;
            if (startOfLine_)
                startOfLine_ = false;
            else
                line += separator;
            line += value;
            ++fieldIndex_;
        }
        bytes += line.toUtf8();
        // Custom files get no line breaks from the device, and the last line of the last page ends
        // without one.
        if (fileType_ != ftCustom && !(page->LastPage() && holdsLastEntry)) bytes += "\r\n";
        firstLine_ = false;
        // Counts on across pages until the job's state is cleared, while fieldIndex_ starts again
        // at 0 on each line.
        ++lineIndex_;
    }
    return bytes;
}
