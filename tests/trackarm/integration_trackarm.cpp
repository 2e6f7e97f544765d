// The track-arm window over real MIDI with the simulated unit: the unit sends MMC transport,
// locate, track-arm commands and reads and track record responses; the window's answers and
// its timecode come back to the unit.
#include <QCheckBox>
#include <QComboBox>
#include <QtTest>

#include "hexbytes.h"
#include "midiio.h"
#include "qtestmain.h"
#include "qvkey.h"
#include "recpanel.h"
#include "simunit.h"
#include "tckey.h"
#include "testhost.h"
#include "trackarmf.h"

namespace {

using simunit::bytes;

// The engine's host as the program wires it: MMC messages go to the track-arm window.
class trackarmhost : public testhost {
public:
    std::string Mmccmd(MemoryBlock& mb) override { return trackarmf::instance().Mmccmd(mb); }
    std::string Mmctally(MemoryBlock& mb) override { return trackarmf::instance().Mmctally(mb); }
};

bytes fullframe(int h, int m, int s, int f) {
    return {0xF0, 0x7F, 0x7F, 0x01, 0x01, uint8_t(0x20 + h), uint8_t(m), uint8_t(s), uint8_t(f), 0xF7};
}

}  // namespace

class IntegrationTrackarm : public QObject {
    Q_OBJECT
    std::unique_ptr<trackarmhost> host;
    std::unique_ptr<simunit::unit> unit;
    midiio* io = nullptr;

    void select(QComboBox* box, const std::string& text) {
        const int i = box->findText(QString::fromStdString(text));
        QVERIFY2(i >= 0, text.c_str());
        box->setCurrentIndex(i);
    }

    // What the unit has received since the last clear, once pred holds (the Qt event loop
    // runs meanwhile, so the program decodes and answers).
    bool waitunit(const std::function<bool(const std::vector<bytes>&)>& pred, int ms = 4000) {
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < ms) {
            if (pred(unit->received())) return true;
            QTest::qWait(10);
        }
        return pred(unit->received());
    }
    static bool has(const std::vector<bytes>& got, const bytes& m) {
        return std::find(got.begin(), got.end(), m) != got.end();
    }
    static std::vector<bytes> only(const std::vector<bytes>& got, uint8_t first, uint8_t second) {
        std::vector<bytes> out;
        for (const bytes& m : got)
            if (m.size() >= 2 && m[0] == first && (second == 0 || m[1] == second)) out.push_back(m);
        return out;
    }

private slots:
    void initTestCase() {
        host = std::make_unique<trackarmhost>();
        unit = std::make_unique<simunit::unit>();
        io = &midiio::instance();
        select(io->MidiOut(), unit->destrowtext());
        QTest::mouseClick(io->moutopen(), Qt::LeftButton);
        select(io->midiin(), unit->sourcerowtext());
        QTest::mouseClick(io->minopen(), Qt::LeftButton);
        QVERIFY(io->minopen()->lit && io->moutopen()->lit);
        QTest::qWait(150);  // a new connection carries data after a moment
    }

    void cleanupTestCase() {
        if (trackarmf* w = trackarmf::existing()) w->close();
        if (midiio::existing()) midiio::existing()->close();
        QTest::qWait(50);
        unit.reset();
        host.reset();
    }

    void init() {
        if (trackarmf* w = trackarmf::existing()) w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        unit->clear();
    }

    // The first MMC message creates the window hidden; the device panel answers writes,
    // reads and record strobes.
    void deviceSideAnswersTheUnit() {
        QVERIFY(!trackarmf::existing());
        unit->send(testbytes::parse("F0 7F 7F 06 40 07 4F 05 20 00 00 00 00 F7"));
        const bytes ready = testbytes::parse("F0 7F 7F 07 4F 05 20 00 00 00 00 F7");
        QVERIFY(waitunit([&](const auto& got) { return has(got, ready); }));
        trackarmf* w = trackarmf::existing();
        QVERIFY(w);
        QVERIFY(!w->isVisible());
        QVERIFY(w->recpanel2()->qvk(0)->lit);

        unit->clear();
        unit->send(testbytes::parse("F0 7F 7F 06 42 01 4F F7"));
        QVERIFY(waitunit([&](const auto& got) { return has(got, ready); }));

        unit->clear();
        unit->sendmmc(0x06);  // RECORD STROBE
        const bytes status = testbytes::parse("F0 7F 7F 07 4E 05 20 00 00 00 00 F7");
        QVERIFY(waitunit([&](const auto& got) { return has(got, status); }));
        QVERIFY(w->recpanel2()->editonf);
        QCOMPARE(trackarmf::existing(), w);
    }

    // The controller panel sends track-arm writes and record strobe, and follows the
    // responses that the unit sends back.
    void controllerSideFollowsResponses() {
        trackarmf& w = trackarmf::instance();
        QTest::mouseClick(w.recpanel1()->qvk(8), Qt::LeftButton);
        QTest::mouseClick(w.recpanel1()->editon(), Qt::LeftButton);
        const bytes write = testbytes::parse("F0 7F 7F 06 40 07 4F 05 00 40 00 00 00 F7");
        const bytes strobe = testbytes::parse("F0 7F 7F 06 06 F7");
        QVERIFY(waitunit([&](const auto& got) { return has(got, write) && has(got, strobe); }));

        unit->send(testbytes::parse("F0 7F 7F 07 4E 05 00 00 00 00 01 F7"));  // track 24, Edit On
        QTRY_VERIFY(w.recpanel1()->qvk(23)->lit);
        QVERIFY(!w.recpanel1()->qvk(8)->lit);
        QVERIFY(w.recpanel1()->editon()->lit && !w.recpanel1()->Editoff()->lit);
        unit->send(testbytes::parse("F0 7F 7F 07 4F 05 00 00 00 00 00 F7"));
        QTRY_VERIFY(!w.recpanel1()->qvk(23)->lit);
        QVERIFY(w.recpanel1()->Editoff()->lit);
    }

    // MMC play from the unit makes the hidden window's transport send a full frame per tick;
    // a locate moves it on; with "MTC" ticked play sends quarter frames; stop finishes the
    // cycle, then the unit hears nothing more.
    void transportSendsTimecode() {
        unit->sendmmc(0x02);
        QVERIFY(waitunit([](const auto& got) { return only(got, 0xF0, 0x7F).size() >= 3; }));
        trackarmf* w = trackarmf::existing();
        QVERIFY(w && !w->isVisible());
        std::vector<bytes> frames = only(unit->received(), 0xF0, 0x7F);
        QCOMPARE(frames.at(0), fullframe(0, 0, 0, 1));
        QCOMPARE(frames.at(1), fullframe(0, 0, 0, 2));
        QCOMPARE(frames.at(2), fullframe(0, 0, 0, 3));

        unit->send(testbytes::parse("F0 7F 7F 06 44 06 01 21 02 03 04 00 F7"));
        QVERIFY(waitunit([](const auto& got) { return has(got, fullframe(1, 2, 3, 6)); }));

        w->mtcf()->setChecked(true);
        unit->clear();
        QVERIFY(waitunit([](const auto& got) { return only(got, 0xF1, 0).size() >= 10; }));
        unit->sendmmc(0x01);
        QTRY_COMPARE(w->rpoz()->speed, 0);
        QTRY_COMPARE_WITH_TIMEOUT(w->rpoz()->mtcphase, 0, 2000);
        QTest::qWait(300);
        const size_t before = unit->received().size();
        QTest::qWait(400);
        QCOMPARE(unit->received().size(), before);

        // Whole cycles arrived, pieces 0 to 7 in turn, the last one carrying 25 fps.
        const std::vector<bytes> quarters = only(unit->received(), 0xF1, 0);
        QCOMPARE(quarters.size() % 8, size_t(0));
        for (size_t i = 0; i < quarters.size(); ++i) QCOMPARE(int(quarters[i][1] >> 4), int(i % 8));
        QCOMPARE(quarters.back()[1] & 0x0F, 0x04);
        w->mtcf()->setChecked(false);
    }

    // A closed window is created anew, hidden and from 00:00:00:00, by the next MMC message.
    void closedWindowCreatedAnewByMmc() {
        trackarmf::instance().rpoz()->setpoz(QStringLiteral("00:10:00:00"));
        trackarmf::existing()->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!trackarmf::existing());
        unit->clear();
        unit->sendmmc(0x02);
        QVERIFY(waitunit([](const auto& got) { return only(got, 0xF0, 0x7F).size() >= 2; }));
        QCOMPARE(only(unit->received(), 0xF0, 0x7F).at(0), fullframe(0, 0, 0, 1));
        QVERIFY(trackarmf::existing() && !trackarmf::existing()->isVisible());
        unit->sendmmc(0x01);
        QTRY_COMPARE(trackarmf::existing()->rpoz()->speed, 0);
    }
};

WIDGET_TEST_MAIN(IntegrationTrackarm)
#include "integration_trackarm.moc"
