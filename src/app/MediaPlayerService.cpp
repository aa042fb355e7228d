/*
 * Publishes the radio panel as a desktop media player on the session bus. The constructor makes
 * the two adaptors children of the service, so Qt deletes them with it and registerObject with
 * ExportAdaptors exports them. Publishing waits for publish, which runs once withBusInBackground
 * hands over a connection. After that, each nowPlayingShown or knobMoved from the radio runs
 * tellChanges, which sends only the Player properties that differ from what was last told. Calls
 * from the bus reach the service through the adaptors and become the radio panel's own button
 * handlers.
 */
#include "app/MediaPlayerService.h"

#include "app/BusInBackground.h"
#include "core/ErrorHandling.h"
#include "core/ProgramName.h"
#include "radio/KnobScale.h"
#include "radio/ui/RadioPanel.h"

#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QGuiApplication>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

const QString objectPath = QStringLiteral("/org/mpris/MediaPlayer2");
const QString playerInterface = QStringLiteral("org.mpris.MediaPlayer2.Player");
const QString serviceName = QStringLiteral("org.mpris.MediaPlayer2.velotamix");
constexpr int highestKnobPosition = 127;

} // namespace

MediaPlayerService::MediaPlayerService(RadioPanel& radio_, WindowActions window_, QObject* parent)
    : QObject(parent), radio(radio_), window(std::move(window_)) {
    new MediaPlayerRoot(this);
    new MediaPlayerPlayer(this);
    connect(&radio, &RadioPanel::nowPlayingShown, this, &MediaPlayerService::tellChanges);
    connect(&radio, &RadioPanel::knobMoved, this, &MediaPlayerService::tellChanges);
    // Until publish succeeds, published stays false and tellChanges sends nothing.
    withBusInBackground(QDBusConnection::SessionBus, this,
                        [this](QDBusConnection bus) { publish(bus); });
}

void MediaPlayerService::publish(QDBusConnection bus) {
    if (!bus.isConnected()) {
        std::fprintf(stderr, "velotamix: no session bus for the media controls\n");
        return;
    }
    if (!bus.registerObject(objectPath, this, QDBusConnection::ExportAdaptors)) {
        std::fprintf(stderr, "velotamix: the media controls' object is taken\n");
        return;
    }
    // The told values start from what the object shows at the moment it appears, so the first
    // tellChanges reports only later changes.
    published = true;
    toldStatus = playbackStatus();
    toldMetadata = metadata();
    toldVolume = volume();
    // The name is asked for without waiting for the answer; a second copy of
    // the program (which ends at once) or another player cannot take it away.
    QDBusMessage request = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
        QStringLiteral("org.freedesktop.DBus"), QStringLiteral("RequestName"));
    request << serviceName << 4u; // DBUS_NAME_FLAG_DO_NOT_QUEUE
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(request), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [](QDBusPendingCallWatcher* finished) {
                // deleteLater rather than delete, since the watcher is still emitting finished
                // while this lambda runs.
                finished->deleteLater();
                const QDBusPendingReply<uint> reply = *finished;
                // 1: the name is ours.
                if (reply.isError() || reply.value() != 1)
                    std::fprintf(stderr, "velotamix: the media controls' name is taken\n");
            });
}

QString MediaPlayerService::playbackStatus() const {
    return radio.radioOn() ? QStringLiteral("Playing") : QStringLiteral("Stopped");
}

QVariantMap MediaPlayerService::metadata() const {
    const QString station = radio.stationName();
    const QString title = radio.nowPlayingTitle();
    QVariantMap map;
    map.insert(QStringLiteral("mpris:trackid"),
               QVariant::fromValue(QDBusObjectPath(
                   QStringLiteral("/org/velotamix/station/%1").arg(radio.currentStation()))));
    // Desktops show the title first: the song when the station names it,
    // else the station.
    map.insert(QStringLiteral("xesam:title"), title.isEmpty() ? station : title);
    map.insert(QStringLiteral("xesam:album"), station);
    return map;
}

double MediaPlayerService::volume() const {
    // Whatever KnobVolumeLevel gives for the knob position is capped at 1.0.
    return std::min(1.0, static_cast<double>(KnobVolumeLevel(radio.knobPosition())));
}

void MediaPlayerService::setVolume(double level) {
    if (!std::isfinite(level))
        return;
    // Non-finite levels were dropped above; the rest are clamped to 0..1 and scaled, so 0.5 gives
    // position 60 and 1.0 gives 120. The second clamp keeps the int within 0..highestKnobPosition.
    const double position = std::round(std::clamp(level, 0.0, 1.0) * 120.0);
    radio.setKnobPosition(std::clamp(static_cast<int>(position), 0, highestKnobPosition));
}

void MediaPlayerService::play() {
    // The play button toggles, so it is pressed only when the radio is off; a Play while playing
    // changes nothing.
    if (!radio.radioOn())
        radio.sBitBtnPlayClick();
}

void MediaPlayerService::pause() {
    stop();
}

void MediaPlayerService::stop() {
    // Pressed only when the radio is on, so Stop on a stopped radio does not start it.
    if (radio.radioOn())
        radio.sBitBtnPlayClick();
}

void MediaPlayerService::playPause() {
    radio.sBitBtnPlayClick();
}

void MediaPlayerService::next() {
    radio.sBitBtnForwClick();
}

void MediaPlayerService::previous() {
    radio.sBitBtnBackwClick();
}

void MediaPlayerService::raise() {
    if (window.raise)
        window.raise();
}

// The deferred call runs from the event loop after the adaptor's guard around Quit has returned,
// so it needs a guard of its own.
void MediaPlayerService::quit() {
    // After the answer to the call has gone out.
    QTimer::singleShot(0, this, [this] {
        if (window.quit)
            errors::guarded(window.quit);
    });
}

// Example: a knob move with the radio and title unchanged leaves only Volume in changed, so the
// signal carries that one property. Values are compared exactly, so a volume equal to the last one
// told is not sent again.
void MediaPlayerService::tellChanges() {
    if (!published)
        return;
    QVariantMap changed;
    if (const QString status = playbackStatus(); status != toldStatus) {
        toldStatus = status;
        changed.insert(QStringLiteral("PlaybackStatus"), status);
    }
    if (QVariantMap now = metadata(); now != toldMetadata) {
        toldMetadata = now;
        changed.insert(QStringLiteral("Metadata"), now);
    }
    if (const double level = volume(); level != toldVolume) {
        toldVolume = level;
        changed.insert(QStringLiteral("Volume"), level);
    }
    if (changed.isEmpty())
        return;
    QDBusMessage signal =
        QDBusMessage::createSignal(objectPath, QStringLiteral("org.freedesktop.DBus.Properties"),
                                   QStringLiteral("PropertiesChanged"));
    // The arguments follow PropertiesChanged of org.freedesktop.DBus.Properties: the interface,
    // the new values, and an empty list of invalidated names, since each changed value is sent in
    // full.
    signal << playerInterface << changed << QStringList();
    QDBusConnection::sessionBus().send(signal);
}

MediaPlayerRoot::MediaPlayerRoot(MediaPlayerService* service_)
    : QDBusAbstractAdaptor(service_), service(service_) {}

QString MediaPlayerRoot::identity() const {
    return programName;
}

QString MediaPlayerRoot::desktopEntry() const {
    return QGuiApplication::desktopFileName();
}

void MediaPlayerRoot::Raise() {
    errors::guarded([this] { service->raise(); });
}

void MediaPlayerRoot::Quit() {
    errors::guarded([this] { service->quit(); });
}

// The property getters call the service without the error guard; the Volume setter and each slot
// go through it.
MediaPlayerPlayer::MediaPlayerPlayer(MediaPlayerService* service_)
    : QDBusAbstractAdaptor(service_), service(service_) {}

QString MediaPlayerPlayer::playbackStatus() const {
    return service->playbackStatus();
}

QVariantMap MediaPlayerPlayer::metadata() const {
    return service->metadata();
}

double MediaPlayerPlayer::volume() const {
    return service->volume();
}

void MediaPlayerPlayer::setVolume(double volume) {
    errors::guarded([this, volume] { service->setVolume(volume); });
}

void MediaPlayerPlayer::Play() {
    errors::guarded([this] { service->play(); });
}

void MediaPlayerPlayer::Pause() {
    errors::guarded([this] { service->pause(); });
}

void MediaPlayerPlayer::Stop() {
    errors::guarded([this] { service->stop(); });
}

void MediaPlayerPlayer::PlayPause() {
    errors::guarded([this] { service->playPause(); });
}

void MediaPlayerPlayer::Next() {
    errors::guarded([this] { service->next(); });
}

void MediaPlayerPlayer::Previous() {
    errors::guarded([this] { service->previous(); });
}
