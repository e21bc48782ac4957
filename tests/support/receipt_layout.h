/*
 * Constant test data for one header band, with a small print helper. The first 21 rows hold the
 * lower part of the sheet, marked Duplicate, together with the dividing line; the last 20 hold the
 * upper part, marked Original. ReportNames supplies the names around the band, and its Copy flag
 * tells a reader whether Name or CopyName applies to the same rows. The tables are inline
 * variables, so the files that include them share one instance, initialised in the order written
 * here.
 */
#pragma once
// The built-in receipt layout as the main window's stored form holds it: the 41 components
// of the header band in stream order with their stored values, and the names of the two
// reports that carry it. Shared by the test of the stored bytes and the test of the objects
// the program reads from them.

#include <ostream>
#include <string>

// What a row's "Other" column asks for besides the common values.
enum : unsigned {
    // Distinct bits, so one row can combine them: kFixedSize | kWordWrap gives 3 and kFixedSize |
    // kCentered gives 5. A new flag needs the next free power of two, 8.
    kFixedSize = 1, // AutoSize False
    kWordWrap = 2,
    kCentered = 4, // TextAlignment taCentered
};

// "Signed: " and a dotted line for the signature.
inline const std::string kSignedText = "Signed: " + std::string(94, '.');
// Points into kSignedText, 8 + 94 = 102 characters, and doesn't own them. It has to stay below the
// string, which must be built before the pointer is taken.
inline const char* const kSigned = kSignedText.c_str();

// The receipt's 41 components in stream order, as the built-in layout holds them; the
// second name is the component's name in the unused copy of the layout.
struct ComponentRow {
    const char* Name;
    // Numbered per class in row order: ppLabel1 to ppLabel38, ppMemo1 and ppMemo2, and ppLine1, 41
    // together. Inserting a label row therefore means renumbering the label rows after it.
    const char* CopyName;
    const char* ClassName;
    // Can't be derived from Name: ppLabReceiptNumber repeats it, while ppLabReceiptAgentAddress1
    // has Label171.
    const char* UserName;
    // Not a key, since captions repeat: ppLabReceiptVendor stands in the vendor, purchaser and
    // printer rows of both halves. The line has an empty caption, and the two memos repeat their
    // UserName here.
    const char* Caption;
    int Left, Top, Width, Height;
    int FontSize; // 0: no font (the line)
    bool Bold;
    // Zero when the row has just the common values. Test single bits with &, since a comparison
    // with kWordWrap misses a row that holds 3.
    unsigned Other;
};

// The halves keep the same order: rows 0 to 16 have their counterpart 21 rows further on, the line
// at index 17 has none, and rows 18 to 20 have theirs 20 rows on. The values are not a plain
// shift: the agent name moves by 242888 - 108215 = 134673, but Received From by 168275 - 34396 =
// 133879, and the amount is 16669 wide in one half and 16670 in the other. Such small differences
// are part of the data, so don't even them out.
inline const ComponentRow kComponents[] = {
    {"ppLabReceiptAgentName", "ppLabel1", "TppLabel", "LabPayrollAgentName",
     "ppLabReceiptAgentName", 1588, 242888, 51435, 4995, 12, true, 0},
    {"ppLabReceiptAgentAddress1", "ppLabel2", "TppLabel", "Label171", "ppLabReceiptAgentAddress1",
     1588, 248444, 189971, 4022, 10, false, kFixedSize},
    {"ppLabReceiptAgentPhone", "ppLabel3", "TppLabel", "LabReceiptAgentPhone",
     "ppLabReceiptAgentPhone", 1588, 252148, 189442, 4022, 10, false, kFixedSize},
    {"ppLabReceiptAgentEmail", "ppLabel4", "TppLabel", "LabReceiptAgentEmail",
     "ppLabReceiptAgentEmail", 1588, 256382, 188384, 4022, 10, false, kFixedSize},
    {"ppLabReceiptAccountType", "ppLabel5", "TppLabel", "LabReceiptAccountType",
     "Sales Trust Account Receipt Number", 1588, 150813, 74083, 5027, 12, true, 0},
    {"ppLabel186", "ppLabel6", "TppLabel", "LabelReceiptAccountType1", "Receipt Date", 106363,
     151077, 26988, 5292, 12, true, 0},
    {"ppLabReceiptNumber", "ppLabel7", "TppLabel", "ppLabReceiptNumber", "ppLabReceiptNumber", 1588,
     157427, 41275, 5027, 12, false, kWordWrap},
    {"ppLabel188", "ppLabel8", "TppLabel", "LabelReceiptAccountType2", "Received From", 1588,
     168275, 30427, 5292, 12, true, 0},
    {"ppLabel189", "ppLabel9", "TppLabel", "Label189", "Vendor", 106363, 170921, 17992, 5292, 12,
     true, 0},
    {"ppMemoReceiptFrom", "ppMemo1", "TppMemo", "MemoReceiptFrom", "MemoReceiptFrom", 1588, 173832,
     102659, 37571, 10, false, 0},
    {"ppLabel191", "ppLabel10", "TppLabel", "ppLabReceiptNumber1", kSigned, 1588, 222515, 140759,
     12965, 10, false, kWordWrap},
    {"ppLabel192", "ppLabel11", "TppLabel", "Label192", "Duplicate", 0, 143404, 196057, 5292, 12,
     true, kFixedSize | kCentered},
    {"ppLabReceiptVendor", "ppLabel12", "TppLabel", "ppLabReceiptAgentABN1", "ppLabReceiptVendor",
     106363, 176477, 90752, 12435, 10, false, kFixedSize | kWordWrap},
    {"ppLabel184", "ppLabel13", "TppLabel", "Label184", "Amount :", 106363, 213255, 19579, 5821, 12,
     true, 0},
    {"rptPurchaserlabel", "ppLabel14", "TppLabel", "rptPurchaserlabel", "Purchaser", 106363, 191559,
     29104, 5292, 12, true, 0},
    {"ppLabReceiptPurchaser", "ppLabel15", "TppLabel", "LabReceiptPurchaser", "ppLabReceiptVendor",
     106363, 197115, 90752, 12435, 10, false, kFixedSize | kWordWrap},
    {"ppLabReceiptAmount", "ppLabel16", "TppLabel", "ppLabReceiptAgentABN2", "$0,000.00", 106363,
     220398, 16669, 4763, 10, true, kWordWrap},
    {"ppLine64", "ppLine1", "TppLine", "Line64", "", 265, 141552, 202407, 1588, 0, false, 0},
    {"ppLabTransactionDate", "ppLabel17", "TppLabel", "ppLabTransactionDate",
     "ppLabTransactionDate", 106363, 157692, 53975, 4763, 12, false, kWordWrap},
    {"ppLabel262", "ppLabel18", "TppLabel", "Label262", "Printed By: ", 1588, 213519, 19579, 4233,
     10, true, 0},
    {"ppLabReceiptPrinter", "ppLabel19", "TppLabel", "ppLabReceiptPrinter", "ppLabReceiptVendor",
     22490, 213519, 73290, 3969, 10, false, kFixedSize},
    {"ppLabReceiptAgentNameC", "ppLabel20", "TppLabel", "LabPayrollAgentName1",
     "ppLabReceiptAgentName", 1588, 108215, 51435, 4995, 12, true, 0},
    {"ppLabReceiptAgentAddress1C", "ppLabel21", "TppLabel", "LabReceiptAgentAddress1C",
     "ppLabReceiptAgentAddress1", 1588, 113771, 189971, 4022, 10, false, kFixedSize},
    {"ppLabReceiptAgentPhoneC", "ppLabel22", "TppLabel", "LabReceiptAgentPhone2",
     "ppLabReceiptAgentPhone", 1588, 117475, 189971, 4022, 10, false, kFixedSize},
    {"ppLabReceiptAgentEmailC", "ppLabel23", "TppLabel", "LabReceiptAgentEmail1",
     "ppLabReceiptAgentEmail", 1588, 121709, 188913, 4022, 10, false, kFixedSize},
    {"ppLabel196", "ppLabel24", "TppLabel", "LabReceiptAccountType1",
     "Sales Trust Account Receipt Number", 1588, 16140, 74083, 5027, 12, true, 0},
    {"ppLabel198", "ppLabel25", "TppLabel", "Label198", "Receipt Date", 106363, 16404, 26988, 5292,
     12, true, 0},
    {"ppLabReceiptNumberC", "ppLabel26", "TppLabel", "ppLabReceiptNumber2", "ppLabReceiptNumberC",
     1588, 22754, 44408, 4868, 12, false, kWordWrap},
    {"ppLabel206", "ppLabel27", "TppLabel", "Label206", "Received From", 1588, 34396, 30427, 5292,
     12, true, 0},
    {"ppLabel207", "ppLabel28", "TppLabel", "Label207", "Vendor", 106363, 36248, 17992, 5292, 12,
     true, 0},
    {"ppMemoReceiptFromC", "ppMemo2", "TppMemo", "MemoReceiptFrom1", "MemoReceiptFrom1", 1588,
     39952, 102394, 36513, 10, false, 0},
    {"ppLabel208", "ppLabel29", "TppLabel", "Label208", kSigned, 1588, 87842, 140759, 12965, 10,
     false, kWordWrap},
    {"ppLabel210", "ppLabel30", "TppLabel", "Label210", "Original", 2381, 8731, 196057, 5292, 12,
     true, kFixedSize | kCentered},
    {"ppLabReceiptVendorC", "ppLabel31", "TppLabel", "LabReceiptVendorC", "ppLabReceiptVendor",
     106363, 41803, 90752, 12436, 10, false, kFixedSize | kWordWrap},
    {"ppLabel212", "ppLabel32", "TppLabel", "Label212", "Amount :", 106363, 78581, 19579, 5821, 12,
     true, 0},
    {"ppLabel213", "ppLabel33", "TppLabel", "rptPurchaserlabel1", "Purchaser", 106363, 56886, 29104,
     5292, 12, true, 0},
    {"ppLabReceiptPurchaserC", "ppLabel34", "TppLabel", "LabReceiptPurchaser1",
     "ppLabReceiptVendor", 106363, 62442, 90752, 12435, 10, false, kFixedSize | kWordWrap},
    {"ppLabReceiptAmountC", "ppLabel35", "TppLabel", "LabReceiptAmountC", "$0,000.00", 106363,
     85725, 16670, 4763, 10, true, kWordWrap},
    {"ppLabTransactionDateC", "ppLabel36", "TppLabel", "ppLabTransactionDate1",
     "ppLabTransactionDate", 106363, 23019, 53975, 4763, 12, false, kWordWrap},
    {"ppLabel264", "ppLabel37", "TppLabel", "Label264", "Printed By: ", 1588, 78846, 19579, 4233,
     10, true, 0},
    {"ppLabReceiptPrinterC", "ppLabel38", "TppLabel", "ppLabReceiptPrinter1", "ppLabReceiptVendor",
     23283, 78846, 73290, 3969, 10, false, kFixedSize},
};

struct ReportNames {
    const char* Report;
    const char* Header;
    const char* Detail;
    const char* Parameters;
    int Left, Top;
    bool Copy; // the component names of the unused copy
};

// GoogleTest finds this overload by argument-dependent lookup, so its output shows the report name
// instead of the struct's raw bytes. It has to stay in the namespace of ReportNames.
inline void PrintTo(const ReportNames& names, std::ostream* os) {
    *os << names.Report;
}

// The first entry goes with the Name column and the second, with Copy true, with CopyName; the
// other columns of kComponents serve both.
inline const ReportNames kReports[] = {
    {"rptReceipt", "ppHeaderBand14", "ppDetailBand17", "ppParameterList10", 295, 72, false},
    {"ppReportOriginal", "ppHeaderBand1", "ppDetailBand1", "ppParameterList1", 279, 112, true},
};
