/*
 * Checks that Autostart, given a program path, writes a desktop entry into the autostart folder
 * under XDG_CONFIG_HOME with exactly the expected bytes, and that the external desktop-file
 * validator accepts the entry. Each data row pairs a program path with the Exec value it must
 * become. The test points XDG_CONFIG_HOME at a temporary folder for each row and restores it
 * afterwards.
 */
#include "app/Autostart.h"

#include <QFile>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

class TestAutostart : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void writesTheEntryInTheConfigFolder_data();
    void writesTheEntryInTheConfigFolder();

private:
    static void validate(const QString& entry);
};

void TestAutostart::writesTheEntryInTheConfigFolder_data() {
    QTest::addColumn<QString>("program");
    QTest::addColumn<QByteArray>("exec");

    QTest::newRow("installed") << QStringLiteral("/usr/bin/velotamix")
                               << QByteArray("/usr/bin/velotamix");
    QTest::newRow("plain path") << QStringLiteral("/opt/velotamix/velotamix")
                                << QByteArray("/opt/velotamix/velotamix");
    // A blank makes the value quoted. Inside the quotes the dollar is preceded by two backslash
    // characters in the file.
    QTest::newRow("path with a blank and a dollar")
        << QStringLiteral("/home/jana/Moje hodiny/$velotamix")
        << QByteArray("\"/home/jana/Moje hodiny/\\\\$velotamix\"");
    // A per cent sign is doubled whether or not the value is quoted. Without a blank, no quotes
    // are added.
    QTest::newRow("path with a per cent")
        << QStringLiteral("/home/jana/100%/velotamix") << QByteArray("/home/jana/100%%/velotamix");
    QTest::newRow("per cent inside quotes") << QStringLiteral("/home/jana/Hodiny 100%/velotamix")
                                            << QByteArray("\"/home/jana/Hodiny 100%%/velotamix\"");
}

void TestAutostart::writesTheEntryInTheConfigFolder() {
    QFETCH(QString, program);
    QFETCH(QByteArray, exec);
    QTemporaryDir config;
    QVERIFY(config.isValid());
    // Set-but-empty and unset are told apart here because qgetenv returns an empty value in both
    // cases.
    const bool configWasSet = qEnvironmentVariableIsSet("XDG_CONFIG_HOME");
    const QByteArray savedConfig = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
    // The guard also runs when a failed check returns early, so later rows and tests see the
    // variable as it was.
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
    validate(entry.fileName());
}

// The desktop's own checker must accept the entry as written.
void TestAutostart::validate(const QString& entry) {
    const QString validator = qEnvironmentVariable("VELOTAMIX_DESKTOP_FILE_VALIDATE");
    // When no validator path is given, the test fails rather than being skipped.
    if (validator.isEmpty())
        QFAIL("desktop-file-validate is not installed (desktop-file-utils)");
    QProcess check;
    // The channels are merged so that anything the validator prints to either stream ends up in
    // said.
    check.setProcessChannelMode(QProcess::MergedChannels);
    check.start(validator, {entry});
    QVERIFY2(check.waitForFinished(), qPrintable(check.errorString()));
    const QByteArray said = check.readAll();
    QVERIFY2(check.exitStatus() == QProcess::NormalExit && check.exitCode() == 0, said.constData());
    // Exit code 0 is not enough: any printed warning fails the row as well.
    QVERIFY2(said.isEmpty(), said.constData());
}

QTEST_GUILESS_MAIN(TestAutostart)
#include "test_autostart.moc"
