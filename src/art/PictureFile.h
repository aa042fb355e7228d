#pragma once

#include <QPixmap>
#include <QString>

// Loads one picture of the skin image folder. A missing or unreadable file
// throws a UserError with the text the window shows to the user.
QPixmap loadPictureFile(const QString& path);
