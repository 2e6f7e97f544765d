// The MIDI ports window under load, over real MIDI with the simulated unit: packets decoded and
// logged per second while the window is visible, memory per monitor row after 100,000 rows,
// and the program's own time from a firmware acknowledgement to the next packet's send.
// Starts a private JACK server where the ALSA sequencer is absent. Prints figures only.
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QTest>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "midiio.h"
#include "midisr.h"
#include "monitorlist.h"
#include "qvkey.h"
#include "simunit.h"
#include "testhost.h"

namespace {
long rsskb() {
    long pages = 0, resident = 0;
    std::ifstream("/proc/self/statm") >> pages >> resident;
    return resident * 4;
}

void open(midiio& w, simunit::unit& u) {
    w.MidiOut()->setCurrentIndex(w.MidiOut()->findText(QString::fromStdString(u.destrowtext())));
    w.midiin()->setCurrentIndex(w.midiin()->findText(QString::fromStdString(u.sourcerowtext())));
    w.moutopen_MouseDown();
    w.minopen_MouseDown();
    QTest::qWait(200);
}
}  // namespace

int main(int argc, char** argv) {
    const std::string server = "porlenk-bench", pidfile = "/tmp/porlenk-bench-midi.pid";
    const std::string script = std::string(PORLENK_SOURCE_DIR) + "/tests/integration/midiserver.sh";
    setenv("JACK_DEFAULT_SERVER", server.c_str(), 1);
    setenv("JACK_NO_START_SERVER", "1", 1);
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    if (std::system(("bash " + script + " start " + server + " " + pidfile).c_str()) != 0) return 1;
    int rc = 0;
    {
        QApplication app(argc, argv);
        testhost host;
        simunit::unit unit;
        midiio& w = midiio::instance();
        w.setvisible(true);
        open(w, unit);

        // Decoded and logged per second: control changes in bursts the service can carry.
        const int total = 20000, burst = 500;
        const int before = w.eListin()->rowcount();
        QElapsedTimer t;
        t.start();
        for (int sent = 0; sent < total; sent += burst) {
            for (int i = 0; i < burst; ++i) unit.send({0xB0, 0x07, static_cast<uint8_t>(i & 0x7F)});
            while (w.eListin()->rowcount() - before < sent + burst && t.elapsed() < 60000)
                QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        }
        const double secs = t.nsecsElapsed() / 1e9;
        std::printf("decoded and logged while visible: %d packets in %.3f s = %.0f packets/s\n",
                    w.eListin()->rowcount() - before, secs, (w.eListin()->rowcount() - before) / secs);

        // Memory per monitor row.
        w.kclear_Action();
        QCoreApplication::processEvents();
        const long rss0 = rsskb();
        for (int i = 0; i < 100000; ++i) w.eListin_insertrow0("control change: B0 07 7F ");
        w.eListin()->flush();
        QCoreApplication::processEvents();
        const long rss1 = rsskb();
        std::printf("memory after 100000 rows: %.1f bytes per row\n", (rss1 - rss0) * 1024.0 / 100000);
        w.kclear_Action();

        // Acknowledgement to next packet: the decode of an ack up to the send's return.
        const char* image = "/tmp/porlenk-bench-image.bin";
        {
            std::ofstream f(image, std::ios::binary);
            for (int i = 0; i < 30720; ++i) f.put(static_cast<char>(i * 31));
        }
        host.dialogresult = image;
        simunit::options o;
        o.firmware = simunit::ackmode::silent;
        unit.setoptions(o);
        w.setvisible(false);
        midisr::initdownfware();
        const int packets = 1097;
        double ns = 0;
        for (int i = 0; i < packets && midisr::downfw; ++i) {
            MemoryBlock ack{0xF0, 0x7E, 0x7F, 0x7F, 0x00, 0xF7};
            const auto a = std::chrono::steady_clock::now();
            midisr::parsemidimb3(ack);
            ns += std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - a).count();
            if (i % 50 == 49) QTest::qWait(5);  // let the service drain its buffer
        }
        std::printf("acknowledgement to next firmware packet sent: %.1f us per packet (%d packets)\n",
                    ns / packets / 1000.0, packets);
        midisr::downfw = false;
        midisr::stream.reset();
        w.close();
        QTest::qWait(50);
    }
    std::system(("bash " + script + " stop " + server + " " + pidfile).c_str());
    return rc;
}
