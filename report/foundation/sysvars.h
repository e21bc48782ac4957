#pragma once
// The texts of system variables: dates, times, page numbers and page sets.

#include "platform/core/datetime.h"
#include "report/foundation/types.h"

#include <QString>

// Fills result for the variable type; page numbers and the print date-time count only
// while printing (1 and now otherwise). vtDocumentName leaves result as passed.
void ppFormatSystemVariable(TppVarType varType, int pageNo, int pageCount, QString& result,
                            bool printing, TDateTime printDateTime);
void ppGetSystemVariableText(TppVarType varType, int pageNo, int pageCount, QString& result,
                             bool printing, TDateTime printDateTime);
