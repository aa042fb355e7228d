#include "SkinPictures.h"

#include "art/Digits.h"
#include "art/PanelPictures.h"

#include <QDir>
#include <QSaveFile>

std::vector<SkinPicture> skinPictures() {
    std::vector<SkinPicture> pictures;
    for (int d = 0; d <= 9; ++d) {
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
    return pictures;
}

QString writeSkinPictures(const QString& folder) {
    const QDir dir(folder);
    if (!dir.mkpath(QStringLiteral("."))) {
        return QStringLiteral("cannot create folder %1").arg(folder);
    }
    for (const SkinPicture& picture : skinPictures()) {
        // A half-written bitmap would make the program's start-up fail, so
        // each file appears only once it is complete.
        QSaveFile file(dir.filePath(picture.fileName));
        if (!file.open(QIODevice::WriteOnly) || !picture.image.save(&file, "BMP") ||
            !file.commit()) {
            return QStringLiteral("cannot write %1: %2").arg(file.fileName(), file.errorString());
        }
    }
    return {};
}
