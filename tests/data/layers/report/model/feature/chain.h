#pragma once
#include "app/main.h"
#include "report/foundation/wrap.h"
