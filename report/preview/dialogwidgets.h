#pragma once
// Widgets the preview's dialogs place by hand, at the positions of their forms.

#include <QLabel>
#include <QPushButton>
#include <QString>
#include <QWidget>

inline QLabel* ppNewLabel(QWidget* parent, const char* name, int left, int top) {
    auto* label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    label->move(left, top);
    return label;
}

inline QPushButton* ppNewButton(QWidget* parent, const char* name, int left, int top,
                                int width = 75) {
    auto* button = new QPushButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setGeometry(left, top, width, 23);
    return button;
}

// A label is as wide as its text.
inline void ppSetLabelText(QLabel* label, const QString& text) {
    label->setText(text);
    label->adjustSize();
}
