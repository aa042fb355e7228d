/*
 * Turns one skin picture file into a pixmap: a path that is not a regular file, a directory
 * included, throws as missing, and contents the BMP reader cannot decode throw a UserError naming
 * the path.
 */
#include "art/PictureFile.h"

#include "core/FileErrors.h"
#include "core/UserError.h"

#include <QFileInfo>
#include <QImageReader>

QPixmap loadPictureFile(const QString& path) {
    if (!QFileInfo(path).isFile())
        throw cannotOpenFile(path, QStringLiteral("No such file or directory"));
    QImageReader reader(path, "BMP");
    const QImage image = reader.read();
    if (image.isNull())
        throw UserError(QStringLiteral("Bitmap image is not valid: \"%1\"").arg(path));
    return QPixmap::fromImage(image);
}
