#include "app/Autostart.h"

#include "core/AtomicSave.h"
#include "core/ConfigFolder.h"
#include "core/ProgramName.h"
#include "core/UserError.h"

#include <QDir>
#include <QFile>

QString Autostart::folder() {
    return configFolder() + QStringLiteral("/autostart");
}

bool Autostart::isEnabled() {
    return QFile::exists(entryPath());
}

QString Autostart::execValue(const QString& path) {
    // A "%" would start a field code, so a literal one is written "%%",
    // inside quotes or not.
    QString program = path;
    program.replace(QLatin1Char('%'), QStringLiteral("%%"));
    // Inside double quotes the desktop entry format escapes ", `, $ and \ with
    // a backslash; then the value as a whole escapes every backslash again.
    static const QString reserved = QStringLiteral(" \t\n\"'\\><~|&;$*?#()`");
    bool needsQuotes = false;
    for (QChar c : program)
        needsQuotes = needsQuotes || reserved.contains(c);
    if (!needsQuotes)
        return program;
    QString quoted;
    for (QChar c : program) {
        if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$'))
            quoted += QStringLiteral("\\\\");
        else if (c == QLatin1Char('\\'))
            quoted += QStringLiteral("\\\\\\");
        quoted += c;
    }
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

void Autostart::AddToWindowsStart() const {
    if (!QDir().mkpath(folder()))
        throw UserError(QStringLiteral("Failed to create key %1").arg(folder()));
    const QByteArray entry = "[Desktop Entry]\n"
                             "Type=Application\n"
                             "Name=" +
                             programName.toUtf8() +
                             "\n"
                             "Comment=Stolní hodiny s rádiem a připomínkami\n"
                             "Exec=" +
                             execValue(program).toUtf8() +
                             "\n"
                             "Terminal=false\n"
                             "X-GNOME-Autostart-enabled=true\n";
    // The user gets this one message, whatever the reason.
    if (const auto failure = saveAtomically(entryPath(), entry))
        throw UserError(QStringLiteral("Failed to set data for '%1'").arg(programName));
}

void Autostart::RemoveFromWindowsStart() const {
    // Only our own entry is removed; a missing one means there is nothing to do.
    QFile::remove(entryPath());
}
