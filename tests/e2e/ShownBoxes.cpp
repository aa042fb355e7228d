// Preloaded into the program by the end-to-end tests (LD_PRELOAD): writes the
// title and text of every message box the program shows, and when it closes,
// to the program's standard error. A box carries its text only inside the
// program, and a run that waits in vain for the main window is often held up
// by one; this way the test's log says which.
#include <QCoreApplication>
#include <QEvent>
#include <QMessageBox>

#include <cstdio>

namespace {

class BoxReporter : public QObject {
public:
    using QObject::QObject;

    bool eventFilter(QObject* watched, QEvent* event) override {
        const bool shown = event->type() == QEvent::Show;
        if (!shown && event->type() != QEvent::Hide)
            return false;
        if (const auto* box = qobject_cast<const QMessageBox*>(watched)) {
            std::fprintf(stderr, "velotamix-e2e: message box %s: \"%s\": %s %s\n",
                         shown ? "shown" : "closed", qUtf8Printable(box->windowTitle()),
                         qUtf8Printable(box->text()), qUtf8Printable(box->informativeText()));
            std::fflush(stderr);
        }
        return false;
    }
};

void installBoxReporter() {
    QCoreApplication* app = QCoreApplication::instance();
    app->installEventFilter(new BoxReporter(app));
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(installBoxReporter)
