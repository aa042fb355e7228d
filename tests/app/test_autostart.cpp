#include "app/Autostart.h"

#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

class TestAutostart : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void writesTheEntryInTheConfigFolder_data();
    void writesTheEntryInTheConfigFolder();
};

void TestAutostart::writesTheEntryInTheConfigFolder_data() {
    QTest::addColumn<QString>("program");
    QTest::addColumn<QByteArray>("exec");

    QTest::newRow("plain path") << QStringLiteral("/opt/velotamix/velotamix")
                                << QByteArray("/opt/velotamix/velotamix");
    QTest::newRow("path with a blank and a dollar")
        << QStringLiteral("/home/jana/Moje hodiny/$velotamix")
        << QByteArray("\"/home/jana/Moje hodiny/\\\\$velotamix\"");
}

void TestAutostart::writesTheEntryInTheConfigFolder() {
    QFETCH(QString, program);
    QFETCH(QByteArray, exec);
    QTemporaryDir config;
    QVERIFY(config.isValid());
    const bool configWasSet = qEnvironmentVariableIsSet("XDG_CONFIG_HOME");
    const QByteArray savedConfig = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
    const auto restore = qScopeGuard([&] {
        if (configWasSet)
            qputenv("XDG_CONFIG_HOME", savedConfig);
        else
            qunsetenv("XDG_CONFIG_HOME");
    });

    Autostart(program).AddToWindowsStart();

    QFile entry(config.path() + QStringLiteral("/autostart/Velotamix.desktop"));
    QVERIFY(entry.open(QIODevice::ReadOnly));
    QCOMPARE(entry.readAll(), QByteArray("[Desktop Entry]\n"
                                         "Type=Application\n"
                                         "Name=Velotamix\n"
                                         "Comment=Stolní hodiny s rádiem a připomínkami\n"
                                         "Exec=" +
                                         exec +
                                         "\n"
                                         "Terminal=false\n"
                                         "X-GNOME-Autostart-enabled=true\n"));
}

QTEST_GUILESS_MAIN(TestAutostart)
#include "test_autostart.moc"
