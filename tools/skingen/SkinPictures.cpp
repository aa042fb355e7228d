/*
 * Lists every skin bitmap with the file name the program loads it by, and writes them out.
 * writeSkinPictures takes each file's format from its suffix, so the .bmp entries go out as BMP
 * and the two arrows as PNG. writePicture encodes each one fully in memory before an atomic save
 * replaces the file.
 */
#include "SkinPictures.h"

#include "art/Digits.h"
#include "art/PanelPictures.h"
#include "core/AtomicSave.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>

std::vector<SkinPicture> skinPictures() {
    std::vector<SkinPicture> pictures;
    for (int d = 0; d <= 9; ++d) {
        // Large digits carry the -l suffix and small ones none, so 3 gives num-3-l.bmp and
        // num-3.bmp.
        pictures.push_back({QStringLiteral("num-%1-l.bmp").arg(d), art::largeDigit(d)});
        pictures.push_back({QStringLiteral("num-%1.bmp").arg(d), art::smallDigit(d)});
    }
    pictures.push_back({QStringLiteral("separator.bmp"), art::separator(true)});
    pictures.push_back({QStringLiteral("separator-d.bmp"), art::separator(false)});
    for (int k = 0; k < art::eventIconCount; ++k) {
        pictures.push_back({QStringLiteral("event-%1.bmp").arg(k), art::eventIcon(k)});
    }
    pictures.push_back({QStringLiteral("button-mute.bmp"), art::muteButton(false)});
    pictures.push_back({QStringLiteral("button-muted.bmp"), art::muteButton(true)});
    pictures.push_back({QStringLiteral("button-help.bmp"), art::helpButton(false)});
    pictures.push_back({QStringLiteral("button-help-l.bmp"), art::helpButton(true)});
    // For the skin's style sheet, which needs transparency.
    pictures.push_back({QStringLiteral("arrow-up.png"), art::fieldArrow(true)});
    pictures.push_back({QStringLiteral("arrow-down.png"), art::fieldArrow(false)});
    return pictures;
}

QString writePicture(const QImage& image, const char* format, const QString& path) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    // Encoding into a memory buffer first means a failed encode leaves the file on disk untouched.
    if (!buffer.open(QIODevice::WriteOnly) || !image.save(&buffer, format))
        return QStringLiteral("cannot encode %1 as %2").arg(path, QLatin1String(format));
    if (const auto failure = saveAtomically(path, bytes))
        return QStringLiteral("cannot write %1: %2").arg(path, *failure);
    return {};
}

QString writeSkinPictures(const QString& folder) {
    const QDir dir(folder);
    // mkpath(".") creates the folder itself with any missing parents and succeeds if it already
    // exists.
    if (!dir.mkpath(QStringLiteral("."))) {
        return QStringLiteral("cannot create folder %1").arg(folder);
    }
    for (const SkinPicture& picture : skinPictures()) {
        // A half-written bitmap would make the program's start-up fail, so
        // each file appears only once it is complete.
        const QByteArray format = QFileInfo(picture.fileName).suffix().toUpper().toLatin1();
        const QString error =
            writePicture(picture.image, format.constData(), dir.filePath(picture.fileName));
        if (!error.isEmpty())
            return error;
    }
    return {};
}
