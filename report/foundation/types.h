/*
 * Declares the shared enumerations, the sets built on some of them and the signatures of the
 * report events. Each enumeration is followed by an RL_ENUM_TYPE line that repeats its enumerators
 * as strings in the same order, so adding a value means editing both lists. The enumerations are
 * unscoped and their enumerators share one scope, so a name can belong to one type only, even
 * where two types use the same prefix. Where several values can hold at once, a TSet alias and its
 * RL_SET_TYPE_NAME line follow.
 */
#pragma once
// Enumerations, sets and event handler types shared by the whole report library. The
// ordinals and value names are stored in templates, so their order is fixed.

#include "platform/core/typeinfo.h"

#include <cstdint>

// Forward declarations are enough because the event signatures use these classes only through
// pointers; code that looks inside them needs their own headers.
class TObject;
class TComponent;
class TStrings;
class TPicture;

// Shares the ct prefix with TppCalcType, so a new value here must not reuse a name from there.
enum TppCollationType {
    ctANSI,
    ctASCII,
    ctVariant
};
RL_ENUM_TYPE(TppCollationType, "ctANSI", "ctASCII", "ctVariant");

// The ordinals run left 0, top 1, right 2, bottom 3, the same as in TppBorderPositionType but not
// as in TppLinePositionType.
enum TppAnchorType {
    atLeft,
    atTop,
    atRight,
    atBottom
};
RL_ENUM_TYPE(TppAnchorType, "atLeft", "atTop", "atRight", "atBottom");
using TppAnchors = TSet<TppAnchorType>;
// Takes the element type, not the alias, as its first argument; the alias appears only as a
// string.
RL_SET_TYPE_NAME(TppAnchorType, "TppAnchors");

// A set of these can name several sides at once, unlike TppLinePositionType, which has no set type
// here.
enum TppBorderPositionType {
    bpLeft,
    bpTop,
    bpRight,
    bpBottom
};
RL_ENUM_TYPE(TppBorderPositionType, "bpLeft", "bpTop", "bpRight", "bpBottom");
using TppBorderPositions = TSet<TppBorderPositionType>;
RL_SET_TYPE_NAME(TppBorderPositionType, "TppBorderPositions");

// Ordinals run from bcUPC_A at 0 to bcMSI at 10. A new symbology belongs after bcMSI, since an
// insertion would shift the ones behind it.
enum TppBarCodeType {
    bcUPC_A,
    bcUPC_E,
    bcEAN_13,
    bcEAN_8,
    bcInt2of5,
    bcCode128,
    bcCode39,
    bcPostnet,
    bcFIM,
    bcCodabar,
    bcMSI
};
RL_ENUM_TYPE(TppBarCodeType, "bcUPC_A", "bcUPC_E", "bcEAN_13", "bcEAN_8", "bcInt2of5", "bcCode128",
             "bcCode39", "bcPostnet", "bcFIM", "bcCodabar", "bcMSI");

enum TppBarCodeOrientation {
    orLeftToRight,
    orRightToLeft,
    orTopToBottom,
    orBottomToTop
};
RL_ENUM_TYPE(TppBarCodeOrientation, "orLeftToRight", "orRightToLeft", "orTopToBottom",
             "orBottomToTop");

enum TppBreakType {
    btDataField,
    btCustomField
};
RL_ENUM_TYPE(TppBreakType, "btDataField", "btCustomField");

// Resembles TppVarType but has no document name, so the ordinals part after the second value:
// ctPrintDateTime is 2 while vtPrintDateTime is 3. Convert between the two by name, not by cast;
// ordinal 9 is ctCustom here and vtTime there.
enum TppCalcType {
    ctDate,
    ctDateTime,
    ctPrintDateTime,
    ctPageCount,
    ctPageSet,
    ctPageSetDesc,
    ctPageNo,
    ctPageNoDesc,
    ctTime,
    ctCustom
};
RL_ENUM_TYPE(TppCalcType, "ctDate", "ctDateTime", "ctPrintDateTime", "ctPageCount", "ctPageSet",
             "ctPageSetDesc", "ctPageNo", "ctPageNoDesc", "ctTime", "ctCustom");

enum TppGuidCollationType {
    gcMSSQLServer,
    gcMSAccess,
    gcGuid,
    gcString
};
RL_ENUM_TYPE(TppGuidCollationType, "gcMSSQLServer", "gcMSAccess", "gcGuid", "gcString");

// Shares the dt prefix with TppDataType. dtOther is last at 12, and a new database has to follow
// it to keep that ordinal.
enum TppDatabaseType {
    dtAdvantage,
    dtInterBase,
    dtMSAccess,
    dtMSSQLServer,
    dtSybaseASE,
    dtSybaseASA,
    dtOracle,
    dtParadox,
    dtDBISAM,
    dtFlashFiler,
    dtMySQL,
    dtApollo,
    dtOther
};
RL_ENUM_TYPE(TppDatabaseType, "dtAdvantage", "dtInterBase", "dtMSAccess", "dtMSSQLServer",
             "dtSybaseASE", "dtSybaseASA", "dtOracle", "dtParadox", "dtDBISAM", "dtFlashFiler",
             "dtMySQL", "dtApollo", "dtOther");

// dtNotKnown is not the end of the list: it is 16, with dtLargeInt at 17 and dtGUID at 18 after
// it. Range checks must therefore not use it as the upper bound.
enum TppDataType {
    dtBoolean,
    dtDate,
    dtTime,
    dtDateTime,
    dtInteger,
    dtSingle,
    dtDouble,
    dtExtended,
    dtCurrency,
    dtChar,
    dtString,
    dtVariant,
    dtLongint,
    dtBLOB,
    dtMemo,
    dtGraphic,
    dtNotKnown,
    dtLargeInt,
    dtGUID
};
RL_ENUM_TYPE(TppDataType, "dtBoolean", "dtDate", "dtTime", "dtDateTime", "dtInteger", "dtSingle",
             "dtDouble", "dtExtended", "dtCurrency", "dtChar", "dtString", "dtVariant", "dtLongint",
             "dtBLOB", "dtMemo", "dtGraphic", "dtNotKnown", "dtLargeInt", "dtGUID");

// The dc prefix keeps these aggregate kinds apart from the ct values of TppCalcType, which concern
// dates and pages.
enum TppDBCalcType {
    dcCount,
    dcSum,
    dcMinimum,
    dcMaximum,
    dcAverage
};
RL_ENUM_TYPE(TppDBCalcType, "dcCount", "dcSum", "dcMinimum", "dcMaximum", "dcAverage");

// dpNone is 0, so a zero-initialised value means no duplex.
enum TppDuplexType {
    dpNone,
    dpHorizontal,
    dpVertical
};
RL_ENUM_TYPE(TppDuplexType, "dpNone", "dpHorizontal", "dpVertical");

// Shares the ft prefix with TppFormatType, whose ftBinary and ftASCII are values of a different
// type.
enum TppFileType {
    ftComma,
    ftTab,
    ftFixedLength,
    ftCustom
};
RL_ENUM_TYPE(TppFileType, "ftComma", "ftTab", "ftFixedLength", "ftCustom");

enum TppFormatType {
    ftBinary,
    ftASCII
};
RL_ENUM_TYPE(TppFormatType, "ftBinary", "ftASCII");

// Not in alphabetical order throughout: lgNorwegian at 12 follows lgSwedish at 11. Sort by name
// for display and leave the ordinals alone.
enum TppLanguageType {
    lgDefault,
    lgDanish,
    lgDutch,
    lgEnglish,
    lgFrench,
    lgGerman,
    lgItalian,
    lgPortugueseBrazil,
    lgPortuguese,
    lgSpanish,
    lgSpanishMexico,
    lgSwedish,
    lgNorwegian,
    lgCustom
};
RL_ENUM_TYPE(TppLanguageType, "lgDefault", "lgDanish", "lgDutch", "lgEnglish", "lgFrench",
             "lgGerman", "lgItalian", "lgPortugueseBrazil", "lgPortuguese", "lgSpanish",
             "lgSpanishMexico", "lgSwedish", "lgNorwegian", "lgCustom");

// The order is top 0, bottom 1, left 2, right 3. Casting from TppBorderPositionType would go
// wrong, as bpTop is 1 and would turn into lpBottom.
enum TppLinePositionType {
    lpTop,
    lpBottom,
    lpLeft,
    lpRight
};
RL_ENUM_TYPE(TppLinePositionType, "lpTop", "lpBottom", "lpLeft", "lpRight");

enum TppLineStyleType {
    lsSingle,
    lsDouble
};
RL_ENUM_TYPE(TppLineStyleType, "lsSingle", "lsDouble");

// Used as a set as well, so one variable can hold several of these behaviours, or none.
enum TppNoDataBehaviorType {
    ndMessageDialog,
    ndMessageOnPage,
    ndBlankPage,
    ndBlankReport
};
RL_ENUM_TYPE(TppNoDataBehaviorType, "ndMessageDialog", "ndMessageOnPage", "ndBlankPage",
             "ndBlankReport");
using TppNoDataBehaviors = TSet<TppNoDataBehaviorType>;
RL_SET_TYPE_NAME(TppNoDataBehaviorType, "TppNoDataBehaviors");

// ntNoOutline and ntOther are ordinary values behind the real node kinds, at 5 and 6, so a loop
// over the whole range meets them too.
enum TppOutlineNodeType {
    ntRoot,
    ntReport,
    ntSubReport,
    ntGroup,
    ntPage,
    ntNoOutline,
    ntOther
};
RL_ENUM_TYPE(TppOutlineNodeType, "ntRoot", "ntReport", "ntSubReport", "ntGroup", "ntPage",
             "ntNoOutline", "ntOther");

// Shares the ps prefix with TppPassSettingType; psOnePass and psTwoPass are not page settings.
enum TppPageSettingType {
    psAll,
    psPageList,
    psSinglePage,
    psFirstPage,
    psLastPage,
    psPageRange
};
RL_ENUM_TYPE(TppPageSettingType, "psAll", "psPageList", "psSinglePage", "psFirstPage", "psLastPage",
             "psPageRange");

// A separate choice from TppPageSettingType: prAll concerns odd and even pages, psAll which pages
// are selected.
enum TppPageRangeType {
    prAll,
    prOddPages,
    prEvenPages
};
RL_ENUM_TYPE(TppPageRangeType, "prAll", "prOddPages", "prEvenPages");

enum TppPassSettingType {
    psOnePass,
    psTwoPass
};
RL_ENUM_TYPE(TppPassSettingType, "psOnePass", "psTwoPass");

enum TppPrintBehaviorType {
    pbChild,
    pbSection,
    pbFixed
};
RL_ENUM_TYPE(TppPrintBehaviorType, "pbChild", "pbSection", "pbFixed");

enum TppPrintHeightType {
    phStatic,
    phDynamic
};
RL_ENUM_TYPE(TppPrintHeightType, "phStatic", "phDynamic");

// The three ordinals match the first three of TppRangeEndType.
enum TppRangeBeginType {
    rbFirstRecord,
    rbLastRecord,
    rbCurrentRecord
};
RL_ENUM_TYPE(TppRangeBeginType, "rbFirstRecord", "rbLastRecord", "rbCurrentRecord");

// reCount at 3 has no counterpart in TppRangeBeginType, so an end value cannot in general be cast
// to a begin value.
enum TppRangeEndType {
    reFirstRecord,
    reLastRecord,
    reCurrentRecord,
    reCount
};
RL_ENUM_TYPE(TppRangeEndType, "reFirstRecord", "reLastRecord", "reCurrentRecord", "reCount");

// Being set elements, the two can be chosen together.
enum TppScriptInterfaceOption {
    riDialog,
    riNotebookTab
};
RL_ENUM_TYPE(TppScriptInterfaceOption, "riDialog", "riNotebookTab");
using TppScriptInterfaceOptions = TSet<TppScriptInterfaceOption>;
RL_SET_TYPE_NAME(TppScriptInterfaceOption, "TppScriptInterfaceOptions");

// View and edit options alternate, with edit one above its view: roViewEvents is 2 and
// roEditEvents 3. The set does not tie them together, so it can hold an edit option without the
// matching view option.
enum TppScriptOption {
    roViewVariables,
    roEditVariables,
    roViewEvents,
    roEditEvents,
    roViewGlobals,
    roEditGlobals
};
RL_ENUM_TYPE(TppScriptOption, "roViewVariables", "roEditVariables", "roViewEvents", "roEditEvents",
             "roViewGlobals", "roEditGlobals");
using TppScriptOptions = TSet<TppScriptOption>;
RL_SET_TYPE_NAME(TppScriptOption, "TppScriptOptions");

enum TppSaveToType {
    stDatabase,
    stFile
};
RL_ENUM_TYPE(TppSaveToType, "stDatabase", "stFile");

// From soLike at 6 onwards each operator is followed by its negation, for example soInList 10 and
// soNotInList 11. The comparisons at 2 to 5 pair the strict form with the inclusive one instead,
// so flipping the lowest bit does not negate them.
enum TppSearchOperatorType {
    soEqual,
    soNotEqual,
    soLessThan,
    soLessThanOrEqualTo,
    soGreaterThan,
    soGreaterThanOrEqualTo,
    soLike,
    soNotLike,
    soBetween,
    soNotBetween,
    soInList,
    soNotInList,
    soBlank,
    soNotBlank
};
RL_ENUM_TYPE(TppSearchOperatorType, "soEqual", "soNotEqual", "soLessThan", "soLessThanOrEqualTo",
             "soGreaterThan", "soGreaterThanOrEqualTo", "soLike", "soNotLike", "soBetween",
             "soNotBetween", "soInList", "soNotInList", "soBlank", "soNotBlank");

// Shares the so prefix with the search operators above.
enum TppSortOrderType {
    soAscending,
    soDescending
};
RL_ENUM_TYPE(TppSortOrderType, "soAscending", "soDescending");

// The data-aware kinds form one block, scDBText at 9 to scDBTeeChart at 15, while scRegion and the
// values after it are not part of it. TppShowComponents can hold any selection of the twenty.
enum TppShowComponent {
    scLabel,
    scMemo,
    scRichText,
    scCalc,
    scImage,
    scShape,
    scLine,
    scBarCode,
    scTeeChart,
    scDBText,
    scDBMemo,
    scDBRichText,
    scDBCalc,
    scDBImage,
    scDBBarCode,
    scDBTeeChart,
    scRegion,
    scSubReport,
    scSystemVariable,
    scVariable
};
RL_ENUM_TYPE(TppShowComponent, "scLabel", "scMemo", "scRichText", "scCalc", "scImage", "scShape",
             "scLine", "scBarCode", "scTeeChart", "scDBText", "scDBMemo", "scDBRichText",
             "scDBCalc", "scDBImage", "scDBBarCode", "scDBTeeChart", "scRegion", "scSubReport",
             "scSystemVariable", "scVariable");
using TppShowComponents = TSet<TppShowComponent>;
RL_SET_TYPE_NAME(TppShowComponent, "TppShowComponents");

enum TppSQLType {
    sqBDELocal,
    sqSQL1,
    sqSQL2
};
RL_ENUM_TYPE(TppSQLType, "sqBDELocal", "sqSQL1", "sqSQL2");

// The unit of a measurement has to travel with it, as these values carry no conversion factor.
enum TppUnitType {
    utScreenPixels,
    utInches,
    utMillimeters,
    utPrinterPixels,
    utMMThousandths
};
RL_ENUM_TYPE(TppUnitType, "utScreenPixels", "utInches", "utMillimeters", "utPrinterPixels",
             "utMMThousandths");

// Ordinals are not event ids: vePageStart is 2 here, but ppVarEventTypeToEventID gives 21. A new
// value needs its own case there, or it falls through to 35, the id of veTraversal.
enum TppVarEventType {
    veTraversal,
    veDataPipelineTraversal,
    vePageStart,
    vePageEnd,
    veColumnStart,
    veColumnEnd,
    veReportStart,
    veReportEnd,
    veGroupStart,
    veGroupEnd,
    veGroupBeforeHeader,
    veGroupBeforeFooter
};
RL_ENUM_TYPE(TppVarEventType, "veTraversal", "veDataPipelineTraversal", "vePageStart", "vePageEnd",
             "veColumnStart", "veColumnEnd", "veReportStart", "veReportEnd", "veGroupStart",
             "veGroupEnd", "veGroupBeforeHeader", "veGroupBeforeFooter");

// ppFormatSystemVariable has a case for each of these ten values. One added without a case there
// would leave the caller's result string untouched.
enum TppVarType {
    vtDate,
    vtDateTime,
    vtDocumentName,
    vtPrintDateTime,
    vtPageCount,
    vtPageSet,
    vtPageSetDesc,
    vtPageNo,
    vtPageNoDesc,
    vtTime
};
RL_ENUM_TYPE(TppVarType, "vtDate", "vtDateTime", "vtDocumentName", "vtPrintDateTime", "vtPageCount",
             "vtPageSet", "vtPageSetDesc", "vtPageNo", "vtPageNoDesc", "vtTime");

// taFullJustified stands last at 3, after left, right and centred.
enum TppTextAlignment {
    taLeftJustified,
    taRightJustified,
    taCentered,
    taFullJustified
};
RL_ENUM_TYPE(TppTextAlignment, "taLeftJustified", "taRightJustified", "taCentered",
             "taFullJustified");

// zs100Percent is a setting of its own. TppPreviewFormSettings::SetZoomPercentage(100) selects
// zsPercentage outside loading, not zs100Percent.
enum TppZoomSettingType {
    zsWholePage,
    zsPageWidth,
    zs100Percent,
    zsPercentage
};
RL_ENUM_TYPE(TppZoomSettingType, "zsWholePage", "zsPageWidth", "zs100Percent", "zsPercentage");

// Runs parallel to TppHorizontalScrollEventType, position by position: vsPageUp and hsPageLeft are
// both 2, vsEndScroll and hsEndScroll both 8.
enum TppVerticalScrollEventType {
    vsLineUp,
    vsLineDown,
    vsPageUp,
    vsPageDown,
    vsThumbPos,
    vsThumbTrack,
    vsTop,
    vsBottom,
    vsEndScroll
};
RL_ENUM_TYPE(TppVerticalScrollEventType, "vsLineUp", "vsLineDown", "vsPageUp", "vsPageDown",
             "vsThumbPos", "vsThumbTrack", "vsTop", "vsBottom", "vsEndScroll");

// Keep the order in step with the vertical list. The two remain separate types, and each scroll
// event signature takes its own.
enum TppHorizontalScrollEventType {
    hsLineLeft,
    hsLineRight,
    hsPageLeft,
    hsPageRight,
    hsThumbPos,
    hsThumbTrack,
    hsLeft,
    hsRight,
    hsEndScroll
};
RL_ENUM_TYPE(TppHorizontalScrollEventType, "hsLineLeft", "hsLineRight", "hsPageLeft", "hsPageRight",
             "hsThumbPos", "hsThumbTrack", "hsLeft", "hsRight", "hsEndScroll");

// The event id under which variables and calculations hear their calculation moment.
int ppVarEventTypeToEventID(TppVarEventType type);

// Event handler types. References are the parameters the handler may change and the
// firing code reads back.
using TppComponentEvent = TEvent<void(TObject* Sender, TComponent* Component)>;
using TppCreateReportEvent =
    TEvent<void(TObject* Sender, const QString& aDataName, TObject*& aReport)>;
using TppDrawCommandEvent = TEvent<void(TObject* Sender, TObject* aDrawCommand)>;
using TppFormatEvent = TEvent<void(TObject* Sender, const QString& DisplayFormat,
                                   TppDataType DataType, const Variant& Value, QString& Text)>;
using TppGetDataNamesEvent = TEvent<void(TObject* Sender, TStrings* aDataNameList)>;
using TppGetDisplayFormatsEvent = TEvent<void(TObject* Sender, TStrings* DisplayFormats)>;
using TppGetBreakValueEvent = TEvent<void(TObject* Sender, QString& aBreakValue)>;
using TppGetFieldsEvent =
    TEvent<void(TObject* Sender, const QString& aDataName, TStrings* aFieldList)>;
using TppGetTextEvent = TEvent<void(TObject* Sender, QString& Text)>;
using TppHelpEvent =
    TEvent<void(TObject* Sender, QString& aHelpFile, QString& aKeyphrase, bool& aCallHelp)>;
using TppHorizontalScrollEvent =
    TEvent<void(TObject* Sender, std::int16_t aPosition, TppHorizontalScrollEventType aEventType)>;
using TppNoDataEvent = TEvent<void(TObject* Sender, TObject* aDialog, bool& aShowDialog,
                                   TObject* aDrawCommand, bool& aAddDrawCommand)>;
using TppMemoEvent = TEvent<void(TObject* Sender, TStrings* aLines)>;
using TppPageRequestEvent = TEvent<void(TObject* Sender, TObject* aPageRequest)>;
using TppPictureEvent = TEvent<void(TObject* Sender, TPicture* aPicture)>;
using TppSaveTextEvent = TEvent<void(TObject* Sender, QString& Text)>;
using TppTabChangeEvent = TEvent<void(TObject* Sender, const QString& NewTab, bool& AllowChange)>;
using TppValidateComponentEvent = TEvent<void(TObject* Sender, TComponent* Component, bool& Valid)>;
using TppVarCalcEvent = TEvent<void(TObject* Sender, Variant& Value)>;
using TppVerticalScrollEvent =
    TEvent<void(TObject* Sender, std::int16_t aPosition, TppVerticalScrollEventType aEventType)>;
using TppReportInitializeEvent = TEvent<void(TObject* Sender, bool& aCancel)>;
