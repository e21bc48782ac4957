/*
 * Builds the text of a system variable by first settling the page number, page count and page set,
 * then choosing by type in a switch; ppGetSystemVariableText only forwards to
 * ppFormatSystemVariable.
 */
#include "report/foundation/sysvars.h"

#include "platform/core/format.h"
#include "report/foundation/language.h"

void ppFormatSystemVariable(TppVarType varType, int pageNo, int pageCount, QString& result,
                            bool printing, TDateTime printDateTime) {
    // Page 3 of 12 becomes page 1 of 1 when not printing, whatever the arguments say.
    int page = printing ? pageNo : 1;
    int count = printing ? pageCount : 1;
    // For page 3 of 12 this is 3, language text 16 and 12, with single spaces between;
    // vtPageSetDesc puts language text 18 in front.
    QString pageSet = QString::number(page) + QLatin1Char(' ') + ppGetLanguageText(16) +
                      QLatin1Char(' ') + QString::number(count);
    switch (varType) {
    case vtDate:
        result = DateTimeToStr(Date());
        break;
    case vtDateTime:
        result = DateTimeToStr(Now());
        break;
    case vtTime:
        result = TimeToStr(Now());
        break;
    case vtPrintDateTime:
        result = DateTimeToStr(printing ? printDateTime : Now());
        break;
    case vtPageCount:
        result = QString::number(count);
        break;
    case vtPageNo:
        result = QString::number(page);
        break;
    case vtPageNoDesc:
        result = ppGetLanguageText(18) + QLatin1Char(' ') + QString::number(page);
        break;
    case vtPageSet:
        result = pageSet;
        break;
    case vtPageSetDesc:
        result = ppGetLanguageText(18) + QLatin1Char(' ') + pageSet;
        break;
    case vtDocumentName:
        break;
    }
}

void ppGetSystemVariableText(TppVarType varType, int pageNo, int pageCount, QString& result,
                             bool printing, TDateTime printDateTime) {
    ppFormatSystemVariable(varType, pageNo, pageCount, result, printing, printDateTime);
}
