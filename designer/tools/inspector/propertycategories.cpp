/*
 * Sorts an object's published properties into named categories. GetCategories takes the names from
 * ppInspectedPropNames, looks up each in a shared table with FindPropertyCategory and files it
 * through AddProperty in a new collection. The table is itself such a collection, filled from
 * kTable on first use and kept until ppFreePropertyCategoryTable. tableLock covers building and
 * freeing, not the lookups that follow, so the table must not be freed while a caller still reads
 * it.
 */
#include "designer/tools/inspector/propertycategories.h"

#include "platform/core/lists.h"

#include <algorithm>
#include <mutex>

RL_DEFINE_CLASS(TppPropertyCategory) {}
RL_DEFINE_CLASS(TppPropertyCategoryCollection) {}

TppPropertyCategory::TppPropertyCategory(const QString& name)
    : name_(name), names_(NewObject<TStringList>()) {
    // Find needs a sorted list, and a TStringList applies its duplicate rule only while sorted, so
    // both HasProperty and dupIgnore depend on these settings.
    names_->SetCaseSensitive(false);
    names_->SetDuplicates(dupIgnore);
    names_->SetSorted(true);
}

TppPropertyCategory::~TppPropertyCategory() {
    names_->Free();
}

bool TppPropertyCategory::HasProperty(const QString& name) const {
    int index = 0;
    return names_->Find(name, index);
}

// Once the base destructor runs, this class's override can no longer be reached, so the categories
// have to be freed here.
TppPropertyCategoryCollection::~TppPropertyCategoryCollection() {
    TppPropertyCategoryCollection::Clear();
}

void TppPropertyCategoryCollection::Clear() {
    // The categories go first, while the list still holds their pointers; inherited::Clear then
    // drops the entries, which by now point to freed objects.
    for (int i = 0; i < Count(); ++i)
        Items(i)->Free();
    inherited::Clear();
}

TppPropertyCategory* TppPropertyCategoryCollection::Items(int index) const {
    return static_cast<TppPropertyCategory*>(InnerList()->Items(index));
}

TppPropertyCategory* TppPropertyCategoryCollection::AddCategory(const QString& name) {
    // The first spelling stays: after "Data", a call with "data" returns the same category with
    // its name unchanged.
    const int index = IndexOfCategory(name);
    if (index >= 0) return Items(index);
    auto* category = NewObject<TppPropertyCategory>(name);
    InnerList()->Add(category);
    return category;
}

TppPropertyCategory* TppPropertyCategoryCollection::AddProperty(const QString& categoryName,
                                                                const QString& propertyName) {
    TppPropertyCategory* category = AddCategory(categoryName);
    category->PropertyNames()->Add(propertyName);
    return category;
}

int TppPropertyCategoryCollection::IndexOfCategory(const QString& name) const {
    for (int i = 0; i < Count(); ++i)
        if (Items(i)->Name().compare(name, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

bool TppPropertyCategoryCollection::FindPropertyCategory(const QString& propertyName,
                                                         QString& categoryName) const {
    // Property lists are searched, not category names: "Data" passes the category called Data,
    // which does not list it, and is found in BarCode.
    for (int i = 0; i < Count(); ++i)
        if (Items(i)->HasProperty(propertyName)) {
            categoryName = Items(i)->Name();
            return true;
        }
    categoryName.clear();
    return false;
}

namespace {

// An initializer_list does not own its elements; the rows can rely on them because kTable is a
// namespace-scope constant whose backing arrays live as long as it does.
struct TCategoryRow {
    const char* Category;
    std::initializer_list<const char*> Names;
};

// In table order: the first category that lists a name wins.
const TCategoryRow kTable[] = {
    {"Identity", {"UserName"}},
    {"Text",
     {"Alignment", "Angle", "TextAlignment", "DisplayFormat", "Caption", "CharWrap", "Font",
      "WordWrap", "Text", "Leading", "Lines", "TabStopPositions", "ForceJustifyLastLine"}},
    {"Appearance",
     {"Color", "Shape", "Pen", "Brush", "Border", "Transparent", "Visible", "Style", "Weight",
      "Position", "Center", "MaintainAspectRatio", "Picture", "DirectDraw", "VarType",
      "BlankWhenZero", "SuppressRepeatedValues", "ReprintOnSubsequent"}},
    {"Layout",
     {"Units", "Left", "Top", "Width", "Height", "ParentWidth", "ParentHeight", "PrintOnFirstPage",
      "PrintOnLastPage", "NewPage", "PrintPosition", "Columns", "ColumnPositions", "ColumnWidth",
      "PrinterSetup", "SavePrinterSetup", "ParentPrinterSetup"}},
    {"Layout - Dynamic",
     {"AutoSize", "Stretch", "ShiftRelativeTo", "ShiftWithParent", "StretchWithParent", "Anchors",
      "KeepTogether", "BottomOffset", "OverFlowOffset", "ReprintOnOverflow", "StopPosition",
      "PrintHeight"}},
    {"Data",
     {"DataPipeline", "DataField", "ParentDataPipeline", "NoDataBehaviors", "TraverseAllData",
      "GraphicType"}},
    {"Output - File",
     {"Save", "SaveLength", "SaveOrder", "AllowPrintToFile", "AllowPrintToArchive",
      "ArchiveFileName", "TextFileName", "TextFileType", "PDFSettings"}},
    {"Generation",
     {"AutoStop", "DeviceType", "PassSetting", "CachePages", "PageLimit", "BackgroundPrintSettings",
      "Parameters", "ParametersEditor", "DrillDownComponent", "ExpandAll", "PrintBehavior",
      "NewPrintJob", "ResetPageNo"}},
    {"Calculations",
     {"CalcType", "CalcOrder", "LookAhead", "CalcComponent", "ResetType", "ResetComponent",
      "DBCalcType", "ResetGroup"}},
    {"User Interface",
     {"Icon", "Language", "ModalCancelDialog", "ModalPreview", "ShowPrintDialog",
      "ShowAutoSearchDialog", "ShowCancelDialog", "OutlineSettings", "PreviewFormSettings",
      "TextSearchSettings"}},
    {"Storage", {"Template", "SaveAsTemplate"}},
    {"BarCode",
     {"AddOnCode", "AutoEncode", "AutoSizeFont", "BarCodeType", "BarColor", "BarWidth",
      "BearerBars", "CalcCheckDigit", "Data", "Orientation", "PrintHumanReadable", "WideBarRatio"}},
    {"Ignore", {"Owner", "Name", "Tag", "AutoDisplay", "Chart"}},
};

std::mutex tableLock;
TppPropertyCategoryCollection* table = nullptr;

} // namespace

const TppPropertyCategoryCollection* ppPropertyCategoryTable() {
    std::scoped_lock lock(tableLock);
    // Rows are added in kTable order, which FindPropertyCategory turns into precedence.
    // AddProperty creates a category at its first name and finds it again for the rest.
    if (!table) {
        table = NewObject<TppPropertyCategoryCollection>();
        for (const TCategoryRow& row : kTable)
            for (const char* name : row.Names)
                table->AddProperty(QString::fromLatin1(row.Category), QString::fromLatin1(name));
    }
    return table;
}

void ppFreePropertyCategoryTable() {
    std::scoped_lock lock(tableLock);
    // Setting the pointer back to null lets the next ppPropertyCategoryTable call build a new
    // table.
    FreeAndNil(table);
}

QStringList ppInspectedPropNames(const TObject* obj) {
    QStringList names;
    if (!obj) return names;
    for (const TPropInfo* p : obj->ClassType()->Properties())
        if (p->Kind() != tkMethod) names << p->Name;
    std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
        return a.compare(b, Qt::CaseInsensitive) < 0;
    });
    return names;
}

TppPropertyCategoryCollection* TppPropertyCategoryManager::GetCategories(TObject* obj) {
    const TppPropertyCategoryCollection* categories = ppPropertyCategoryTable();
    // A null obj yields no names, so the result is then an empty collection, not null. Properties
    // Caption, Color, Foo and Name give Text with Caption, Appearance with Color and Miscellaneous
    // with Foo; Name falls under Ignore and is dropped.
    auto* result = NewObject<TppPropertyCategoryCollection>();
    QString category;
    for (const QString& name : ppInspectedPropNames(obj)) {
        if (!categories->FindPropertyCategory(name, category))
            category = QStringLiteral("Miscellaneous");
        // This comparison is case-sensitive, so it depends on the exact spelling "Ignore" in
        // kTable.
        if (category != QLatin1String("Ignore")) result->AddProperty(category, name);
    }
    return result;
}
