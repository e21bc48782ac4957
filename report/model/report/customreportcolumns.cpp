// The column layout of a report: the number of columns, their width and positions, and the
// column bands and components that a narrower layout would leave outside.

#include "platform/core/format.h"
#include "platform/core/lists.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/formtypes.h"
#include "report/foundation/language.h"
#include "report/foundation/pagedef.h"
#include "report/foundation/printer.h"
#include "report/foundation/printersetup.h"
#include "report/foundation/units.h"
#include "report/foundation/valuerange.h"
#include "report/model/bands/band.h"
#include "report/model/components/classutils.h"
#include "report/model/components/component.h"
#include "report/model/report/customreport.h"

#include <QScopedValueRollback>
#include <algorithm>
#include <cmath>

namespace {

// Sets how many columns a report has, how wide they are and where they start, and removes what no
// longer fits. Widths are held in thousandths of a millimetre and measured against the printable
// width that this helper reads from the page definition. The setters store the new value first,
// because ConfirmDeleteBeyondWidth reads the count and width from the fields, and put the old
// value back if the user refuses. Column positions live in two lists, a stored one in thousandths
// and a working one in the report's unit.
int PrintableWidth(const TppCustomReport* report) {
    return report->PrinterSetup()->PageDef()->GetPrintableWidth();
}
} // namespace

// Counts below 1 become 1. While streaming only the count is taken, with no question, no band
// change and no new width. Otherwise three columns on a printable width of 190000 get 190000 / 3 =
// 63333 each.
void TppCustomReport::SetColumns(int value) {
    const int oldColumns = columns_;
    const int oldWidth = mmColumnWidth_;
    columns_ = value > 0 ? value : 1;
    if (Streaming()) return;
    const int printable = PrintableWidth(this);
    bool confirmed = true;
    if (columns_ >= 2) {
        mmColumnWidth_ = printable / columns_;
        confirmed = ConfirmDeleteBeyondWidth(printable, ppGetLanguageText(292));
        // The column header and footer are added only on the step from one column to several.
        // Going from 2 to 3 keeps the bands that are there.
        if (confirmed && !InDesignState(pppcDesigning) && oldColumns == 1 && BandCount() > 0) {
            for (int type : {ppbtColumnHeader, ppbtColumnFooter})
                if (auto* band =
                        dynamic_cast<TppBand*>(ppCreateReportComponent(this, GetBandClass(type))))
                    band->SetReport(this);
        }
    } else {
        // Without a designer the old width stays in the field, which does no harm because one
        // column's width is not used.
        if (reportDesigner_) mmColumnWidth_ = printable;
        RemoveColumnBands(oldColumns, confirmed);
    }
    if (confirmed) {
        BandsChanged();
    } else {
        // Both fields go back together, since the width was worked out from the refused count.
        columns_ = oldColumns;
        mmColumnWidth_ = oldWidth;
    }
}

// Leaves confirmed as it came in unless a band holds components and the user is asked. Both bands
// must exist and the report must have had several columns, or nothing happens. A header with two
// components and an empty footer picks text 294.
void TppCustomReport::RemoveColumnBands(int oldColumns, bool& confirmed) {
    TppBand* header = GetBand(ppbtColumnHeader, 0);
    TppBand* footer = GetBand(ppbtColumnFooter, 0);
    if (oldColumns <= 1 || !header || !footer) return;
    const bool headerUsed = header->GetObjectCount() > 0;
    const bool footerUsed = footer->GetObjectCount() > 0;
    if (headerUsed || footerUsed) {
        int text = headerUsed && footerUsed ? 293 : headerUsed ? 294 : 295;
        confirmed = MessageDlg(ppGetLanguageText(text), mtWarning, mbOKCancel) == mrOk;
    }
    if (confirmed && !InDesignState(pppcDesigning)) {
        header->Free();
        footer->Free();
    }
}

// The upper bound is the number of columns of the least printable length that fit. At least 1 is
// kept, so the range stays valid on a page with little or no printable width.
TValueRange TppCustomReport::ColumnsRange() const {
    return {1, static_cast<double>(std::max(1, PrintableWidth(this) / ppMinPrintableLength))};
}

TValueRange TppCustomReport::mmColumnWidthRange() const {
    // Margins wider than the page can make the printable width negative. Clamping it here, and the
    // least width to it below, keeps the lower bound from passing the upper one.
    const int printable = std::max(0, PrintableWidth(this));
    // Two columns or more each print something; one column's width is not used.
    const int least = columns_ >= 2 ? std::min(ppMinPrintableLength, printable) : 0;
    return {static_cast<double>(least), static_cast<double>(printable)};
}

TValueRange TppCustomReport::ColumnWidthRange() const {
    auto* self = const_cast<TppCustomReport*>(this);
    // The printer is fetched only for printer pixels, the one unit here whose conversion is given
    // it.
    return ppRangeInUnits(mmColumnWidthRange(), units_, ppAxisHorizontal,
                          units_ == utPrinterPixels ? self->GetPrinter() : nullptr);
}

TValueRange TppCustomReport::ColumnPositionRange() const {
    auto* self = const_cast<TppCustomReport*>(this);
    // Positions run over the full page width, not the printable width that limits the column
    // width.
    const TValueRange mm{0, static_cast<double>(std::max(0, PrinterSetup()->PageDef()->mmWidth()))};
    return ppRangeInUnits(mm, units_, ppAxisHorizontal,
                          units_ == utPrinterPixels ? self->GetPrinter() : nullptr);
}

float TppCustomReport::GetColumnWidth() const {
    auto* self = const_cast<TppCustomReport*>(this);
    TObject* printer = units_ == utPrinterPixels ? self->GetPrinter() : nullptr;
    return ppMMThousandthsToUnits(mmColumnWidth_, units_, ppAxisHorizontal, printer);
}

int TppCustomReport::spColumnWidth() const {
    return static_cast<int>(
        ppMMThousandthsToUnits(mmColumnWidth_, utScreenPixels, ppAxisHorizontal, nullptr));
}

void TppCustomReport::SetColumnWidth(float value) {
    // The value read is still in the report's unit. It is put aside for ConvertLegacyColumns,
    // which turns it into thousandths.
    if (ComponentState().Contains(csReading)) {
        legacyColumnWidth_ = value;
        return;
    }
    SetmmColumnWidth(ppUnitsToMMThousandths(units_, ppAxisHorizontal, GetPrinter(), value));
}

void TppCustomReport::SetmmColumnWidth(int value) {
    const int oldWidth = mmColumnWidth_;
    mmColumnWidth_ = value;
    // A width set during loading is kept as it is, without clamping or questions.
    if (IsLoading()) return;
    const int printable = PrintableWidth(this);
    if (printable < mmColumnWidth_) mmColumnWidth_ = printable;
    // No width with several columns is a request for a single column. SetColumns may be refused,
    // and it then restores the zero it found in the field, so the real old width has to be put
    // back here.
    if (mmColumnWidth_ <= 0 && columns_ >= 2) {
        mmColumnWidth_ = 0;
        SetColumns(1);
        if (columns_ != 1) {
            mmColumnWidth_ = oldWidth;
            return;
        }
    }
    bool confirmed = true;
    // With a printable width of 190000 and three columns set to 80000, 190000 / 80000 leaves two
    // columns. The clamp above keeps the width within the page, so the quotient is at least 1 when
    // the printable width is positive.
    if (columns_ > 1) {
        confirmed = ConfirmDeleteBeyondWidth(printable, ppGetLanguageText(292));
        // Only the columns that fit stay.
        if (confirmed && mmColumnWidth_ > 0 && printable / mmColumnWidth_ < columns_)
            columns_ = printable / mmColumnWidth_;
    }
    if (confirmed)
        BandsChanged();
    else
        mmColumnWidth_ = oldWidth;
}

// Returns false only when the user cancels, and then nothing has been deleted. Without a designer
// it returns true at once and leaves the components where they are.
bool TppCustomReport::ConfirmDeleteBeyondWidth(int width, const QString& message) {
    if (!reportDesigner_) return true;
    // Bands that follow the columns are limited to one column's width, the others to the width
    // passed in. The lambda reads the fields at call time, so callers must have set the new count
    // and width already.
    auto limitOf = [this, width](TppBand* band) {
        return band->IsColumnAware() && columns_ > 1 ? mmColumnWidth_ : width;
    };
    // Only the left edge counts. A component that starts inside the limit and reaches past it
    // stays.
    auto beyond = [](TppComponent* object, int limit) { return object->mmLeft() > limit; };
    bool found = false;
    for (TppBand* band : bands_) {
        for (int i = band->GetObjectCount() - 1; i >= 0 && !found; --i)
            found = beyond(band->GetObjects(i), limitOf(band));
        if (found) break;
    }
    if (!found) return true;
    if (MessageDlg(message, mtWarning, mbOKCancel) != mrOk) return false;
    // The copy keeps the loop steady if freeing a component changes the report's band list.
    for (TppBand* band : std::vector<TppBand*>(bands_)) {
        const int limit = limitOf(band);
        // Going backwards keeps the lower indexes valid after a removal. The index is tested
        // against the count again because freeing one component may take others out of the band.
        for (int i = band->GetObjectCount() - 1; i >= 0; --i)
            if (i < band->GetObjectCount() && beyond(band->GetObjects(i), limit))
                band->GetObjects(i)->Free();
    }
    return true;
}

// --- column positions ---------------------------------------------------------------------------

TStrings* TppCustomReport::ColumnPositions() const {
    // The stream keeps thousandths of a millimetre.
    TComponentState state = ComponentState();
    // Streaming works on the stored list itself, other callers get the working list converted to
    // the report's unit.
    if (state.Contains(csWriting) || state.Contains(csReading) || state.Contains(csLoading))
        return storedColumnPositions_;
    auto* self = const_cast<TppCustomReport*>(this);
    TNotifyEvent handler = workingColumnPositions_->OnChange();
    // The change handler is taken off while the list is refilled, so that merely reading the
    // positions does not count as an edit. It must be put back before the list is handed out.
    workingColumnPositions_->SetOnChange(nullptr);
    workingColumnPositions_->Assign(storedColumnPositions_);
    ppConvertMMListToUnits(workingColumnPositions_, units_, ppAxisHorizontal, self->GetPrinter());
    workingColumnPositions_->SetOnChange(handler);
    return workingColumnPositions_;
}

void TppCustomReport::SetColumnPositions(TStrings* value) {
    if (value && value != workingColumnPositions_) workingColumnPositions_->Assign(value);
}

void TppCustomReport::ColumnPositionsChanged(TObject*) {
    // The copy comes first and is then converted in place. While streaming the entries are left
    // unconverted.
    storedColumnPositions_->Assign(workingColumnPositions_);
    if (Streaming()) return;
    ppConvertUnitListToMM(storedColumnPositions_, units_, ppAxisHorizontal, GetPrinter());
    Reset();
}

void TppCustomReport::ConvertLegacyColumns() {
    // Older layouts kept positions and width in the report's unit.
    for (int i = 0; i < storedColumnPositions_->Count(); ++i) {
        // Empty entries stay empty, and text that is not a number becomes empty because converted
        // is left unset.
        QString entry = storedColumnPositions_->Get(i);
        if (entry.isEmpty()) continue;
        double value = 0;
        QString converted;
        if (TryStrToFloat(entry, value))
            converted = QString::number(ppUnitsToMMThousandths(units_, ppAxisHorizontal, nullptr,
                                                               static_cast<float>(value)));
        storedColumnPositions_->Put(i, converted);
    }
    mmColumnWidth_ = ppUnitsToMMThousandths(units_, ppAxisHorizontal, nullptr, legacyColumnWidth_);
    const int printable = PrintableWidth(this);
    // Applies only if no positions were given and the columns together exceed the page. Three
    // columns of 70000 need 210000, so on 190000 each shrinks to 63333. The product is taken in 64
    // bits because a large stored width could overflow an int.
    if (storedColumnPositions_->Count() == 0 && columns_ > 1 &&
        printable < static_cast<qint64>(mmColumnWidth_) * columns_)
        SetColumnWidth(
            ppMMThousandthsToUnits(printable / columns_, units_, ppAxisHorizontal, GetPrinter()));
}
