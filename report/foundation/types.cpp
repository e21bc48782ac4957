/*
 * Translates a variable event type into a fixed event id through a switch, for example vePageEnd
 * into 17.
 */
#include "report/foundation/types.h"

int ppVarEventTypeToEventID(TppVarEventType type) {
    switch (type) {
    case veTraversal:
        return 35;
    case veDataPipelineTraversal:
        return 39;
    case vePageStart:
        return 21;
    case vePageEnd:
        return 17;
    case veColumnStart:
        return 19;
    case veColumnEnd:
        return 15;
    case veReportStart:
        return 13;
    case veReportEnd:
        return 14;
    case veGroupStart:
        return 28;
    case veGroupEnd:
        return 27;
    case veGroupBeforeHeader:
        return 29;
    case veGroupBeforeFooter:
        return 30;
    }
    // A value outside the enumeration gets the same id as veTraversal.
    return 35;
}
