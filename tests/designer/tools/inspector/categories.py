#!/usr/bin/env python3
"""Applies the inspector's category table to published property names.

Input lines: "Class<TAB>Name,Name,..." (the published names of the class, events left out,
in any order). Output lines: "Class<TAB>Category:Name,Name|Category:..." with the categories
in the order of their alphabetically first property and the names of each sorted, without
regard to case; "Ignore" left out and names the table lacks under "Miscellaneous".
"""

import sys

TABLE = [
    ("Identity", "UserName"),
    ("Text", "Alignment Angle TextAlignment DisplayFormat Caption CharWrap Font WordWrap Text "
             "Leading Lines TabStopPositions ForceJustifyLastLine"),
    ("Appearance", "Color Shape Pen Brush Border Transparent Visible Style Weight Position "
                   "Center MaintainAspectRatio Picture DirectDraw VarType BlankWhenZero "
                   "SuppressRepeatedValues ReprintOnSubsequent"),
    ("Layout", "Units Left Top Width Height ParentWidth ParentHeight PrintOnFirstPage "
               "PrintOnLastPage NewPage PrintPosition Columns ColumnPositions ColumnWidth "
               "PrinterSetup SavePrinterSetup ParentPrinterSetup"),
    ("Layout - Dynamic", "AutoSize Stretch ShiftRelativeTo ShiftWithParent StretchWithParent "
                         "Anchors KeepTogether BottomOffset OverFlowOffset ReprintOnOverflow "
                         "StopPosition PrintHeight"),
    ("Data", "DataPipeline DataField ParentDataPipeline NoDataBehaviors TraverseAllData "
             "GraphicType"),
    ("Output - File", "Save SaveLength SaveOrder AllowPrintToFile AllowPrintToArchive "
                      "ArchiveFileName TextFileName TextFileType PDFSettings"),
    ("Generation", "AutoStop DeviceType PassSetting CachePages PageLimit "
                   "BackgroundPrintSettings Parameters ParametersEditor DrillDownComponent "
                   "ExpandAll PrintBehavior NewPrintJob ResetPageNo"),
    ("Calculations", "CalcType CalcOrder LookAhead CalcComponent ResetType ResetComponent "
                     "DBCalcType ResetGroup"),
    ("User Interface", "Icon Language ModalCancelDialog ModalPreview ShowPrintDialog "
                       "ShowAutoSearchDialog ShowCancelDialog OutlineSettings "
                       "PreviewFormSettings TextSearchSettings"),
    ("Storage", "Template SaveAsTemplate"),
    ("BarCode", "AddOnCode AutoEncode AutoSizeFont BarCodeType BarColor BarWidth BearerBars "
                "CalcCheckDigit Data Orientation PrintHumanReadable WideBarRatio"),
    ("Ignore", "Owner Name Tag AutoDisplay Chart"),
]


def category_of(name):
    for category, names in TABLE:
        if name.lower() in (n.lower() for n in names.split()):
            return category
    return "Miscellaneous"


def main():
    for line in sys.stdin:
        line = line.rstrip("\n")
        if not line:
            continue
        cls, _, names = line.partition("\t")
        order = []
        members = {}
        for name in sorted(filter(None, names.split(",")), key=str.lower):
            category = category_of(name)
            if category == "Ignore":
                continue
            if category not in members:
                order.append(category)
                members[category] = []
            members[category].append(name)
        print(cls + "\t" + "|".join(c + ":" + ",".join(members[c]) for c in order))


main()
