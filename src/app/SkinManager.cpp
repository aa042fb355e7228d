/*
 * Loads a skin's style sheet once and keeps it with "@pictures@/" already replaced. Each later
 * change to the border switch reapplies the stored sheet through composeSheet.
 */
#include "app/SkinManager.h"

#include <QApplication>
#include <QFile>

namespace {
const QString kBorderStart = QStringLiteral("/* @extended-border */");
const QString kBorderEnd = QStringLiteral("/* @end */");
} // namespace

void SkinManager::activate() {
    // The folder is joined with no separator, so it must end with "/".
    QFile file(skinsFolder + skinName + QStringLiteral(".qss"));
    if (!file.open(QIODevice::ReadOnly))
        return;
    sheet = QString::fromUtf8(file.readAll());
    sheet.replace(QStringLiteral("@pictures@/"), pictureFolder);
    active = true;
    apply();
}

void SkinManager::setExtendedBorders(bool on) {
    if (on == borders)
        return;
    borders = on;
    if (active)
        apply();
}

QString SkinManager::composeSheet(const QString& sheet, bool withBorders) {
    if (withBorders)
        return sheet;
    QString result = sheet;
    qsizetype start = 0;
    while ((start = result.indexOf(kBorderStart, start)) >= 0) {
        const qsizetype end = result.indexOf(kBorderEnd, start);
        if (end < 0) {
            result.truncate(start);
            break;
        }
        result.remove(start, end + kBorderEnd.size() - start);
    }
    return result;
}

void SkinManager::apply() {
    if (auto* app = qobject_cast<QApplication*>(QCoreApplication::instance()))
        app->setStyleSheet(composeSheet(sheet, borders));
}
