// The program over a JACK server that dies while the ports are open and is started again: the
// loss is noticed, nothing calls into the dead clients (not at Refresh, not at quit), and a
// Refresh on the new server lists and opens ports as before. The test runs a private server of
// its own, so it never touches the one other tests share.
//
// JACK keeps a few server names per machine, and a server that is killed keeps its name taken
// until a server of that name starts again. So the name is this build's own with a number: the
// first that no live server holds. A run at the same time takes the next, and a name that a
// killed run left taken is taken over, and so freed, by the next run.
#include <QComboBox>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>
#include <csignal>
#include <sys/prctl.h>

#include "arrival.h"
#include "config.h"
#include "dialogs.h"
#include "midiio.h"
#include "midiservice.h"
#include "qtestmain.h"
#include "qvkey.h"
#include "simunit.h"
#include "testhost.h"

namespace {
// Simulated units of a dead server: never destroyed (their clients must not be closed either).
std::vector<simunit::unit*>* const deadunits = new std::vector<simunit::unit*>;

// The server process, stopped cleanly however the test ends (QProcess's own destructor kills it,
// and a killed server keeps its name taken).
class serverprocess : public QProcess {
public:
    ~serverprocess() override { stop(); }
    bool stop() {
        if (state() == QProcess::NotRunning) return true;
        terminate();
        return waitForFinished(arrivalms);
    }
};
}  // namespace

class tst_serverrestart : public QObject {
    Q_OBJECT
    QString name;
    serverprocess server;
    QTemporaryDir folder;
    std::unique_ptr<testhost> host;
    std::unique_ptr<simunit::unit> unit;
    midiio* w = nullptr;

    bool serverup() { return midikit::chooseapi("porlenk-restart-probe") == RtMidi::UNIX_JACK; }

    // Starts the server under the name; false when another server holds it.
    bool startas(const QString& n) {
        qputenv("JACK_DEFAULT_SERVER", n.toLocal8Bit());
        if (serverup()) return false;
        server.setProgram(QStringLiteral("jackd"));
        server.setArguments({"-n", n, "--no-realtime", "-S", "-p", "64", "-d", "dummy", "-r", "48000",
                             "-p", "64"});
        server.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        // The server goes with the test, cleanly, however the test ends.
        server.setChildProcessModifier([] { prctl(PR_SET_PDEATHSIG, SIGTERM); });
        server.start();
        if (!server.waitForStarted()) return false;
        // On a starved machine a new server may take many seconds to accept its first client.
        if (arrived([&] { return server.state() != QProcess::Running || serverup(); }) &&
            server.state() == QProcess::Running)
            return true;
        server.stop();
        return false;
    }

    void startserver() {
        if (name.isEmpty()) {
            for (int k = 0; k < 8 && name.isEmpty(); ++k)
                if (startas(QStringLiteral(PORLENK_RESTART_SERVER "-%1").arg(k)))
                    name = QStringLiteral(PORLENK_RESTART_SERVER "-%1").arg(k);
            QVERIFY2(!name.isEmpty(), "no JACK server could be started");
        } else {
            QVERIFY(startas(name));
        }
    }

    // The server dies as in a crash.
    void killserver() {
        QVERIFY(server.state() == QProcess::Running);  // a pid of 0 would kill the whole group
        ::kill(static_cast<pid_t>(server.processId()), SIGKILL);
        QVERIFY(server.waitForFinished(arrivalms));
        QVERIFY(arrived([&] { return w->macclient()->lost(); }));
    }

    void forgetunit() { deadunits->push_back(unit.release()); }

    void select(QComboBox* box, const std::string& text) {
        const int i = box->findText(QString::fromStdString(text));
        QVERIFY2(i >= 0, text.c_str());
        box->setCurrentIndex(i);
    }

    void openboth() {
        select(w->MidiOut(), unit->destrowtext());
        QTest::mouseClick(w->moutopen(), Qt::LeftButton);
        select(w->midiin(), unit->sourcerowtext());
        QTest::mouseClick(w->minopen(), Qt::LeftButton);
        QVERIFY(w->minopen()->lit && w->moutopen()->lit);
    }

    // Sends until it arrives: a new connection may drop what is sent in its first moments.
    static bool arrives(const std::function<void()>& send, const std::function<bool()>& arrived) {
        for (int i = 0; i < 50; ++i) {
            send();
            QDeadlineTimer wait(200);
            while (!arrived() && !wait.hasExpired()) QTest::qWait(10);
            if (arrived()) return true;
        }
        return false;
    }

    // Both directions carry traffic between the window and the unit.
    void verifytraffic(int frame) {
        host->mpoz = "00:00:00:00";
        QVERIFY(arrives([&] { unit->sendfullframe(1, 2, 3, frame); },
                        [&] { return host->mpoz == "01:02:03:0" + std::to_string(frame); }));
        unit->clear();
        MemoryBlock request{0xF0, 0x7E, 0x7F, 0x11, 0x00, 0xF7};
        QVERIFY(arrives([&] { w->outlong(request); }, [&] { return unit->count(0x11) > 0; }));
    }

private slots:
    void initTestCase() {
        if (QStandardPaths::findExecutable(QStringLiteral("jackd")).isEmpty()) QSKIP("no JACK server here");
        qputenv("JACK_NO_START_SERVER", "1");
        if (midikit::chooseapi() == RtMidi::LINUX_ALSA) QSKIP("the program uses the ALSA sequencer here");
        startserver();
        if (QTest::currentTestFailed()) return;
        QVERIFY(folder.isValid());
        config::setappfolder(folder.path().toStdString());
        host = std::make_unique<testhost>();
        unit = std::make_unique<simunit::unit>();
        w = &midiio::instance();
    }

    void cleanupTestCase() {
        if (midiio::existing()) midiio::existing()->close();
        const bool closed = arrived([] { return !midiio::existing(); });
        unit.reset();
        // A killed server keeps its name taken: a server of that name, stopped cleanly, frees it.
        const bool freed = name.isEmpty() || server.state() != QProcess::NotRunning || startas(name);
        QVERIFY(server.stop());
        QVERIFY(closed);
        QVERIFY(freed);
    }

    void refreshafterrestartopensportsagain() {
        openboth();
        verifytraffic(4);
        killserver();
        // Sending to a dead server fails as a send fails: the error box, no crash.
        nextmessage box;
        MemoryBlock request{0xF0, 0x7E, 0x7F, 0x11, 0x00, 0xF7};
        w->outlong(request);
        QTRY_VERIFY(box.seen());
        QCOMPARE(box.text, QString("0: Output unknown: the MIDI service has gone"));
        forgetunit();

        startserver();
        if (QTest::currentTestFailed()) return;
        unit = std::make_unique<simunit::unit>();
        w->krefresk()->click();  // releases the objects of the dead server
        QVERIFY(!w->macclient()->lost());
        QVERIFY(w->minopen()->lit && w->moutopen()->lit);
        QVERIFY(w->MidiOut()->findText(QString::fromStdString(unit->destrowtext())) >= 0);
        QVERIFY(w->midiin()->findText(QString::fromStdString(unit->sourcerowtext())) >= 0);
        verifytraffic(5);  // the open directions went on to the new server's ports

        // Closed and opened again by hand, as a user does after a restart.
        QTest::mouseClick(w->minopen(), Qt::LeftButton);
        QTest::mouseClick(w->moutopen(), Qt::LeftButton);
        openboth();
        verifytraffic(6);
    }

    void quitwhiletheserverisgone() {
        killserver();
        forgetunit();
        w->close();  // the window and its dead client go
        QTRY_VERIFY(!midiio::existing());
        w = nullptr;
    }
};

WIDGET_TEST_MAIN(tst_serverrestart)

#include "test_serverrestart.moc"
