/*
 * Three desktop requests a reminder can make: opening an address, starting a program or opening a
 * file, and asking login1 to power off. The first two turn any failure into a UserError with a
 * Czech message. The power-off sends its call asynchronously and only logs a missing bus or a
 * refusal on the standard error.
 */
#include "app/DesktopActions.h"

#include "core/UserError.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QUrl>

#include <cstdio>

namespace desktop {

void openAddress(const QString& address) {
    // A relative name is taken as a web address ("seznam.cz"), never as a
    // file of whatever folder the program happens to run in.
    const QUrl url = QUrl::fromUserInput(address.trimmed(), QString(), QUrl::DefaultResolution);
    if (!url.isValid() || !QDesktopServices::openUrl(url))
        throw UserError(QStringLiteral("Adresu \"%1\" se nepodařilo otevřít.").arg(address));
}

void startProgram(const QString& path) {
    const QFileInfo file(path);
    if (!file.exists())
        throw UserError(QStringLiteral("Program \"%1\" nebyl nalezen.").arg(path));
    // Only a regular executable file is started directly, with its own folder as the working
    // directory; a folder or any other file goes to the desktop's handler below.
    if (file.isFile() && file.isExecutable()) {
        if (!QProcess::startDetached(file.absoluteFilePath(), {}, file.absolutePath()))
            throw UserError(QStringLiteral("Program \"%1\" se nepodařilo spustit.").arg(path));
        return;
    }
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(file.absoluteFilePath())))
        throw UserError(QStringLiteral("Soubor \"%1\" se nepodařilo otevřít.").arg(path));
}

void requestPowerOff() {
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.login1"), QStringLiteral("/org/freedesktop/login1"),
        QStringLiteral("org.freedesktop.login1.Manager"), QStringLiteral("PowerOff"));
    // Interactive: where the policy wants it, the user is asked to confirm.
    call << true;
    QDBusConnection bus = QDBusConnection::systemBus();
    if (!bus.isConnected()) {
        std::fprintf(stderr, "velotamix: no system bus to ask for the power-off\n");
        return;
    }
    // The five-minute timeout (300000 ms) leaves the user time to answer a confirmation. The
    // watcher has no parent and deletes itself once the reply or the error arrives.
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call, 5 * 60 * 1000));
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, [](QDBusPendingCallWatcher* w) {
        if (w->isError()) {
            std::fprintf(stderr, "velotamix: power-off refused: %s\n",
                         qPrintable(w->error().message()));
        }
        w->deleteLater();
    });
}

} // namespace desktop
