#include "app/EventFileDialog.h"

#include <QAbstractProxyModel>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <functional>

namespace {

void makeFile(const QString& path, bool executable) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("#!/bin/sh\n");
    file.close();
    if (executable)
        QVERIFY(file.setPermissions(file.permissions() | QFile::ExeOwner | QFile::ExeUser));
}

// The names the open dialog lists in its folder, once it has read it.
QStringList listed(QFileDialog* dialog) {
    auto* proxy = qobject_cast<QAbstractProxyModel*>(dialog->proxyModel());
    const QModelIndex root =
        proxy->mapFromSource(static_cast<QFileSystemModel*>(proxy->sourceModel())
                                 ->index(dialog->directory().absolutePath()));
    QStringList names;
    for (int row = 0; row < proxy->rowCount(root); ++row)
        names << proxy->index(row, 0, root).data().toString();
    names.sort();
    return names;
}

} // namespace

class TestEventFileDialog : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void offersProgramsOrSounds() {
        QTemporaryDir folder;
        const QDir dir(folder.path());
        makeFile(dir.filePath("budik"), true);
        makeFile(dir.filePath("poznamky.txt"), false);
        makeFile(dir.filePath("zvonek.wav"), false);
        makeFile(dir.filePath("gong.mp3"), false);
        QVERIFY(dir.mkdir("Hudba"));

        QWidget window;
        EventFileDialog chooser(&window);
        QFileDialog* dialog = chooser.dialog();
        QCOMPARE(dialog->objectName(), QStringLiteral("OpenDialogEvent"));

        // While the dialog runs: what it lists, then the user's answer.
        const auto whileOpen = [&](const std::function<void()>& look) {
            QTimer::singleShot(0, dialog, look);
        };
        // What the dialog lists once its folder has been read and the list
        // holds `count` names; the dialog is closed in any case, so a wrong
        // list fails the test instead of holding it up.
        const auto listing = [&](qsizetype count) {
            (void)QTest::qWaitFor([&] { return listed(dialog).size() == count; }, 5000);
            return listed(dialog);
        };
        QStringList programs, everything, sounds, soundFilters;
        whileOpen([&] {
            programs = listing(2);
            const QString anyFile = dialog->nameFilters().value(1);
            dialog->selectNameFilter(anyFile);
            Q_EMIT dialog->filterSelected(anyFile);
            everything = listing(5);
            dialog->reject();
        });
        QCOMPARE(chooser.chooseProgram(dir.filePath("budik")), QString());
        QCOMPARE(programs, (QStringList{"Hudba", "budik"}));
        QCOMPARE(everything,
                 (QStringList{"Hudba", "budik", "gong.mp3", "poznamky.txt", "zvonek.wav"}));

        whileOpen([&] {
            sounds = listing(3);
            soundFilters = dialog->nameFilters();
            dialog->reject();
        });
        QCOMPARE(chooser.chooseSound(dir.filePath("zvonek.wav")), QString());
        QCOMPARE(sounds, (QStringList{"Hudba", "gong.mp3", "zvonek.wav"}));
        QCOMPARE(soundFilters, QStringList{"wav;mp3 (*.wav *.mp3)"});
    }
};

QTEST_MAIN(TestEventFileDialog)
#include "test_eventfiledialog.moc"
