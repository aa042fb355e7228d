// Plays one station through the engine for a given time, as the program would:
// the bench measures its CPU time, memory and time to the first sound.
#include "radioengine/EngineSession.h"

#include <QCoreApplication>
#include <QTimer>

#include <cstdio>

int main(int argc, char* argv[]) {
    QCoreApplication application(argc, argv);
    const QStringList arguments = application.arguments();
    if (arguments.size() != 3) {
        std::fprintf(stderr, "usage: radio_bench_player ADDRESS SECONDS\n");
        return 2;
    }
    radio::EngineSession session;
    try {
        session.StartAudioEngine();
    } catch (const radio::EngineStartError& error) {
        std::fprintf(stderr, "%s\n", qPrintable(error.text()));
        return 1;
    }
    QObject::connect(&session.reporter(), &radio::StreamReporter::streamInfo,
                     [](int code, qint64 number, const QString&) {
                         if (code == radio::StreamFailed) {
                             std::fprintf(stderr, "connection failed, error code %lld\n",
                                          static_cast<long long>(number));
                             QCoreApplication::exit(1);
                         }
                     });
    session.StartStream(arguments[1]);
    QTimer::singleShot(arguments[2].toInt() * 1000, &application, &QCoreApplication::quit);
    return application.exec();
}
