#pragma once
// The file dialog through which a template asks for the file to open or to save, seen
// without widgets: the template sets the fields, shows it modally and reads FileName back
// when the result is OK. The template dialogs' layer registers the form that answers it.

#include "report/foundation/dialogforms.h"

#include <QString>

class TppCustomTemplateFileDialog : public virtual TppCustomForm {
    RL_FORM_CLASS(TppCustomTemplateFileDialog)
public:
    // False to open (the file must exist), True to save (the folder must exist, and an
    // existing file is only replaced when the user agrees).
    bool SaveMode = false;
    // Added to a name typed without one ("rtm").
    QString DefaultExt;
    // The choices in the platform's form: description and pattern pairs joined by "|",
    // as "Report file (*.rtm)|*.rtm".
    QString Filter;
    // The file shown at first; after OK, the chosen one.
    QString FileName;
};
