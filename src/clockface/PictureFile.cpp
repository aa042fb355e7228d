/*
 * Loads a picture file, read with the BMP format, into a pixmap; a missing path or an image that
 * fails to decode throws UserError naming the path.
 */
#include "clockface/PictureFile.h"

#include "core/UserError.h"

#include <QFileInfo>
#include <QImageReader>

QPixmap loadPictureFile(const QString& path) {
    if (!QFileInfo(path).isFile())
        throw UserError(
            QStringLiteral("Cannot open file \"%1\". No such file or directory").arg(path));
    QImageReader reader(path, "BMP");
    const QImage image = reader.read();
    if (image.isNull())
        throw UserError(QStringLiteral("Bitmap image is not valid: \"%1\"").arg(path));
    return QPixmap::fromImage(image);
}
