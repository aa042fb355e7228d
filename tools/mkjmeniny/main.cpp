// mkjmeniny SOURCE.tsv TARGET: writes the name-day table the program reads.

#include "NameDayTable.h"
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
    if (args.size() != 3) {
        err << "usage: mkjmeniny SOURCE.tsv TARGET\n";
        // Exit code 2 is for a wrong command line; 1 is for a source that cannot be read or is
        // rejected, or a target that cannot be written.
        return 2;
    }
    const QString& sourcePath = args[1];
    const QString& targetPath = args[2];

    QFile source(sourcePath);
    if (!source.open(QIODevice::ReadOnly)) {
        err << "mkjmeniny: " << sourcePath << ": " << source.errorString() << '\n';
        return 1;
    }
    QByteArray table;
    try {
        // A rejected table is printed as "mkjmeniny: SOURCE, line N: problem", and the target is
        // never opened.
        table = BuildNameDayTable(source.readAll());
    } catch (const std::exception& e) {
        err << "mkjmeniny: " << sourcePath << ", " << e.what() << '\n';
        return 1;
    }

    // QSaveFile replaces the target only when the commit succeeds. The condition stops at the
    // first failed step: the open, a short write, or the commit.
    QSaveFile target(targetPath);
    if (!target.open(QIODevice::WriteOnly) || target.write(table) != table.size() ||
        !flushAndCommit(target)) {
        err << "mkjmeniny: " << targetPath << ": " << target.errorString() << '\n';
        return 1;
    }
    return 0;
}
