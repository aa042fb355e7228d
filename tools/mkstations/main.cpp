// mkstations SOURCE.tsv TARGET: writes the default station list the program reads.

#include "StationTable.h"
#include "core/AtomicWrite.h"

#include <QCoreApplication>
#include <QFile>
#include <QSaveFile>
#include <QTextStream>
#include <exception>

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    QTextStream err(stderr);
    // Exit code 2 marks a wrong command line; 1 marks an unreadable or rejected source, or a
    // failed write.
    if (args.size() != 3) {
        err << "usage: mkstations SOURCE.tsv TARGET\n";
        return 2;
    }
    const QString& sourcePath = args[1];
    const QString& targetPath = args[2];

    QFile source(sourcePath);
    if (!source.open(QIODevice::ReadOnly)) {
        err << "mkstations: " << sourcePath << ": " << source.errorString() << '\n';
        return 1;
    }
    QByteArray table;
    try {
        // A rejected table is printed as "mkstations: SOURCE, line N: problem", and the target is
        // never opened.
        table = BuildStationFile(source.readAll());
    } catch (const std::exception& e) {
        err << "mkstations: " << sourcePath << ", " << e.what() << '\n';
        return 1;
    }

    // The target is replaced only if every step succeeds in order: opening the save file, writing
    // every byte, then flushing and committing.
    QSaveFile target(targetPath);
    if (!target.open(QIODevice::WriteOnly) || target.write(table) != table.size() ||
        !flushAndCommit(target)) {
        err << "mkstations: " << targetPath << ": " << target.errorString() << '\n';
        return 1;
    }
    return 0;
}
