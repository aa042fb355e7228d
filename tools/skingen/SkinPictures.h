#pragma once

#include <QImage>
#include <QString>
#include <vector>

// One bitmap of the skin image folder, with the file name the program loads
// it by.
struct SkinPicture {
    QString fileName;
    QImage image;
};

// Every bitmap the program reads from its skin image folder.
std::vector<SkinPicture> skinPictures();

// Writes `image` in `format` ("BMP", "PNG") to `path`; the file is replaced
// only once it is written completely. Returns an empty string on success,
// otherwise what went wrong.
QString writePicture(const QImage& image, const char* format, const QString& path);

// Writes every picture as a Windows bitmap into `folder`, creating it if
// needed. Each file is replaced only once it is written completely. Returns
// an empty string on success, otherwise what went wrong.
QString writeSkinPictures(const QString& folder);
