#pragma once
// A form's result, free of QWidget.
using TModalResult = int;
