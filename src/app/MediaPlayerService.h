#pragma once

#include <QDBusAbstractAdaptor>
#include <QDBusConnection>
#include <QDBusObjectPath>
#include <QObject>
#include <QStringList>
#include <QVariantMap>

#include <functional>

class RadioPanel;

// The radio as a media player of the desktop (MPRIS 2 on the session bus,
// as org.mpris.MediaPlayer2.velotamix), so that media keys and the desktop's
// media controls reach it: Play, Pause, Stop and PlayPause are the play
// button (the radio has no pause: pausing switches it off), Next and Previous
// are ">>" and "<<", Volume is the knob, Raise is "Obnovit" and Quit is
// "Ukončit". The bus is reached and the name asked for without the window
// thread waiting; without a session bus there is simply no player. Every
// call from the bus runs through the error guard, as the controls' clicks do.
class MediaPlayerService : public QObject {
    Q_OBJECT
public:
    struct WindowActions {
        std::function<void()> raise; // "Obnovit"
        std::function<void()> quit;  // "Ukončit"
    };
    MediaPlayerService(RadioPanel& radio, WindowActions window, QObject* parent = nullptr);

    // What the adaptors show and do.
    QString playbackStatus() const;
    QVariantMap metadata() const;
    double volume() const;
    void setVolume(double volume);
    void play();
    void pause();
    void stop();
    void playPause();
    void next();
    void previous();
    void raise();
    void quit();

private:
    void publish(QDBusConnection bus);
    // Tells the bus of the Player properties that changed since last told.
    void tellChanges();

    RadioPanel& radio;
    WindowActions window;
    bool published = false;
    QString toldStatus;
    QVariantMap toldMetadata;
    double toldVolume = -1;
};

// org.mpris.MediaPlayer2: the application itself.
class MediaPlayerRoot : public QDBusAbstractAdaptor {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.mpris.MediaPlayer2")
    Q_PROPERTY(bool CanQuit READ canQuit)
    Q_PROPERTY(bool CanRaise READ canRaise)
    Q_PROPERTY(bool HasTrackList READ hasTrackList)
    Q_PROPERTY(QString Identity READ identity)
    Q_PROPERTY(QString DesktopEntry READ desktopEntry)
    Q_PROPERTY(QStringList SupportedUriSchemes READ supportedUriSchemes)
    Q_PROPERTY(QStringList SupportedMimeTypes READ supportedMimeTypes)
public:
    explicit MediaPlayerRoot(MediaPlayerService* service);
    bool canQuit() const { return true; }
    bool canRaise() const { return true; }
    bool hasTrackList() const { return false; }
    QString identity() const;
    // The launcher entry's name without ".desktop", so the desktop's media
    // controls show the program's icon.
    QString desktopEntry() const;
    QStringList supportedUriSchemes() const { return {}; }
    QStringList supportedMimeTypes() const { return {}; }
public Q_SLOTS:
    void Raise();
    void Quit();

private:
    MediaPlayerService* service;
};

// org.mpris.MediaPlayer2.Player: the radio.
class MediaPlayerPlayer : public QDBusAbstractAdaptor {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.mpris.MediaPlayer2.Player")
    Q_PROPERTY(QString PlaybackStatus READ playbackStatus)
    Q_PROPERTY(double Rate READ rate WRITE setRate)
    Q_PROPERTY(QVariantMap Metadata READ metadata)
    Q_PROPERTY(double Volume READ volume WRITE setVolume)
    Q_PROPERTY(qlonglong Position READ position)
    Q_PROPERTY(double MinimumRate READ rate)
    Q_PROPERTY(double MaximumRate READ rate)
    Q_PROPERTY(bool CanGoNext READ canControl)
    Q_PROPERTY(bool CanGoPrevious READ canControl)
    Q_PROPERTY(bool CanPlay READ canControl)
    Q_PROPERTY(bool CanPause READ canControl)
    Q_PROPERTY(bool CanSeek READ canSeek)
    Q_PROPERTY(bool CanControl READ canControl)
public:
    explicit MediaPlayerPlayer(MediaPlayerService* service);
    QString playbackStatus() const;
    double rate() const { return 1.0; }
    void setRate(double) {}
    QVariantMap metadata() const;
    double volume() const;
    void setVolume(double volume);
    qlonglong position() const { return 0; }
    bool canSeek() const { return false; }
    bool canControl() const { return true; }
public Q_SLOTS:
    void Play();
    void Pause();
    void Stop();
    void PlayPause();
    void Next();
    void Previous();
    // A live station cannot seek; these do nothing, as the interface asks.
    void Seek(qlonglong) {}
    void SetPosition(const QDBusObjectPath&, qlonglong) {}
    void OpenUri(const QString&) {}
Q_SIGNALS:
    void Seeked(qlonglong position);

private:
    MediaPlayerService* service;
};
