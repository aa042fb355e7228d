/*
 * Creates a named label at a fixed position, optionally bold.
 */
#include "core/ui/DesignLabel.h"

#include <QLabel>

QLabel* makeDesignLabel(QWidget* parent, const char* name, QPoint at, bool bold) {
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    label->move(at);
    if (bold) {
        // Bolds a copy of the label's font so its other attributes stay.
        QFont font = label->font();
        font.setBold(true);
        label->setFont(font);
    }
    return label;
}
