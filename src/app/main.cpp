#include "app/Autostart.h"
#include "app/EndingAtExit.h"
#include "app/ScopedEnvironmentVariable.h"
#include "app/SingleInstance.h"
#include "app/TForm1.h"
#include "app/TerminationSignals.h"
#include "core/AtomicSave.h"
#include "core/Clock.h"
#include "core/ConfigFolder.h"
#include "core/DataFolders.h"
#include "core/DisplayPlatform.h"
#include "core/ErrorHandling.h"
#include "core/MessagePresenter.h"
#include "core/ProgramName.h"
#include "core/ui/BoxPresenter.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QSessionManager>
#include <QTranslator>

#include <optional>

namespace {

// Qt's own dialog buttons and texts in Czech, whatever the system's locale.
void installCzechTranslations(QApplication& app) {
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    auto* translator = new QTranslator(&app);
    if (translator->load(QStringLiteral("qtbase_cs"), folder))
        QApplication::installTranslator(translator);
}

// Qt does not let exceptions travel through its event loop; anything a
// handler missed is stopped here and shown like every other error.
class GuardedApplication : public QApplication {
public:
    using QApplication::QApplication;
    bool notify(QObject* receiver, QEvent* event) override {
        bool handled = false;
        errors::guarded([&] { handled = QApplication::notify(receiver, event); });
        return handled;
    }
};

// A save cut short by a kill or a power cut leaves its temporary copy beside
// the file. Only the one running program saves, so at its start every such
// copy in the folders it writes is a leftover.
void removeLeftoversOfUnfinishedSaves(const QString& userFolder) {
    for (const QString& folder : {userFolder, configFolder(), Autostart::folder()}) {
        for (const QString& name : removeUnfinishedSaves(folder))
            qInfo("Removed %s, left by a save that was cut short", qPrintable(name));
    }
}

} // namespace

int main(int argc, char* argv[]) {
    // Through shared memory, Qt waits for the X server to finish with each
    // frame before it paints the next, a round trip 100 times a second while
    // the stopwatch runs. The window is small: its changed pixels cost less
    // sent in the request itself. Qt reads this once, when it connects.
    std::optional<ScopedEnvironmentVariable> framesWithoutSharedMemory(
        std::in_place, "QT_XCB_NO_MITSHM", QByteArrayLiteral("1"));
    // On a Wayland session the window runs on XWayland (see
    // DisplayPlatform.h); the platform is chosen before the application
    // picks one.
    std::optional<ScopedEnvironmentVariable> x11OnWayland;
    if (runOnXWayland(SessionDisplay::current()))
        x11OnWayland.emplace("QT_QPA_PLATFORM", QByteArrayLiteral("xcb"));
    GuardedApplication app(argc, argv);
    framesWithoutSharedMemory.reset();
    x11OnWayland.reset();
    QApplication::setApplicationName(programName);
    // The launcher entry's name without ".desktop", which the desktop
    // matches the window and the tray icon with.
    QGuiApplication::setDesktopFileName(QStringLiteral(VELOTAMIX_APP_ID));
    QApplication::setQuitOnLastWindowClosed(false);

    SingleInstance instance(SingleInstance::defaultRuntimeFolder());
    if (!instance.becomePrimary()) {
        if (!instance.askPrimaryToRestore())
            qWarning("Velotamix already runs but did not answer");
        return 0;
    }
    // From here on a termination signal waits for the event loop, which
    // ends the program through the window's close.
    const TerminationSignals terminationSignals;
    installCzechTranslations(app);

    const DataFolders folders = chooseDataFolders(QApplication::applicationFilePath(),
                                                  QStringLiteral(VELOTAMIX_SHARE_FROM_BIN));
    removeLeftoversOfUnfinishedSaves(folders.user);
    // What is missing then shows as the file's own message at start-up.
    if (const auto failure = prepareUserFolder(folders))
        qWarning("The user's data folder is not ready: %s", qPrintable(*failure));
    const SystemClock clock;
    TForm1 form(clock, folders);
    BoxPresenter boxes(&form);
    const messages::ScopedPresenter showingBoxes(boxes);
    QObject::connect(&instance, &SingleInstance::restoreRequested, &form,
                     errors::guard([&form] { form.CoolTrayIcon1Click(); }));
    // Every ending from outside goes the way leaving through the window goes.
    QObject::connect(&terminationSignals, &TerminationSignals::received, &form,
                     errors::guard([&form] { form.endProgram(); }));
    // The session manager asks the program to keep what it would lose (its
    // end of the session, or a checkpoint); the session's end itself then
    // ends the event loop, and the window closes on the way out.
    QObject::connect(&app, &QGuiApplication::commitDataRequest, &form,
                     errors::guard([&form](QSessionManager&) { form.SavePlacement(); }));
    QObject::connect(&app, &QCoreApplication::aboutToQuit, &form,
                     errors::guard([&form] { form.endProgram(); }));
    form.show();
    // Losing the display ends the process from inside the event loop.
    const EndingAtExit displayLost([&form] { form.endWithoutDisplay(); });
    return QApplication::exec();
}
