#pragma once
#include "platform/ui/window.h"
#include "report/foundation/good.h"
#include <QWidget>
