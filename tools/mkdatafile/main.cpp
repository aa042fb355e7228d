// mkdatafile FILE SOURCE.tsv TARGET: writes the data file FILE (jmeniny.txt,
// radiostations.txt) that the program reads, from its UTF-8 source table.

#include "DataFileLayout.h"
#include "core/AtomicSave.h"

#include <QCoreApplication>
#include <QFile>
#include <QTextStream>
#include <exception>

namespace {

// Lists each layout's file name for the usage and unknown-file messages, so a new layout in
// DataFileLayouts appears in them as well.
QString knownFiles() {
    QStringList names;
    for (const DataFileLayout& layout : DataFileLayouts())
        names.append(layout.fileName);
    return names.join(QStringLiteral(", "));
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    QTextStream err(stderr);
    // Exit code 2 marks a wrong command line or an unknown file name; 1 marks an unreadable
    // source, a rejected table or a failed save.
    if (args.size() != 4) {
        err << "usage: mkdatafile FILE SOURCE.tsv TARGET\n"
            << "  FILE is one of: " << knownFiles() << '\n';
        return 2;
    }
    const QString& fileName = args[1];
    const QString& sourcePath = args[2];
    const QString& targetPath = args[3];

    const auto layout = FindDataFileLayout(fileName);
    if (!layout) {
        err << "mkdatafile: no layout for " << fileName << "; known: " << knownFiles() << '\n';
        return 2;
    }

    QFile source(sourcePath);
    if (!source.open(QIODevice::ReadOnly)) {
        err << "mkdatafile: " << sourcePath << ": " << source.errorString() << '\n';
        return 1;
    }
    QByteArray file;
    try {
        file = BuildDataFile(*layout, source.readAll());
    } catch (const std::exception& e) {
        err << "mkdatafile: " << sourcePath << ", " << e.what() << '\n';
        return 1;
    }

    // A non-empty result is the failure message. This point is reached only after the whole file
    // has been built and checked.
    if (const auto failure = saveAtomically(targetPath, file)) {
        err << "mkdatafile: " << targetPath << ": " << *failure << '\n';
        return 1;
    }
    return 0;
}
