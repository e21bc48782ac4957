/*
 * Declares a function on a parent widget, including widget headers directly.
 */
#include "platform/ui/window.h"
#include "report/foundation/good.h"
#include "report/ui/form.h"
#include "tests/support/helper.h"
#include <QLineEdit>
#include <QPixmap>
#include <QtWidgets/QDialog>

void Show(QWidget* parent);
