/*
 * Writes the application icon into an icon-theme folder tree. There is one PNG per size in
 * appIconSizes, drawn by the art library and saved through writePicture. The SVG is made by
 * painting the same drawing into an in-memory SVG generator and saving it atomically. The first
 * failure stops the work and comes back as text.
 */
#include "AppIcons.h"

#include "SkinPictures.h"
#include "art/WindowGlyphs.h"
#include "core/AtomicSave.h"

#include <QBuffer>
#include <QDir>
#include <QFont>
#include <QPainter>
#include <QSvgGenerator>

namespace {

QString writeScalable(const QString& path) {
    // The SVG's size and view box are both 64 units, so the drawing is made at the same scale as
    // the 64-pixel PNG.
    constexpr int grid = 64;
    QByteArray bytes;
    QBuffer buffer(&bytes);
    QSvgGenerator svg;
    svg.setOutputDevice(&buffer);
    svg.setSize(QSize(grid, grid));
    svg.setViewBox(QRect(0, 0, grid, grid));
    svg.setTitle(QStringLiteral("Velotamix"));
    {
        QPainter p;
        if (!p.begin(&svg))
            return QStringLiteral("cannot draw %1").arg(path);
        p.setRenderHint(QPainter::Antialiasing);
        // The icon has no text, but every group of the file names a font:
        // one of a real size, so that renderers find nothing to complain of.
        QFont font = p.font();
        font.setPixelSize(grid / 4);
        p.setFont(font);
        art::paintAppIcon(p, grid);
    }
    // Reached only after the painter's scope closes, because ending the painter finishes the SVG
    // document in bytes; saving inside the scope would write it incomplete.
    if (const auto failure = saveAtomically(path, bytes))
        return QStringLiteral("cannot write %1: %2").arg(path, *failure);
    return {};
}

} // namespace

QString writeAppIcons(const QString& folder, const QString& name) {
    const QDir root(folder);
    for (int size : appIconSizes) {
        const QString apps = QStringLiteral("%1x%1/apps").arg(size);
        if (!root.mkpath(apps))
            return QStringLiteral("cannot create folder %1").arg(root.filePath(apps));
        const QString error = writePicture(art::appIcon(size), "PNG",
                                           root.filePath(apps + QLatin1Char('/') + name + ".png"));
        if (!error.isEmpty())
            return error;
    }
    if (!root.mkpath(QStringLiteral("scalable/apps")))
        return QStringLiteral("cannot create folder %1").arg(root.filePath("scalable/apps"));
    return writeScalable(root.filePath(QStringLiteral("scalable/apps/") + name + ".svg"));
}
