#include "app/DesktopNotification.h"

#include "art/Glyphs.h"
#include "core/ProgramName.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QImage>
#include <QVariantMap>

namespace {

// The "image-data" hint: width, height, row stride, alpha, bits per sample,
// channels and the pixels, as the freedesktop notification protocol lays it out.
struct ImageData {
    QImage image;
};

QDBusArgument& operator<<(QDBusArgument& argument, const ImageData& data) {
    const QImage image = data.image.convertToFormat(QImage::Format_RGBA8888);
    argument.beginStructure();
    argument << image.width() << image.height() << static_cast<int>(image.bytesPerLine()) << true
             << 8 << 4
             << QByteArray(reinterpret_cast<const char*>(image.constBits()),
                           static_cast<qsizetype>(image.sizeInBytes()));
    argument.endStructure();
    return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, ImageData&) {
    return argument;
}

} // namespace

Q_DECLARE_METATYPE(ImageData)

namespace desktop {

void notify(const QString& summary, const QString& body) {
    static const QMetaType registered = qDBusRegisterMetaType<ImageData>();
    Q_UNUSED(registered);
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return;
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.Notifications"),
        QStringLiteral("/org/freedesktop/Notifications"),
        QStringLiteral("org.freedesktop.Notifications"), QStringLiteral("Notify"));
    QVariantMap hints;
    // Critical: the notification stays until the user dismisses it.
    hints.insert(QStringLiteral("urgency"), QVariant::fromValue(static_cast<uchar>(2)));
    hints.insert(QStringLiteral("image-data"),
                 QVariant::fromValue(ImageData{glyphs::appIcon().pixmap(48).toImage()}));
    call << programName << 0u << QString() << summary << body << QStringList() << hints << -1;
    // Sent without waiting for the reply: the window never waits on the bus.
    bus.send(call);
}

} // namespace desktop
