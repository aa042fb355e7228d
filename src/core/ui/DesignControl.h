#pragma once

#include <QCheckBox>
#include <QPushButton>
#include <QRect>
#include <QString>
#include <QWidget>

// A control of the window's design: named as the design names it, at its
// place on `parent`, which owns it.
template <class Control>
Control* addControl(QWidget* parent, const char* name, const QRect& place) {
    auto* control = new Control(parent);
    control->setObjectName(QString::fromLatin1(name));
    control->setGeometry(place);
    return control;
}

inline QPushButton* addButton(QWidget* parent, const char* name, const QRect& place,
                              const QString& caption) {
    auto* button = addControl<QPushButton>(parent, name, place);
    button->setText(caption);
    return button;
}

// A check box as wide as its caption.
inline QCheckBox* addCheckBox(QWidget* parent, const char* name, QPoint at,
                              const QString& caption) {
    auto* box = new QCheckBox(caption, parent);
    box->setObjectName(QString::fromLatin1(name));
    box->move(at);
    box->adjustSize();
    return box;
}
