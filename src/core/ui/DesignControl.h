#pragma once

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
