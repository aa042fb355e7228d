#pragma once

#include <QPoint>

class QLabel;
class QWidget;

// A label of the window's design: named as the design names it, at its place,
// bold where the design has it so.
QLabel* makeDesignLabel(QWidget* parent, const char* name, QPoint at, bool bold);
