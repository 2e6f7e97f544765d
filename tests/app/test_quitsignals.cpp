// The program ended by a signal, as a logout or `kill` (SIGTERM), a closed terminal (SIGHUP) or
// Ctrl+C (SIGINT) ends it: it quits as File > Quit does. Each case starts this executable again
// as the program (startup() as main() runs it) with both MIDI ports open to the simulated unit
// and the keypad open, sends the signal and checks the exit code, that the program's ports are
// gone from the MIDI service and that the keypad's place was stored.
#include <QComboBox>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>
#include <signal.h>

#include <cstdio>

#include "app.h"
#include "keybd.h"
#include "mainwin.h"
#include "midiio.h"
#include "midikit.h"
#include "qvkey.h"
#include "simunit.h"
#include "startup.h"

namespace {

constexpr const char* programmode = "--program";

// The program: its ports opened to the unit's rows, then the keypad shown modally, as the
// main window's Locate key shows it; "ready <left> <top>" once the keypad is up.
int runprogram(int argc, char** argv) {
    App app(argc, argv);
    startup(app, QString::fromLocal8Bit(argv[2]));
    midiio& ports = midiio::instance();
    ports.MidiOut()->setCurrentIndex(ports.MidiOut()->findText(QString::fromLocal8Bit(argv[4])));
    QTest::mouseClick(ports.moutopen(), Qt::LeftButton);
    ports.midiin()->setCurrentIndex(ports.midiin()->findText(QString::fromLocal8Bit(argv[3])));
    QTest::mouseClick(ports.minopen(), Qt::LeftButton);
    if (!ports.minopen()->lit || !ports.moutopen()->lit) return 3;
    QTimer::singleShot(0, [] { mainwin::instance().locatek_MouseDown(); });
    QTimer::singleShot(0, [] {  // runs inside the keypad's modal loop
        const QPoint at = keybd::instance().geometry().topLeft();
        std::printf("ready %d %d\n", at.x(), at.y());
        std::fflush(stdout);
    });
    return app.exec();
}

}  // namespace

class tst_quitsignals : public QObject {
    Q_OBJECT
    std::unique_ptr<simunit::unit> unit;
    midikit::client lister;

    // The program's ports as another client of the service lists them: its client is
    // "CoreMIDI", on JACK one per direction ("CoreMIDI", "CoreMIDI-01", ...); on ALSA a third
    // one sends the system-exclusive messages.
    int programports() {
        auto isprogram = [](const midikit::endpoint& e) {
            const std::string m = e.model.value_or("");
            return m == "CoreMIDI" || m.rfind("CoreMIDI-", 0) == 0;
        };
        int n = 0;
        for (int i = 0; i < lister.NumberOfSources(); ++i) n += isprogram(lister.GetSource(i));
        for (int i = 0; i < lister.NumberOfDestinations(); ++i) n += isprogram(lister.GetDestination(i));
        return n;
    }

private slots:
    void initTestCase() {
        unit = std::make_unique<simunit::unit>();
        lister.Init("quitsignals");
        QVERIFY(lister.handle() != 0);
        QCOMPARE(programports(), 0);
    }

    void quitsasfilequit_data() {
        QTest::addColumn<int>("signal");
        QTest::newRow("SIGTERM") << int(SIGTERM);
        QTest::newRow("SIGHUP") << int(SIGHUP);
        QTest::newRow("SIGINT") << int(SIGINT);
    }
    void quitsasfilequit() {
        QFETCH(int, signal);
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        QProcess program;
        program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        // The signals as a desktop delivers them, whatever this test inherited.
        program.setChildProcessModifier([] {
            for (const int s : {SIGTERM, SIGHUP, SIGINT}) ::signal(s, SIG_DFL);
        });
        program.start(QCoreApplication::applicationFilePath(),
                      {programmode, folder.path(), QString::fromStdString(unit->sourcerowtext()),
                       QString::fromStdString(unit->destrowtext())});
        QVERIFY(program.waitForStarted());
        QVERIFY(QTest::qWaitFor([&] { return program.canReadLine() || program.state() != QProcess::Running; },
                                120000));
        const QList<QByteArray> ready = program.readLine().trimmed().split(' ');
        QCOMPARE(ready.size(), 3);
        QCOMPARE(ready[0], QByteArray("ready"));
        QTRY_VERIFY_WITH_TIMEOUT(programports() >= 2, 20000);  // at least its input and output

        QCOMPARE(::kill(pid_t(program.processId()), signal), 0);
        QVERIFY(program.waitForFinished(60000));
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 0);
        QCOMPARE(programports(), 0);  // closed before the process ended
        QFile ini(folder.filePath("porlenk.ini"));
        QVERIFY(ini.open(QIODevice::ReadOnly));
        const QList<QByteArray> lines = ini.readAll().split('\n');
        QVERIFY(lines.size() >= 4);
        QCOMPARE(lines.mid(0, 4), (QList<QByteArray>{"Keyboard_left", ready[1], "Keyboard_top", ready[2]}));
    }

    void cleanupTestCase() { unit.reset(); }
};

int main(int argc, char** argv) {
    if (argc == 5 && qstrcmp(argv[1], programmode) == 0) return runprogram(argc, argv);
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
    QApplication app(argc, argv);
    tst_quitsignals t;
    return QTest::qExec(&t, argc, argv);
}

#include "test_quitsignals.moc"
