/*
 * Drives the radio_servers.py helper as a child process speaking JSON lines. The constructor
 * starts it with one flag per wanted server and reads one line describing the servers into info,
 * which the accessors read. command writes a line and reads lines until one accepts or rejects
 * that command; any other line may report a server that ended early. The destructor closes the
 * script's input to shut it down, then gathers leftover reports and turns them into a failure.
 */
#include "RadioServers.h"

#include <QFile>
#include <QJsonDocument>
#include <QTest>

RadioServers::RadioServers(Wanted wanted) : process(std::make_unique<QProcess>()) {
    QStringList arguments{QStringLiteral(RADIO_SERVERS_SCRIPT)};
    if (wanted.pulse)
        arguments << QStringLiteral("--pulse");
    if (wanted.icecast)
        arguments << QStringLiteral("--icecast");
    if (wanted.fake)
        arguments << QStringLiteral("--fake");
    if (wanted.rates)
        arguments << QStringLiteral("--rates");
    if (wanted.hls)
        arguments << QStringLiteral("--hls");
    arguments << QStringLiteral("--tones-dir") << QStringLiteral(RADIO_TONES_DIR);
    // The script's standard error goes straight to ours, so only its standard output, the JSON
    // lines, is read here.
    process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process->start(QStringLiteral(RADIO_PYTHON), arguments);
    // On each early return problem is set and info stays empty, so isUp() is false.
    if (!process->waitForStarted(10000)) {
        problem = QStringLiteral("cannot start radio_servers.py");
        return;
    }
    // Starting Icecast includes filling its burst queue: several seconds.
    while (!process->canReadLine()) {
        if (!process->waitForReadyRead(60000)) {
            problem = QStringLiteral("radio_servers.py did not report its servers");
            return;
        }
    }
    // Only the first line is read here; unparsable or empty JSON gives an empty object and leaves
    // isUp() false.
    info = QJsonDocument::fromJson(process->readLine()).object();
    if (info.isEmpty())
        problem = QStringLiteral("radio_servers.py printed no description");
    // Setting PULSE_SERVER here makes PulseAudio clients created later in this process use the
    // test's server.
    if (wanted.pulse)
        qputenv("PULSE_SERVER", pulseServer().toUtf8());
}

RadioServers::~RadioServers() {
    // Closing its input tells the script to stop everything it started.
    process->closeWriteChannel();
    // The script gets 15 s to stop its servers, then is sent SIGTERM and given 5 s more.
    if (!process->waitForFinished(15000)) {
        process->terminate();
        process->waitForFinished(5000);
    }
    // A server that ended early is reported in a line of its own; the script
    // has already written its log to our standard error.
    while (process->canReadLine())
        takeReport(QJsonDocument::fromJson(process->readLine()).object());
    if (ended.isEmpty())
        return;
    const QByteArray message = "servers ended early: " + ended.join(QStringLiteral(", ")).toUtf8();
    // Inside a test function the message fails that test; outside one it is only logged.
    if (QTest::currentTestFunction())
        QTest::qFail(message.constData(), __FILE__, __LINE__);
    else
        qCritical("%s", message.constData());
}

void RadioServers::takeReport(const QJsonObject& report) {
    // Lines without an "ended" key are ignored.
    if (report.contains(QStringLiteral("ended")))
        ended << report.value(QStringLiteral("ended")).toString();
}

bool RadioServers::command(const QString& name) {
    process->write(name.toUtf8() + '\n');
    // Starting PulseAudio takes up to its own limit of 15 s.
    for (;;) {
        // Each 30 s limit covers one silent wait, not the whole command; every line read starts a
        // new one.
        while (!process->canReadLine()) {
            if (!process->waitForReadyRead(30000)) {
                problem = QStringLiteral("radio_servers.py did not answer ") + name;
                return false;
            }
        }
        const QJsonObject answer = QJsonDocument::fromJson(process->readLine()).object();
        // An answer such as {"done":"kill-pulse","pulse_pid":1234} copies its other keys into
        // info, so pulsePid() then returns 1234.
        if (answer.value(QStringLiteral("done")).toString() == name) {
            // What it tells (a new process id) replaces what was known.
            for (auto it = answer.begin(); it != answer.end(); ++it) {
                if (it.key() != QStringLiteral("done"))
                    info.insert(it.key(), it.value());
            }
            return true;
        }
        // A rejection leaves info unchanged and puts the script's error after the command name in
        // problem.
        if (answer.value(QStringLiteral("failed")).toString() == name) {
            problem =
                name + QStringLiteral(": ") + answer.value(QStringLiteral("error")).toString();
            return false;
        }
        // Any other line may be a report of a server that ended early, kept for the destructor.
        takeReport(answer);
    }
}

// A missing port key yields port 0 in the URL.
QString RadioServers::icecast() const {
    return QStringLiteral("http://127.0.0.1:%1")
        .arg(info.value(QStringLiteral("icecast_port")).toInt());
}

QString RadioServers::fake() const {
    return QStringLiteral("http://127.0.0.1:%1")
        .arg(info.value(QStringLiteral("fake_port")).toInt());
}

QString RadioServers::toneFile(int frequency) const {
    // Tones are keyed by the frequency as a decimal string, such as "440"; an unknown frequency
    // yields an empty string.
    return info.value(QStringLiteral("tones"))
        .toObject()
        .value(QString::number(frequency))
        .toString();
}

QString RadioServers::fakeTls() const {
    return QStringLiteral("https://127.0.0.1:%1")
        .arg(info.value(QStringLiteral("fake_tls_port")).toInt());
}

QString RadioServers::testAuthority() const {
    return info.value(QStringLiteral("test_ca")).toString();
}

namespace {

// Lines of a server's log that hold `needle`; -1 when the log cannot be read.
int linesWith(const QString& logFile, const QByteArray& needle) {
    // Each matching line counts once, however often the needle occurs in it.
    QFile log(logFile);
    if (!log.open(QIODevice::ReadOnly))
        return -1;
    int count = 0;
    while (!log.atEnd()) {
        if (log.readLine().contains(needle))
            ++count;
    }
    return count;
}

} // namespace

int RadioServers::fakeRequests(const QString& path) const {
    const QString log =
        info.value(QStringLiteral("logs")).toObject().value(QStringLiteral("fake")).toString();
    // The trailing newline makes the match exact: a request for "/a" is not counted for "/ab".
    return linesWith(log, " request " + path.toUtf8() + '\n');
}

int RadioServers::icecastRequests(const QString& path) const {
    // One line a request, written as the request ends: "GET /tone440.mp3 HTTP/1.1".
    return linesWith(info.value(QStringLiteral("icecast_access_log")).toString(),
                     "\"GET " + path.toUtf8() + ' ');
}
