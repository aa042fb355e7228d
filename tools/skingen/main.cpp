// skingen: draws the skin's bitmaps at build time.
//
//   skingen <folder>          write every skin bitmap into <folder>
//   skingen --sheet <file>    write an enlarged contact sheet (PNG) to look at
//   skingen --icons <folder> <name>
//                             write the application icon for the icon theme

#include "AppIcons.h"
#include "ContactSheet.h"
#include "SkinPictures.h"

#include <QString>
#include <cstdio>

namespace {

int usage() {
    std::fputs("usage: skingen <folder>\n       skingen --sheet <file.png>\n"
               "       skingen --icons <folder> <name>\n",
               stderr);
    return 2;
}

int fail(const QString& what) {
    std::fprintf(stderr, "skingen: %s\n", qPrintable(what));
    return 1;
}

int writeSheet(const QString& path) {
    const QString error = writePicture(contactSheet(), "PNG", path);
    return error.isEmpty() ? 0 : fail(error);
}

} // namespace

int main(int argc, char* argv[]) {
    if (argc == 3 && QString::fromLocal8Bit(argv[1]) == QStringLiteral("--sheet")) {
        return writeSheet(QString::fromLocal8Bit(argv[2]));
    }
    if (argc == 4 && QString::fromLocal8Bit(argv[1]) == QStringLiteral("--icons")) {
        const QString error =
            writeAppIcons(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));
        return error.isEmpty() ? 0 : fail(error);
    }
    if (argc != 2 || argv[1][0] == '-') {
        return usage();
    }
    const QString error = writeSkinPictures(QString::fromLocal8Bit(argv[1]));
    return error.isEmpty() ? 0 : fail(error);
}
