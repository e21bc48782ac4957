#pragma once
// The graphic types a data-aware image reads its field as: type names ("Bitmap", "JPEG",
// ...) with the graphic class of each, sorted by name, names compared without regard to
// case. Made on first use with "Bitmap", "MetaFile" and "Icon", and "GIF", "JPEG" and "PNG"
// when the platform's class registry holds their classes.

#include "platform/core/object.h"

#include <QStringList>

QStringList ppGetGraphicTypes();
// Replaces the class of a registered name, else adds the name.
void ppRegisterGraphicType(const QString& name, TClass graphicClass);
// The class registered for the name, or none.
TClass ppGetGraphicClass(const QString& name);
// Drops the list; the next use makes it afresh.
void ppFreeGraphicTypes();
