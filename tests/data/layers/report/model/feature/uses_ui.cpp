#include "report/foundation/good.h"
#include "report/ui/plain.h"
