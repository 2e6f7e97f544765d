// The kit's input port over real MIDI: every packet of a burst reaches Event_Read at once and
// in arrival order, whatever leaves the handler of one of them (an exception that ends the
// event, a modal box whose event loop runs inside the handler), also when it comes behind
// enough input to be drained at the frame pass.
#include <QApplication>
#include <QDeadlineTimer>
#include <QMessageBox>
#include <QTimer>
#include <QtTest>
#include <functional>
#include <stdexcept>

#include "midikit.h"
#include "simunit.h"

using simunit::bytes;

namespace {

// As the program's application does: what an event handler throws ends that event there.
class catchingapp : public QApplication {
public:
    using QApplication::QApplication;
    bool notify(QObject* receiver, QEvent* event) override {
        try {
            return QApplication::notify(receiver, event);
        } catch (...) {
            return true;
        }
    }
};

enum class trigger { exception, modalbox };

const bytes failing = {0xF0, 0x7D, 0x01, 0xF7};
const bytes probe = {0xB0, 0x7B, 0x00};

// Records what arrives. The packet `failing` throws, or opens a modal box that stays open
// until `expected` packets have arrived in all (or a few seconds have passed).
class recordingport : public midikit::inputport {
public:
    std::vector<bytes> got;
    int probes = 0;
    trigger on = trigger::exception;
    size_t expected = 0;
    size_t whileopen = 0;  // packets that arrived while the box was open
    bytes cue;             // the packet on whose arrival next() runs
    std::function<void()> next;

    void Event_Read(const midikit::endpoint&, midikit::packetlist& packets) override {
        for (int i = 0; i < packets.count(); ++i) {
            bytes b = packets.item(i).bytes();
            if (b == probe) {
                ++probes;
                continue;
            }
            got.push_back(b);
            if (b == cue && next) next();
            if (b != failing) continue;
            if (on == trigger::exception) throw std::runtime_error("decoding failed");
            openbox();
        }
    }

private:
    void openbox() {
        QMessageBox box(QMessageBox::Information, QString(), QStringLiteral("open"));
        const size_t before = got.size();
        const QDeadlineTimer deadline(4000);
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            if (got.size() >= expected || deadline.hasExpired()) box.accept();
        });
        poll.start(10);
        box.exec();
        whileopen = got.size() - before;
    }
};

}  // namespace

class tst_midiinput : public QObject {
    Q_OBJECT
    std::unique_ptr<simunit::unit> unit;
    midikit::client client;
    std::unique_ptr<recordingport> port;

private slots:
    void initTestCase() {
        unit = std::make_unique<simunit::unit>();
        client.Init("inputtest");
        QVERIFY(client.handle() != 0);
        port = std::make_unique<recordingport>();
        client.CreateInputPort("inport", *port);
        QCOMPARE(client.lasterror, 0);
        for (int i = 0; i < client.NumberOfSources(); ++i) {
            const midikit::endpoint e = client.GetSource(i);
            if (e.model.value_or("") + ":" + e.name.value_or("") == unit->sourcerowtext())
                port->ConnectSource(e);
        }
        QCOMPARE(port->lasterror, 0);
        // A new connection carries data after a moment: probe until one arrives.
        QTRY_VERIFY((unit->send(probe), port->probes > 0));
    }

    // After `lead` notes, so many that what comes next waits for the frame pass, the next burst
    // is sent as the last of them arrives.
    void burstbehindapacketwhosehandlerleaves_data() {
        QTest::addColumn<int>("how");
        QTest::addColumn<int>("lead");
        QTest::newRow("exception") << int(trigger::exception) << 0;
        QTest::newRow("modal box") << int(trigger::modalbox) << 0;
        QTest::newRow("exception, busy input") << int(trigger::exception) << 100;
        QTest::newRow("modal box, busy input") << int(trigger::modalbox) << 100;
    }
    void burstbehindapacketwhosehandlerleaves() {
        QFETCH(int, how);
        QFETCH(int, lead);
        std::vector<bytes> leading, burst = {failing};
        for (uint8_t n = 0; n < lead; ++n) leading.push_back({0x80, n, 0x40});
        for (uint8_t n = 0; n < 50; ++n) burst.push_back({0x90, n, 0x40});
        std::vector<bytes> all = leading;
        all.insert(all.end(), burst.begin(), burst.end());
        port->got.clear();
        port->on = trigger(how);
        port->expected = all.size();
        port->whileopen = 0;
        auto sendburst = [&] {
            for (const bytes& b : burst) unit->send(b);
        };
        port->cue = leading.empty() ? bytes{} : leading.back();
        port->next = sendburst;
        if (leading.empty()) sendburst();
        for (const bytes& b : leading) unit->send(b);
        QTRY_COMPARE(port->got, all);  // with no further message from the unit
        if (port->on == trigger::modalbox) QCOMPARE(port->whileopen, burst.size() - 1);
        port->next = nullptr;
    }

    void cleanupTestCase() {
        port.reset();  // the port goes first, its client after it
        unit.reset();
    }
};

int main(int argc, char** argv) {
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
    catchingapp app(argc, argv);
    tst_midiinput t;
    return QTest::qExec(&t, argc, argv);
}

#include "test_midiinput.moc"
