#pragma once

#include <QFontMetrics>
#include <QString>

// The text as it fits into the width in that font: unchanged when it fits,
// otherwise cut at the end with "…". Long name-day texts ("Den vzniku
// samostatného československého státu") outgrow the 181-pixel today labels; the
// window shows this and keeps the whole text as the label's tooltip.
QString ElideToWidth(const QString& text, const QFontMetrics& metrics, int width);
