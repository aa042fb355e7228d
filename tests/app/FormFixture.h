#pragma once

#include "core/MessagePresenter.h"
#include "radio/RadioServers.h"

#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QList>
#include <QMessageBox>
#include <QStringList>
#include <QTemporaryDir>

// A data folder of the test's own, with the built pictures and skin linked
// in, and a configuration folder of its own, so the window's files
// (settings.ini, the placement file, the autostart entry) never touch the
// build tree or the user's home.
class FormFixture {
public:
    FormFixture() {
        soundServer();
        const QString built = qEnvironmentVariable("VELOTAMIX_DATA_DIR");
        for (const char* name : {"SkinPlus", "Skins", "jmeniny.txt", "radiostations.txt"})
            QFile::link(built + QLatin1Char('/') + QLatin1String(name),
                        data.filePath(QLatin1String(name)));
        write(data.filePath(QStringLiteral("svatky.txt")), QByteArray());
        qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
    }

    // The window starts the audio engine, which needs a real sound server: one
    // PulseAudio server with a null sink serves the whole test program.
    static RadioServers& soundServer() {
        static RadioServers server(RadioServers::Wanted{.pulse = true});
        return server;
    }

    QString dataFolder() const { return data.path() + QLatin1Char('/'); }
    QString configFolder() const { return config.path(); }
    QString placementFile() const { return config.filePath(QStringLiteral("Velotamix.INI")); }

    QByteArray read(const QString& path) const {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    void write(const QString& path, const QByteArray& bytes) const {
        QFile file(path);
        if (file.open(QIODevice::WriteOnly))
            file.write(bytes);
    }

private:
    QTemporaryDir data;
    QTemporaryDir config;
};

// Shows the window as the program's start does: what start-up had to say is
// presented right after the first show, once the event loop runs.
inline void showWindow(QWidget& window) {
    window.show();
    QCoreApplication::processEvents();
}

// Collects what the window would show in message boxes, instead of showing them.
class ErrorRecorder final : public messages::Presenter {
public:
    void present(const messages::Message& message) override {
        texts << message.text;
        shown << message;
    }
    QStringList texts;
    QList<messages::Message> shown;

private:
    messages::ScopedPresenter recording{*this};
};

// Records the message boxes opened while it lives and closes each one with OK
// as soon as it shows, as the user would, so that a box's own event loop ends.
class MessageBoxCatcher : public QObject {
public:
    struct Shown {
        QString text;
        QWidget* owner = nullptr;
    };
    MessageBoxCatcher() { QApplication::instance()->installEventFilter(this); }
    QList<Shown> boxes;

    QStringList texts() const {
        QStringList all;
        for (const Shown& box : boxes)
            all << box.text;
        return all;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* box = qobject_cast<QMessageBox*>(watched);
        if (box && event->type() == QEvent::Show) {
            boxes.append({box->text(), box->parentWidget()});
            QMetaObject::invokeMethod(
                box, [box] { box->done(QMessageBox::Ok); }, Qt::QueuedConnection);
        }
        return false;
    }
};
