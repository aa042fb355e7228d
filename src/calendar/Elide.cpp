/*
 * Shortens text to a pixel width, leaving it untouched when it already fits.
 */
#include "calendar/Elide.h"

QString ElideToWidth(const QString& text, const QFontMetrics& metrics, int width) {
    if (metrics.horizontalAdvance(text) <= width)
        return text;
    return metrics.elidedText(text, Qt::ElideRight, width);
}
