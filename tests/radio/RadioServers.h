#pragma once

#include <QJsonObject>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <memory>

// The real servers a radio test needs, started by radio_servers.py for the
// test's lifetime: a PulseAudio server with a null sink (made this process's
// sound server), Icecast with two tone mounts, and our own misbehaving server.
class RadioServers {
public:
    struct Wanted {
        bool pulse = false;
        bool icecast = false;
        bool fake = false;
        // With Icecast: a mount per rate and channel layout (see radio_servers.py).
        bool rates = false;
        // With our own server: a live HLS stream under /hls/.
        bool hls = false;
    };
    explicit RadioServers(Wanted wanted);
    ~RadioServers();
    RadioServers(const RadioServers&) = delete;
    RadioServers& operator=(const RadioServers&) = delete;

    bool isUp() const { return !info.isEmpty(); }
    QString failure() const { return problem; }

    QString sink() const { return info.value(QStringLiteral("sink")).toString(); }
    QString pulseServer() const { return info.value(QStringLiteral("pulse_server")).toString(); }
    qint64 pulsePid() const { return info.value(QStringLiteral("pulse_pid")).toInteger(); }
    // "http://127.0.0.1:PORT" of Icecast and of our own server.
    QString icecast() const;
    QString fake() const;
    // "https://127.0.0.1:PORT" of our own server, whose certificate only the
    // test authority in testAuthority() vouches for.
    QString fakeTls() const;
    QString testAuthority() const;
    QString toneFile(int frequency) const;
    // How many requests for `path` our own server has had, and Icecast.
    int fakeRequests(const QString& path) const;
    int icecastRequests(const QString& path) const;

    // Kills PulseAudio as a crash would, and starts it again on the same
    // socket with the same sink. False, with failure() saying why, when the
    // script could not.
    bool killPulse() { return command(QStringLiteral("kill-pulse")); }
    bool startPulse() { return command(QStringLiteral("start-pulse")); }
    // Stops the source of an Icecast mount (by its key, "440"), so that
    // Icecast drops its listeners and refuses new ones; starting it again
    // returns once the mount plays.
    bool stopSource(const QString& key) { return command(QStringLiteral("stop-source ") + key); }
    bool startSource(const QString& key) { return command(QStringLiteral("start-source ") + key); }

private:
    bool command(const QString& name);
    // A line from the script: a server's early end is kept for the end.
    void takeReport(const QJsonObject& report);
    QStringList ended;
    std::unique_ptr<QProcess> process;
    QJsonObject info;
    QString problem;
};
