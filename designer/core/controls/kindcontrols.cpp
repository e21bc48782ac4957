#include "designer/core/controls/kindcontrols.h"

void ppRegisterKindControls() {}
