#pragma once
#include "platform/ui/values.h"
#include "report/foundation/other.h"
#include <QImage>
#include <QString>
