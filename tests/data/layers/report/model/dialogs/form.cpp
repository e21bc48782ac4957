// A widget layer inside a widget-free one: its widgets are its own business.
#include "report/ui/form.h"
#include "report/model/feature/chain.h"
#include <QDialog>
