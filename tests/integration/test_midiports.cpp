// The MIDI ports window over real MIDI with the simulated unit: opening, the send path, the
// decoded replies, a firmware download, MTC, the monitor and the test sender.
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>
#include <optional>
#include <random>

#include "arrival.h"
#include "config.h"
#include "dialogs.h"
#include "midiio.h"
#include "midiio_win.h"
#include "midiservice.h"
#include "midisr.h"
#include "midithread.h"
#include "monitorlist.h"
#include "paintcount.h"
#include "qtestmain.h"
#include "qvkey.h"
#include "simunit.h"
#include "testhost.h"
#include "torvomenu.h"

namespace {
// Searches the list for a row that begins with the prefix, wherever it stands, since other traffic
// may have logged rows above it. rfind with position 0 can match only at the start of a row, so
// text further in does not count. An empty list gives false.
bool anyrowstarts(monitorlist* l, const std::string& prefix) {
    for (int i = 0; i < l->rowcount(); ++i)
        if (l->row(i).rfind(prefix, 0) == 0) return true;
    return false;
}
}  // namespace

// One window, one host and one simulated unit serve all tests. Qt Test runs the slots in the order
// they are declared, and open ports carry over from one test to the next, so a test that depends
// on them begins with openboth or closeboth. The order matters in places: the layout test needs an
// untouched window, refusedpacketwaits reads the image written by firmwaredownload, and
// noclientendstheprogram leaves w null, so it has to stay last.
class tst_midiports : public QObject {
    Q_OBJECT
    QTemporaryDir folder;
    std::unique_ptr<testhost> host;
    std::unique_ptr<simunit::unit> unit;
    // Not owned: the window comes from midiio::instance() and goes away by itself some time after
    // close(), so this pointer must not be used after that.
    midiio* w = nullptr;

    // A failed check in a helper returns from the helper only. The test is marked as failed, but
    // the caller goes on with whatever entry was selected before.
    void select(QComboBox* box, const std::string& text) {
        const int i = box->findText(QString::fromStdString(text));
        QVERIFY2(i >= 0, text.c_str());
        box->setCurrentIndex(i);
    }
    void press(qvkey* k) { QTest::mouseClick(k, Qt::LeftButton); }
    // The port keys toggle, so a key is pressed only while it is unlit; pressing a lit one would
    // close that direction. This makes the call harmless when one or both directions are already
    // open.
    void openboth() {
        if (!w->moutopen()->lit) {
            select(w->MidiOut(), unit->destrowtext());
            press(w->moutopen());
        }
        if (!w->minopen()->lit) {
            select(w->midiin(), unit->sourcerowtext());
            press(w->minopen());
        }
        QVERIFY(w->minopen()->lit && w->moutopen()->lit);
        QTest::qWait(150);  // a new connection carries data after a moment
    }
    void closeboth() {
        if (w->minopen()->lit) press(w->minopen());
        if (w->moutopen()->lit) press(w->moutopen());
    }

private slots:
    // The application folder is set before the host and the window exist, so that what they store
    // lands in the temporary folder. The unit is created before the window, because the window's
    // first port lists must already contain the unit's ports.
    void initTestCase() {
        QVERIFY(folder.isValid());
        config::setappfolder(folder.path().toStdString());
        host = std::make_unique<testhost>();
        unit = std::make_unique<simunit::unit>();
        setmenubar(&torvoMenu::instance());  // as the start-up hands it down
        w = &midiio::instance();
    }

    // existing() is asked instead of using w, which is null once the last test has closed the
    // window. The short wait runs the event loop, in which a closed window disappears, while the
    // unit is still there.
    void cleanupTestCase() {
        if (midiio::existing()) midiio::existing()->close();
        QTest::qWait(50);
        unit.reset();
    }

    // Runs before each test and each data row. It resets the window's lists and counters and the
    // unit's options and record, but leaves the port connections as they are.
    void init() {
        if (!w->isVisible()) w->setvisible(true);  // as shown, also after a test failed while hidden
        // A tick left by an earlier test would have output decoded in the program and not sent to
        // the unit.
        w->miditest()->setChecked(false);
        w->kclear_Action();
        unit->setoptions({});
        unit->clear();
    }

    // Checks the state before any key has been pressed. fvisible is still false although the
    // window shows, because init() calls setvisible only for a hidden window.
    void startsasthelayoutsays() {
        QVERIFY(w->isVisible());
        QVERIFY(!w->fvisible);
        QCOMPARE(w->windowTitle(), QString("Select Midi Input and Output Ports"));
        QCOMPARE(w->minopen()->caption, QString("open"));
        QCOMPARE(w->moutopen()->caption, QString("open"));
        QVERIFY(!w->minopen()->lit && !w->moutopen()->lit);
        QVERIFY(w->mtccapture()->isChecked());
        QVERIFY(!w->miditest()->isChecked());
        QCOMPARE(w->allmtc()->currentText(), QString("All MTC"));
        QCOMPARE(w->mtcstr(23)->text(), QString("00"));
        QCOMPARE(w->errpnt()->text(), QString("0"));
        // The preset is an MTC full frame. Its hour byte 60 holds the frame rate in bits 5 and 6
        // (value 3, 30 fps) and the hour 0 below them.
        QCOMPARE(w->midistring()->text(), QString("f0 7f 7f 01 01 60 00 00 00 f7"));
        QCOMPARE(w->midiin()->currentIndex(), 0);
        QCOMPARE(w->MidiOut()->currentIndex(), 0);
        QVERIFY(w->midiin()->findText(QString::fromStdString(unit->sourcerowtext())) >= 0);
        QVERIFY(w->MidiOut()->findText(QString::fromStdString(unit->destrowtext())) >= 0);
        QCOMPARE(w->eListin()->width(), 565);
    }

    // fvisible and the real visibility can differ. The hide button hides the window but leaves
    // fvisible true, and togvisible inverts fvisible, not what is on the screen. After a hide the
    // first toggle therefore only brings the flag in line, and the second shows the window.
    void visibilityfollowsfvisible() {
        w->setvisible(true);
        QVERIFY(w->isVisible() && w->fvisible);
        w->khide()->click();
        QVERIFY(!w->isVisible() && w->fvisible);
        w->togvisible();  // setvisible(false): nothing visible changes
        QVERIFY(!w->isVisible() && !w->fvisible);
        w->togvisible();
        QVERIFY(w->isVisible() && w->fvisible);
    }

    // Both lists are kept 12 pixels narrower than the window, so a width of 500 gives 488, while
    // the error list keeps its place and size. The old size is restored at the end for the tests
    // that follow.
    void resizewidensbothlists() {
        const QSize before = w->size();
        w->resize(before.width(), before.height() + 30);  // a new height alone counts too
        QTRY_COMPARE(w->eListin()->width(), before.width() - 12);
        QCOMPARE(w->eListout()->width(), before.width() - 12);
        w->resize(500, before.height());
        QTRY_COMPARE(w->eListin()->width(), 488);
        QCOMPARE(w->eListout()->width(), 488);
        QCOMPARE(w->eListin()->x(), 9);
        QCOMPARE(w->errlist()->geometry(), QRect(394, 296, 180, 141));
        w->resize(before);
    }

    // Walks both keys through open, close and reopen. New log rows go in at the top, so row(0) is
    // the latest one.
    void keysopencloseandreport() {
        host->midiok.clear();
        select(w->MidiOut(), unit->destrowtext());
        press(w->moutopen());
        QVERIFY(w->moutopen()->lit);
        QVERIFY(!w->MidiOut()->isEnabled());
        QCOMPARE(w->eListout()->row(0), std::string("outport.connectSource 0"));
        select(w->midiin(), unit->sourcerowtext());
        press(w->minopen());
        QVERIFY(w->minopen()->lit);
        QCOMPARE(w->eListin()->row(0), std::string("inport.connectSource 0"));
        // Each opening reports whether both directions are open now: false after the output alone,
        // true once the input joins it.
        QCOMPARE(host->midiok, (std::vector<bool>{false, true}));
        // Other programs see the open input as port "inport" of the client "CoreMIDI" (on JACK,
        // where each direction is a client of its own, the second of that name is "CoreMIDI-01").
        RtMidiOut lister(*midikit::chooseapi(), "lister");
        // The lister is an output, so it sees the ports that other programs can send to, and the
        // window's input is among them.
        bool listed = false;
        for (unsigned i = 0; i < lister.getPortCount(); ++i) {
            std::string model, name;
            midikit::splitportname(lister.getPortName(i), model, name);
            listed |= (model == "CoreMIDI" || model == "CoreMIDI-01") && name == "inport";
        }
        QVERIFY(listed);

        // Closed input: nothing more reaches the parser; reopened, it does.
        press(w->minopen());
        QVERIFY(w->midiin()->isEnabled());
        QCOMPARE(host->midiok.back(), false);
        const int rows = w->eListout()->rowcount();
        press(w->moutopen());
        QCOMPARE(w->eListout()->rowcount(), rows);  // closing logs nothing
        // A known position is set first, so that a full frame decoded by mistake would show. That
        // nothing arrives can only be checked after a fixed wait, hence the 300 ms below.
        host->mpoz = "00:00:00:00";
        unit->sendfullframe(5, 6, 7, 8);
        QTest::qWait(300);
        QCOMPARE(host->mpoz, std::string("00:00:00:00"));
        openboth();
        unit->sendfullframe(5, 6, 7, 8);
        QTRY_COMPARE(host->mpoz, std::string("05:06:07:08"));
    }

    // The emptied output list stands for a system without destinations: the key must ask for a
    // device and stay unlit. The refresh afterwards fills the list again for the later tests.
    void nodestinationasksforone() {
        closeboth();
        w->MidiOut()->clear();
        // The watcher has to exist before the press. A modal box runs its own event loop inside
        // the call that opens it, so code placed after the press could not close it.
        nextmessage box;
        press(w->moutopen());
        QTRY_VERIFY(box.seen());
        QCOMPARE(box.text, QString("Please select an output device."));
        QVERIFY(!w->moutopen()->lit);
        w->krefresk_Action();
        QVERIFY(host->frqrev);
        QVERIFY(w->MidiOut()->count() > 0);
    }

    // A refresh rebuilds the lists and ports while both directions are open. The boxes go back to
    // entry 0, so the selected entry no longer tells which port is open; maccurrentdest() does.
    void refreshkeepsopendirections() {
        openboth();
        // A copy of the name, because the refresh may replace the object it is read from.
        const std::string dest = w->maccurrentdest()->portname;
        w->krefresk()->click();
        QVERIFY(w->minopen()->lit && w->moutopen()->lit);
        QVERIFY(!w->midiin()->isEnabled() && !w->MidiOut()->isEnabled());
        QCOMPARE(w->midiin()->currentIndex(), 0);
        QCOMPARE(w->MidiOut()->currentIndex(), 0);
        QVERIFY(w->maccurrentdest() && w->maccurrentdest()->portname == dest);
        // The program's own ports, both in existence now that both directions are open, are
        // not offered in the lists made afresh.
        for (QComboBox* list : {w->midiin(), w->MidiOut()}) {
            for (int i = 0; i < list->count(); ++i) {
                std::string model, name;
                midikit::splitportname(list->itemText(i).toStdString(), model, name);
                // Fails only for an entry with both a model beginning with CoreMIDI and one of the
                // two port names. The prefix test also covers the numbered client name
                // CoreMIDI-01.
                QVERIFY2(model.rfind("CoreMIDI", 0) != 0 || (name != "inport" && name != "outport"),
                         qPrintable(list->itemText(i)));
            }
        }
        // Both directions go on carrying traffic through the new ports.
        QTest::qWait(150);
        // A round trip checks both directions at once: the request must reach the unit through the
        // new output, and the answer must come back through the new input. gpin is zeroed so that
        // an older value cannot pass for the answer.
        unit->setgpio(0x5A);
        host->gpin = 0;
        midisr::cmd7e(0x14);
        QTRY_COMPARE(unit->count(0x14), 1);
        QTRY_COMPARE(host->gpin, uint8_t(0x5A));
    }

    // With the output closed, outlong still logs the message and reports false, but opens no box
    // and sends nothing.
    void closedoutputdropssilently() {
        closeboth();
        host->midiok.clear();
        MemoryBlock m{0xF0, 0x7E, 0x7F, 0x11, 0x00, 0xF7};
        nextmessage none(200);
        w->outlong(m);
        QVERIFY(!none.seen());
        QCOMPARE(w->eListout()->row(0), std::string("Output: Long Data F0 7E 7F 11 00 F7 "));
        QCOMPARE(host->midiok, std::vector<bool>{false});
        // Waits until this watcher has stopped looking; otherwise it could catch the box that the
        // empty message opens next.
        QTRY_VERIFY(!none.looking());
        // A short message that makes no packet list: "packs bad", and nothing goes out.
        MemoryBlock empty;
        nextmessage box;
        w->outshort(empty);
        QVERIFY(box.seen());
        QCOMPARE(box.text, QString("packs bad"));
        QTest::qWait(300);
        QVERIFY(unit->received().empty());
    }

    void revisionreply_data() {
        QTest::addColumn<int>("generation");
        QTest::addColumn<bool>("withmain");
        QTest::newRow("generation 0") << 0 << true;
        QTest::newRow("generation 2") << 2 << true;
        QTest::newRow("core only") << 0 << false;
    }
    // The unit answers with a core revision and, if asked to, a main revision that carries the
    // generation. Generation 2 gives "Main 02.07 Build 08.09" and one call counted in setrev2.
    // With the core alone, frqrev stays true, because only the main revision ends the request.
    void revisionreply() {
        QFETCH(int, generation);
        QFETCH(bool, withmain);
        simunit::options o;
        o.generation = generation;
        o.mainrevision = withmain;
        unit->setoptions(o);
        openboth();
        host->frqrev = true;
        host->corerev.clear();
        host->setrev0 = host->setrev2 = 0;
        midisr::cmd7e(0x11);
        QCOMPARE(w->eListout()->row(0), std::string("Output: Long Data F0 7E 7F 11 00 F7 "));
        QTRY_COMPARE(host->corerev, std::string("Core 03.04 Build 05.06 HW 01.02"));
        QCOMPARE(host->mainrev, withmain ? "Main 0" + std::to_string(generation) + ".07 Build 08.09" : "");
        QCOMPARE(host->frqrev, !withmain);
        QCOMPARE(host->setrev0, withmain && generation == 0 ? 1 : 0);
        QCOMPARE(host->setrev2, withmain && generation == 2 ? 1 : 0);
        QVERIFY(anyrowstarts(w->eListin(), "parsesysx: F0 7E 7F 21 "));
    }

    // First reads all configuration blocks and compares them byte by byte with the unit's own,
    // then changes a single value. The comparison waits for the seventh reported update, so that
    // no block is compared before its reply is in.
    void configurationreadandwrite() {
        openboth();
        host->updconfs = 0;
        host->rqallconfig();
        QTRY_COMPARE(host->updconfs, 7);
        const auto u = unit->block(0x15), i = unit->block(0x16), m = unit->block(0x1C);
        for (int k = 0; k < 16; ++k) QCOMPARE(host->uconfig.get(k), u[k]);
        for (int k = 0; k < 24; ++k) QCOMPARE(host->iconfigblock.get(k), i[k]);
        for (int k = 0; k < 16; ++k) QCOMPARE(host->mconfigblock.get(k), m[k]);

        midisr::update = false;
        // The second and third arguments arrive at the unit as offset 3 and value 2, in exactly
        // one write that is followed by one follow-up.
        midisr::setconfig(5, 3, 2);
        QTRY_COMPARE(unit->followups(), 1);
        QCOMPARE(unit->writes().size(), size_t(1));
        QCOMPARE(unit->writes()[0].offset, uint8_t(3));
        QCOMPARE(unit->writes()[0].value, uint8_t(2));
    }

    // The start of a download, paced by the unit's acknowledgements, with the window hidden (the
    // whole download runs in the program's test).
    void firmwaredownload() {
        openboth();
        std::vector<char> image(30720);
        // A fixed seed gives the same image in every run, so a failure can be repeated.
        std::mt19937 rng(7);
        for (auto& b : image) b = static_cast<char>(rng());
        const QString path = folder.filePath("image.bin");
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(image.data(), static_cast<qint64>(image.size()));
        f.close();
        host->dialogresult = path.toStdString();
        w->setvisible(false);  // sending works as usual while hidden, with no output lines
        const int rows = w->eListout()->rowcount();
        midisr::initdownfware();
        QVERIFY(midisr::downfw);
        midisr::binsend();
        QVERIFY(arrivedsteadily([&] { return unit->firmwarepackets() >= 100; },
                                [&] { return unit->firmwarepackets(); }));
        // Clearing the flag keeps further acknowledgements from drawing out new packets. One
        // packet may still be on its way, so the byte count is awaited below and not compared at
        // once.
        midisr::downfw = false;
        midisr::stream.reset();
        QTRY_COMPARE(int(unit->firmware().size()), midisr::sentlen);  // the last packet arrives
        const auto got = unit->firmware();
        QCOMPARE(int(got.size()), 28 * unit->firmwarepackets());
        // Compares as many bytes as have arrived with the beginning of the image, as the download
        // was cut short.
        QVERIFY(std::equal(got.begin(), got.end(), reinterpret_cast<const uint8_t*>(image.data())));
        QCOMPARE(host->downcount, std::to_string(midisr::sentlen));
        QCOMPARE(w->eListout()->rowcount(), rows);
        w->setvisible(true);
    }

    // A refused packet must hold the download: exactly one packet goes out and, 300 ms later,
    // still no second one, while downfw stays true. Flag and stream are then reset by hand, or the
    // next tests would run with a download in progress.
    void refusedpacketwaits() {
        openboth();
        simunit::options o;
        o.firmware = simunit::ackmode::refuse;
        unit->setoptions(o);
        const QString path = folder.filePath("image.bin");  // from the download above
        host->dialogresult = path.toStdString();
        midisr::initdownfware();
        midisr::binsend();
        QTRY_COMPARE(unit->firmwarepackets(), 1);
        QTest::qWait(300);
        QCOMPARE(unit->firmwarepackets(), 1);
        QVERIFY(midisr::downfw);
        midisr::downfw = false;
        midisr::stream.reset();
    }

    // A cycle of eight quarter frames spans two frames, so 25 cycles cover 50 frames, or two
    // seconds at 25 fps.
    void mtcstream() {
        openboth();
        unit->sendmtc(1, 0, 0, 2, 50);
        // 25 complete cycles, each shown with its position at 25 fps.
        auto cycles = [this] {
            int n = 0;
            for (int i = 0; i < w->eListin()->rowcount(); ++i)
                n += w->eListin()->row(i).rfind("MTCpoz: P 01:00:0", 0) == 0;
            return n;
        };
        QTRY_COMPARE(cycles(), 25);
        // Comparing the positions as text works because every field has two digits with leading
        // zeros.
        QVERIFY(host->mpoz.rfind("01:00:0", 0) == 0 && host->mpoz > "01:00:01:20");
        // Only the first piece (0 where 1 is expected) and the first cycle may count.
        QCOMPARE(w->pointerror, 1);
        QCOMPARE(w->errlist()->row(0).substr(0, 6), std::string("1 0:1 "));
        QVERIFY(w->frmerror <= 1);
        QVERIFY(w->secerror <= 1);
    }

    // Byte 06 marks a MIDI Machine Control command, and 02 is play. The host must receive the
    // whole message with its F0 and F7, not just the command byte.
    void mmcgoestotrackarm() {
        openboth();
        host->mmc.clear();
        unit->sendmmc(0x02);
        QTRY_COMPARE(host->mmc.size(), size_t(1));
        QCOMPARE(host->mmc[0], (std::vector<uint8_t>{0xF0, 0x7F, 0x7F, 0x06, 0x02, 0xF7}));
        QTRY_VERIFY(anyrowstarts(w->eListin(), "parsesysx: F0 7F 7F 06 02 F7  Midi Command"));
    }

    // With the test box ticked, output is fed to the program's own decoder. This happens inside
    // the call, so the position can be checked at once without waiting.
    void loopbackdecodesinsteadofsending() {
        closeboth();
        host->midiok.clear();
        w->miditest()->setChecked(true);
        // The hour byte 21 holds rate 1 (25 fps) in bits 5 and 6 and hour 1 below them, which is
        // why the position reads 01:02:03:04.
        MemoryBlock m{0xF0, 0x7F, 0x7F, 0x01, 0x01, 0x21, 0x02, 0x03, 0x04, 0xF7};
        w->outlong(m);
        QCOMPARE(host->mpoz, std::string("01:02:03:04"));
        // Reports false because the output is closed, although the message was decoded.
        QCOMPARE(host->midiok, std::vector<bool>{false});
        MemoryBlock qf{0xF1, 0x10};
        w->outshort(qf);
        QCOMPARE(w->eListout()->row(0), std::string("Output: Short Data F1 10 "));
        QCOMPARE(host->midiok.size(), size_t(1));  // outshort reports nothing
        // Even with both ports open, a ticked test box keeps the message from the unit.
        openboth();
        w->outlong(m);
        QTest::qWait(200);
        QVERIFY(unit->received().empty());
    }

    // A blank ends a token, and an empty token counts as 00: " f0" gives 00 F0, and two blanks in
    // a row give a 00 between their neighbours. A blank at the very end adds nothing. The long row
    // has 33,005 characters, just past the default limit of a line edit.
    void testsender_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("logged");
        QTest::newRow("initial") << "f0 7f 7f 01 01 60 00 00 00 f7" << "F0 7F 7F 01 01 60 00 00 00 F7 ";
        QTest::newRow("leading blank") << " f0" << "00 F0 ";
        QTest::newRow("two blanks") << "f0  f7" << "F0 00 F7 ";
        QTest::newRow("trailing blank") << "f0 f7 " << "F0 F7 ";
        QTest::newRow("upper case, one digit") << "F0 7 F7" << "F0 07 F7 ";
        // Longer than a line edit takes by default (32,767 characters): still sent whole.
        QTest::newRow("long sysex") << "f0 " + QString("01 ").repeated(11000) + "f7"
                                    << "F0 " + QString("01 ").repeated(11000) + "F7 ";
    }
    void testsender() {
        QFETCH(QString, text);
        QFETCH(QString, logged);
        w->miditest()->setChecked(true);  // decoded, not sent: only the bytes matter here
        w->midistring()->setText(text);
        w->sendmidi()->click();
        QCOMPARE(QString::fromStdString(w->eListout()->row(0)), "Output: Long Data " + logged);
    }

    // The same path with the test box off: the message reaches the unit. An empty field sends
    // nothing and logs nothing.
    void testsendergoesout() {
        openboth();
        w->midistring()->setText("f0 7e 7f 14 00 f7");
        w->sendmidi()->click();
        QTRY_COMPARE(unit->count(0x14), 1);
        w->midistring()->clear();
        const int rows = w->eListout()->rowcount();
        w->sendmidi()->click();
        QCOMPARE(w->eListout()->rowcount(), rows);
    }

    // RtMidi's JACK output drops a message of 16,380 bytes or more at once: refused with the
    // box, and nothing of it goes out. ALSA carries it, in pieces that the unit joins.
    void sendthatcannotfitshowsthebox_data() {
        QTest::addColumn<int>("length");
        QTest::newRow("16379 bytes") << 16379;
        QTest::newRow("16380 bytes") << 16380;
        QTest::newRow("20000 bytes") << 20000;
    }
    // Sends one message of the given length, then a short one, and checks from what arrived that
    // the long one came either whole or not at all.
    void sendthatcannotfitshowsthebox() {
        QFETCH(int, length);
        const bool fits = length <= 16379 || midikit::chooseapi() == RtMidi::LINUX_ALSA;
        openboth();
        simunit::bytes message(static_cast<size_t>(length), 0x01);
        message.front() = 0xF0;
        message.back() = 0xF7;
        // The two end bytes are written separately, so length - 2 bytes of 01 go between them.
        w->midistring()->setText("f0 " + QString("01 ").repeated(length - 2) + "f7");
        // Where no box is expected, 300 ms of looking are enough; where one must come, it gets up
        // to four seconds.
        nextmessage box(fits ? 300 : 4000);
        w->sendmidi()->click();
        QTRY_VERIFY(!box.looking());
        QCOMPARE(box.seen(), !fits);
        if (!fits)
            QCOMPARE(box.text, QString("0: Output unknown: message too long for the MIDI service (%1 bytes)").arg(length));
        QVERIFY(w->eListout()->row(0).rfind("Output: Long Data F0 01 01 ", 0) == 0);
        // Messages arrive in the order they were sent. Once this one is in, any piece of the long
        // message would have arrived before it, so the count below is final.
        const simunit::bytes after = {0xF0, 0x7E, 0x7F, 0x14, 0x00, 0xF7};
        MemoryBlock next(after.data(), int(after.size()));
        w->outlong(next);
        QVERIFY(unit->waitfor([&] { return unit->count(0x14) == 1; }, 20000));
        const auto got = unit->received();
        QCOMPARE(got.size(), size_t(fits ? 2 : 1));
        if (fits) QVERIFY2(got[0] == message, qPrintable(QString("%1 bytes arrived").arg(got[0].size())));
        QVERIFY(got.back() == after);
    }

    // Every message handed over in one handler arrives, in order, however many there are.
    void floodinonehandlerarrivesinorder_data() {
        QTest::addColumn<bool>("longmessages");
        QTest::newRow("outlong, system exclusive") << true;
        QTest::newRow("outshort, control change") << false;
    }
    // Sends 10,000 messages from one loop and compares the unit's whole record with the list of
    // what was sent, so that a lost, doubled or swapped message shows.
    void floodinonehandlerarrivesinorder() {
        QFETCH(bool, longmessages);
        openboth();
        w->setvisible(false);  // no 10,000 monitor lines
        int boxes = 0;  // a send that fails shows a box: closed at once, and counted
        QTimer closer;
        // A box opened by a failed send would block the loop below until it is closed. Its own
        // event loop lets this timer fire, so the box is closed and the test goes on to fail with
        // a count.
        connect(&closer, &QTimer::timeout, [&] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                ++boxes;
                box->accept();
            }
        });
        closer.start(20);
        constexpr int count = 10000;
        std::vector<simunit::bytes> sent;
        for (int i = 0; i < count; ++i) {
            // The index is split into two 7-bit data bytes, so each message is unique: 200 gives 1
            // and 72, and the last index, 9999, gives 78 and 15. As control changes, the first
            // byte thus stays below 120, where the channel mode messages begin.
            const auto hi = static_cast<uint8_t>(i >> 7), lo = static_cast<uint8_t>(i & 0x7F);
            sent.push_back(longmessages ? simunit::bytes{0xF0, 0x7D, hi, lo, 0xF7} : simunit::bytes{0xB0, hi, lo});
            MemoryBlock m(sent.back().data(), int(sent.back().size()));
            longmessages ? w->outlong(m) : w->outshort(m);
        }
        closer.stop();
        QCOMPARE(boxes, 0);
        w->setvisible(true);
        const bool all = unit->waitfor([&] { return unit->received().size() >= sent.size(); }, 60000);
        QVERIFY2(all, qPrintable(QString("%1 arrived").arg(unit->received().size())));
        QVERIFY(unit->received() == sent);
    }

    // A locate past 95 hours carries a byte of 0x80 or more inside a system-exclusive message,
    // which ALSA's byte encoder refuses: it still goes out byte for byte, and nothing stray of it
    // goes out with the next message.
    void locatewithhighbytesgoesoutwhole() {
        openboth();
        // The hour byte is the hour plus 0x20. Hour 99 gives 131, or 83 in hex, which is no valid
        // data byte; hour 1 gives 21. Up to hour 95 the sum stays at 7F or below.
        const std::vector<simunit::bytes> expected = {
            {0xF0, 0x7F, 0x7F, 0x06, 0x44, 0x06, 0x01, 0x83, 0x63, 0x63, 0x63, 0x00, 0xF7},
            {0xF0, 0x7F, 0x7F, 0x06, 0x44, 0x06, 0x01, 0x21, 0x02, 0x03, 0x04, 0x00, 0xF7}};
        nextmessage none(300);
        midisr::midilocate("99:99:99:99");
        midisr::midilocate("01:02:03:04");
        // Waits for the second message, then compares the whole record, so that leftover bytes of
        // the first one would show as an extra or altered message.
        QVERIFY(unit->waitfor([&] {
            const auto got = unit->received();
            return !got.empty() && got.back() == expected[1];
        }));
        QVERIFY(unit->received() == expected);
        QTRY_VERIFY(!none.looking());
        QVERIFY(!none.seen());
    }

    // Three kinds of bad token: no hex digits, a value above FF, and a 0x prefix. The box must
    // quote the token, and the unchanged row count shows that the whole line is dropped, including
    // the good f0 before it.
    void testsenderrefusesbadtoken() {
        for (const char* text : {"f0 zz f7", "f0 100 f7", "f0 0x7f"}) {
            w->midistring()->setText(text);
            const int rows = w->eListout()->rowcount();
            nextmessage box;
            w->sendmidi()->click();
            QTRY_VERIFY(box.seen());
            const QString token = QString(text).split(' ')[1];
            QVERIFY2(box.text.contains('"' + token + '"'), qPrintable(box.text));
            QCOMPARE(w->eListout()->rowcount(), rows);
        }
    }

    // A pointer error row holds the running count, the two values in hex and the current position,
    // newest first. The pair 10, 11 is the third error and so reads "3 A:B" in row 0, while the
    // first one has moved down to row 2.
    void errorcounters() {
        host->mpoz = "01:02:03:04";
        w->pointerr(5, 2);
        w->pointerr(3, 4);
        w->pointerr(10, 11);
        QCOMPARE(w->errlist()->row(2), std::string("1 5:2 - 01:02:03:04"));
        QCOMPARE(w->errlist()->row(0), std::string("3 A:B - 01:02:03:04"));
        // The labels are awaited because they follow the counters with a delay, while the rows are
        // there at once.
        QTRY_COMPARE(w->errpnt()->text(), QString("3"));
        w->Secerr();
        w->Frmerr();
        w->Frmerr();
        QTRY_COMPARE(w->errsec()->text(), QString("1"));
        QTRY_COMPARE(w->errfrm()->text(), QString("2"));
        w->mtcstr_settext(4, "3A");
        w->kclear()->click();
        QCOMPARE(w->errlist()->rowcount(), 0);
        QTRY_COMPARE(w->errfrm()->text(), QString("0"));
        QTRY_COMPARE(w->mtcstr(4)->text(), QString("00"));
        // The count starts again at 1, so clearing resets the counter itself and not just its
        // label.
        w->pointerr(1, 2);
        QCOMPARE(w->errlist()->row(0).substr(0, 2), std::string("1 "));
    }

    void mtcdisplayticks() {
        w->mtccapture()->setChecked(false);
        // isHidden() tells whether the widget itself was hidden, whatever the state of its
        // parents.
        QVERIFY(!w->mtcbox_visible() && w->allmtc()->isHidden());
        w->mtccapture()->setChecked(true);
        QVERIFY(w->mtcbox_visible() && !w->allmtc()->isHidden());
    }

    // An MTC label fills its own ground in the colour the box shows around it: on the screen it
    // looks as before, and a new text repaints the label alone, not the box behind it.
    void mtclabelsareopaque() {
        w->setvisible(true);
        // Activation repaints the whole window: let it pass first.
        QVERIFY(QTest::qWaitForWindowActive(w));
        QGroupBox* box = w->mtcbox();
        QLabel* l = w->mtcstr(5);
        QVERIFY(box->isVisible());
        const QRect r = l->geometry();
        // Takes the box's colour one pixel to the left of the label, to compare it with the
        // label's own right edge at half height.
        const QColor around = box->grab().toImage().pixelColor(r.left() - 1, r.center().y());
        QCOMPARE(l->grab().toImage().pixelColor(r.width() - 1, r.height() / 2), around);
        paintcount boxpaints(box), labelpaints(l);
        l->setText("3A");  // whatever else waits to be painted goes with this
        QTRY_VERIFY(labelpaints.n > 0);
        // The first text change absorbs any painting still pending. Counting starts afresh here,
        // so that only what the second change causes is measured.
        boxpaints.n = labelpaints.n = 0;
        l->setText("3B");
        QTRY_VERIFY(labelpaints.n > 0);
        QCOMPARE(boxpaints.n, 0);
        l->setText("00");
    }

    // Rows are written as they stand in the lists, so B, added last, comes before A. The big row
    // has over three million characters and must arrive uncut.
    void savetofile() {
        w->eListin_insertrow0("A");
        w->eListin_insertrow0("B");
        const std::string big = "C" + std::string(3 << 20, '7');  // drawn only in part, saved whole
        w->eListout()->insertrow0(big);
        w->PushButton1()->click();
        w->PushButton1()->click();  // the second press replaces the file
        QFile f(folder.filePath("midiio.txt"));
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), QByteArray("***************** Midi In ***********************\nB\nA\n"
                                         "***************** Midi Out ***********************\n") +
                                  big.c_str() + "\n");
        QCOMPARE(w->eListin()->rowcount(), 2);
        w->kclear()->click();
        w->PushButton1()->click();
        // QFile refuses to open a file that is already open, so it is closed before the new
        // contents are read.
        f.close();
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(QString::fromLatin1(f.readAll()),
                 QString("***************** Midi In ***********************\n"
                         "***************** Midi Out ***********************\n"));

        // The path as the file system spells it, also beyond ASCII.
        const QString missing = folder.filePath(QString::fromUtf8("fehlt/Ordner \u00e4\u00f6\u00fc \u2013 \u266b"));
        // This folder does not exist, so the write must fail with a box that names the full path.
        // The real folder is set again at the end, as later tests store settings there.
        config::setappfolder(QFile::encodeName(missing).toStdString());
        nextmessage box;
        w->PushButton1()->click();
        QTRY_VERIFY(box.seen());
        QVERIFY2(box.text.startsWith("Couldn't write " + missing + "/midiio.txt: "), qPrintable(box.text));
        config::setappfolder(folder.path().toStdString());
    }

    // The counts depend on the traffic so far, so only the wording is fixed and any numbers will
    // do.
    void infoshowslosscounts() {
        nextmessage box;
        w->kinfo()->click();
        QVERIFY(box.seen());
        QVERIFY2(QRegularExpression("^\\d+ data blocks lost and \\d+ events lost\\.$").match(box.text).hasMatch(),
                 qPrintable(box.text));
    }

    // dispatch returns true only if something handled the item, so an item without a handler and
    // one bound by the application can be told apart by its result.
    void helpmanualsandmenu() {
        host->dialogs = 0;
        QVERIFY(torvoMenu::dispatch("HelpManuals", w));
        QCOMPARE(host->dialogs, 1);
        QVERIFY(!torvoMenu::dispatch("TestGPout", w));  // the Test items have no handler here
        QVERIFY(torvoMenu::item(w, "FileQuit"));
        QCOMPARE(torvoMenu::item(w, "TestRqRevision")->shortcut(), QKeySequence("Ctrl+F10"));
        QVERIFY(!torvoMenu::item(w, "UntitledMenu1"));
        bool app = false;
        torvoMenu::bindapp("RefreshRevision", [&app] { return app = true; });
        QVERIFY(torvoMenu::dispatch("RefreshRevision", w));
        QVERIFY(app);
        // Removes the binding, whose lambda refers to the local variable app and must not be
        // called after this test returns.
        torvoMenu::reset();
    }

    // Kind 0 names the output and kind 1 the input, with the same text from both error functions.
    void porterrorboxesnamethedirection() {
        const struct {
            void (midiio::*report)(int);
            int kind;
            const char* text;
        } cases[] = {
            {&midiio::macmidierror, 0, "0: Output unknown"},   {&midiio::macmidierror, 1, "0: Input unknown"},
            {&midiio::windeviceerror, 0, "0: Output unknown"}, {&midiio::windeviceerror, 1, "0: Input unknown"},
        };
        for (const auto& c : cases) {
            nextmessage box;
            (w->*c.report)(c.kind);
            QVERIFY(box.seen());
            QCOMPARE(box.text, QString(c.text));
        }
        // A failure while such a box is open opens no second box over it.
        nextmessage first;
        // Empty at first: it is created by the timer, which fires inside the event loop of the
        // first box. A watcher made earlier could have caught the first box itself.
        std::optional<nextmessage> second;
        QTimer::singleShot(0, [&] {
            second.emplace(200);  // closes a second box, if one opens
            w->macmidierror(0);
        });
        w->macmidierror(0);
        QVERIFY(first.seen());
        QTRY_VERIFY(second && !second->looking());
        QVERIFY(!second->seen());
    }

    // Calls the event handlers directly, without a device. An error is added at the bottom with
    // its three bytes in hex (144, 60, 127 become 90 3C 7F), while decoded data goes in at the
    // top.
    void secondbackendevents() {
        mywinmidiinput in;
        in.list = w->eListin();
        in.Event_DeviceError(1, 144, 60, 127);
        QCOMPARE(w->eListin()->row(w->eListin()->rowcount() - 1), std::string("Input: Error 90 3C 7F 1"));
        const int rows = w->eListin()->rowcount();
        in.Event_DeviceData(0, 0xB0, 0x07, 0x7F);  // decoded and logged by the engine at the top
        QCOMPARE(w->eListin()->rowcount(), rows + 1);
        QVERIFY(w->eListin()->row(0) != "Input: Error 90 3C 7F 1");
        QVERIFY(!w->winopenmidiin("anything"));  // no lister yet
    }

    // The configuration must be requested each time the second direction opens, whichever that is,
    // and not on the first opening or on a close. The requests column is a running total, so a
    // close repeats the number before it.
    void secondbackendrequestsconfigonsecondopen() {
        closeboth();
        host->rqallconfigs = 0;
        struct {
            void (midiio::*event)();
            bool in, out;
            int requests;
        } steps[] = {
            {&midiio::minopened, true, false, 0},  {&midiio::moutopened, true, true, 1},
            {&midiio::minclosed, false, true, 1},  {&midiio::minopened, true, true, 2},
            {&midiio::moutclosed, true, false, 2}, {&midiio::moutopened, true, true, 3},
        };
        for (const auto& s : steps) {
            (w->*s.event)();
            QCOMPARE(w->minopen()->lit, s.in);
            QCOMPARE(w->moutopen()->lit, s.out);
            QCOMPARE(host->rqallconfigs, s.requests);
        }
        w->minclosed();
        w->moutclosed();
    }

    // Opens the input through the other backend, by name. Row 0 holds the word Select, so a real
    // port has to be found at row 1 or later.
    void secondbackendopensbyname() {
        closeboth();
        w->winRefreshmidi();
        QCOMPARE(w->midiin()->itemText(0), QString("Select"));
        const int row = w->midiin()->findText(QString::fromStdString(unit->sourcerowtext()), Qt::MatchStartsWith);
        QVERIFY(row > 0);
        // The name is turned to upper case to check that opening ignores case; the setting keeps
        // it as it was passed in.
        const std::string name = w->midiin()->itemText(row).toUpper().toStdString();
        QVERIFY(w->winopenmidiin(name));
        QCOMPARE(config::getstring("midiin"), name);
        w->midithread1()->start();
        // The key lights only after the thread has started, so it is awaited here and not checked
        // at once.
        QTRY_VERIFY(w->minopen()->lit);
        QVERIFY(anyrowstarts(w->eListin(), "Input: Open"));
        unit->sendfullframe(9, 8, 7, 6);
        QTRY_COMPARE(host->mpoz, std::string("09:08:07:06"));
        // The thread is ended before the key is set back, and Refreshmidi then fills the lists for
        // the first backend again.
        w->midithread1()->kill();
        w->minclosed();
        w->Refreshmidi();
    }

    void noclientendstheprogram() {
        if (midikit::chooseapi() == RtMidi::LINUX_ALSA) QSKIP("the ALSA sequencer always gives a client");
        w->close();
        // A new instance can be made only once the old window is gone, which takes a turn of the
        // event loop after close().
        QTRY_VERIFY(!midiio::existing());
        const QByteArray server = qgetenv("JACK_DEFAULT_SERVER");
        // The JACK library takes the server's name from this variable. No server of this name
        // runs, so the next window cannot get a client.
        qputenv("JACK_DEFAULT_SERVER", "porlenk-nonexistent");
        nextmessage box;
        midiio& again = midiio::instance();
        QVERIFY(box.seen());
        QCOMPARE(box.text, QString("Couldn't create a MIDI Client..."));
        qputenv("JACK_DEFAULT_SERVER", server);
        again.close();
        // The window is gone, so a test placed after this one would fail in init(), which uses w.
        w = nullptr;
    }
};

WIDGET_TEST_MAIN(tst_midiports)

#include "test_midiports.moc"
