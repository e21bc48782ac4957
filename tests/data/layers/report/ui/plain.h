#pragma once
// A widget-free header of the widget layer.
#include "report/foundation/good.h"
