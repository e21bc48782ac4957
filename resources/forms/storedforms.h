#pragma once
// The program's stored forms (windows with their components), compiled in as text-form
// component streams and named as the program asks for them ("TFORM1").

#include <QByteArray>
#include <QString>

// The stored text of the form; EResNotFound "Resource %s not found" when there is none.
QByteArray StoredFormText(const QString& resourceName);
// The same form as a binary component stream (signature and one object record), made with
// our own text converter; its errors pass on.
QByteArray StoredFormBinary(const QString& resourceName);
