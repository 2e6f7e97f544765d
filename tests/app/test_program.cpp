// The whole program over real MIDI with the simulated unit: ports opened through the MIDI ports
// window's keys, the revision poll, both generations' tables, configuration read-back and
// writes, the Mode radios, locate, transport, GPIO and a firmware download with its stall watch.
#include <QComboBox>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QtTest>

#include "app.h"
#include "hexbytes.h"
#include "keybd.h"
#include "led8h.h"
#include "mainwin.h"
#include "midiio.h"
#include "midisr.h"
#include "mselect.h"
#include "programtest.h"
#include "qvkey.h"
#include "simunit.h"
#include "startup.h"
#include "tckey.h"
#include "torvomenu.h"

using namespace programtest;
using simunit::bytes;
using testbytes::hex;

namespace {

// Messages are compared as hex text, so a failing QCOMPARE prints readable bytes and the expected
// values can be written as strings.
std::vector<std::string> hexes(const std::vector<bytes>& all) {
    std::vector<std::string> out;
    for (const bytes& b : all) out.push_back(hex(b));
    return out;
}

// A configuration write recorded by the unit becomes three bytes, block, offset and value: row 17
// written to offset 6 of block 0x0C reads "0C 06 11". The order of the list is the order of the
// unit's record, so comparing whole lists also checks the sending order.
std::vector<std::string> writes(const simunit::unit& u) {
    std::vector<std::string> out;
    for (const simunit::configwrite& w : u.writes())
        out.push_back(hex(bytes{w.block, w.offset, w.value}));
    return out;
}

// The seven requests of one configuration read-back at generation 0, in sending order: two for
// block 0x15, three for 0x16 and two for 0x1C, with a byte that steps by 8 within a block.
// generation2tables() copies the list and replaces the last two, so their positions matter.
const std::vector<std::string> requestsgen0 = {
    "F0 7E 7F 15 01 00 00 F7", "F0 7E 7F 15 01 08 00 F7", "F0 7E 7F 16 01 00 00 F7",
    "F0 7E 7F 16 01 08 00 F7", "F0 7E 7F 16 01 10 00 F7", "F0 7E 7F 1C 01 00 00 F7",
    "F0 7E 7F 1C 01 08 00 F7"};

}  // namespace

// Qt Test runs the slots in the order they are declared, and they share one main window and one
// simulated unit. Ports opened in initTestCase() stay open to the end, and a case starts with the
// generation, locate position and button states that the earlier ones left. Moving a case can
// therefore change its result.
class tst_program : public QObject {
    Q_OBJECT
    App& app;
    QTemporaryDir folder;
    std::unique_ptr<simunit::unit> unit;
    // Not owned; null until initTestCase() has run startup(), so no helper that uses it may run
    // earlier.
    mainwin* w = nullptr;
    QString image, shortimage;
    QByteArray imagebytes;

    void select(QComboBox* box, const std::string& text) {
        // findText gives -1 when the row is absent. The check then leaves this helper with the
        // failure recorded, but the calling slot goes on with the box's selection unchanged.
        const int i = box->findText(QString::fromStdString(text));
        QVERIFY2(i >= 0, text.c_str());
        box->setCurrentIndex(i);
    }
    static void press(QWidget* k) { QTest::mouseClick(k, Qt::LeftButton); }
    // A user's pick in a selector's list.
    static void pick(mselect* s, int row) {
        // Changing the index from code does not emit activated(), which QComboBox keeps for a
        // user's choice, so the signal is emitted by hand afterwards. The qualified call goes
        // straight to QComboBox, past a function of the same name in the box's own class.
        s->Cb1()->QComboBox::setCurrentIndex(row);
        emit s->Cb1()->activated(row);
    }
    // Waits for n messages at the unit, then a little longer to see that no more follow.
    std::vector<bytes> receivedafter(size_t n) {
        (void)arrived([&] { return unit->received().size() >= n; });
        // The result of the wait above is ignored: after a timeout the caller still gets what did
        // arrive, and its comparison fails showing those messages.
        QTest::qWait(200);
        return unit->received();
    }
    void chooseimage(const QString& path) {
        auto dialog = choosefile(path);
        // The dialog opens and is answered inside this click, so the answer has to be prepared on
        // the line before.
        w->Firmware()->click();
        QVERIFY(dialog.seen());
    }
    // Switches the unit and makes the program ask for its revision again; the tables follow from
    // the reply. Callers first check that frev2 differs, because with an equal value the wait
    // below would end at once, before the reply has come.
    void generation(int g) {
        simunit::options o;
        o.generation = g;
        unit->setoptions(o);
        QVERIFY(torvomenu_dispatch("RefreshRevision"));
        QTRY_COMPARE(w->frev2, g == 2);
        // Lets messages still under way arrive, so that a caller's clear() removes them instead of
        // counting them later.
        QTest::qWait(100);
    }
    bool torvomenu_dispatch(const char* name) { return torvoMenu::dispatch(name, w); }
    // Fills the unit's three 33-byte blocks from (index, value) pairs; bytes not named are zero.
    // The middle block is 0x16 in both generations, while the codes of the other two are passed
    // in. An index must be 0 to 32, as the arrays are not range-checked.
    void setupblocks(uint8_t unitcode, uint8_t midicode, std::initializer_list<std::pair<int, int>> u,
                     std::initializer_list<std::pair<int, int>> i,
                     std::initializer_list<std::pair<int, int>> m) {
        std::array<uint8_t, 33> ub{}, ib{}, mb{};
        for (auto [k, v] : u) ub[k] = uint8_t(v);
        for (auto [k, v] : i) ib[k] = uint8_t(v);
        for (auto [k, v] : m) mb[k] = uint8_t(v);
        unit->setblock(unitcode, ub);
        unit->setblock(0x16, ib);
        unit->setblock(midicode, mb);
    }

public:
    explicit tst_program(App& a) : app(a) {}

private slots:
    void initTestCase() {
        QVERIFY(folder.isValid());
        imagebytes.resize(30720);
        // Multiplying by 7 alone would repeat the pattern after 256 bytes. Adding i / 256 shifts
        // each following page by one: byte 0 is 0 and byte 256 is (1792 + 1) & 0xFF = 1. A page
        // received twice or in the wrong place therefore shows up in the comparison.
        for (int i = 0; i < imagebytes.size(); ++i) imagebytes[i] = char((i * 7 + i / 256) & 0xFF);
        image = folder.filePath("image.bin");
        shortimage = folder.filePath("short.bin");
        QFile f(image), g(shortimage);
        QVERIFY(f.open(QIODevice::WriteOnly) && g.open(QIODevice::WriteOnly));
        f.write(imagebytes);
        // One byte short of 30720, the closest wrong length from below.
        g.write(imagebytes.left(30719));
        f.close();
        g.close();

        // The unit comes first, so that its ports exist when its rows are looked up in the ports
        // window's lists.
        unit = std::make_unique<simunit::unit>();
        startup(app, folder.path());
        w = &mainwin::instance();
        midiio& ports = midiio::instance();
        select(ports.MidiOut(), unit->destrowtext());
        press(ports.moutopen());
        select(ports.midiin(), unit->sourcerowtext());
        press(ports.minopen());
        QVERIFY(ports.minopen()->lit && ports.moutopen()->lit);
    }

    void revisionpollendswithreply() {
        QVERIFY(!w->showmidi()->lit);
        QCOMPARE(w->showmidi()->caption, QString("Show Midi I/O"));
        // The reply comes through the event loop some time after a poll request, hence the wait;
        // the checks below then read what the reply set.
        QTRY_VERIFY_WITH_TIMEOUT(w->mainrev()->text().startsWith("Main "), 5000);
        QVERIFY(!w->frqrev);
        QVERIFY(!w->frev2);
        // 28 is 0x1C, the block code in the last two requests of a generation 0 read-back.
        QCOMPARE(midisr::rqmconfig, 28);
        QVERIFY(unit->count(0x11) >= 1);
        QVERIFY(w->corerev()->text() != "corerev");
        // Clearing the record and then waiting more than two seconds gives a poll that still ran
        // time to send again; a count of zero shows that the reply ended it.
        unit->clear();
        QTest::qWait(2200);
        QCOMPARE(unit->count(0x11), 0);
    }

    void updateconfiggeneration0() {
        // The values are row numbers in the selectors: byte 6 of the last block is 17, the row
        // "7F-All" of midiid, and byte 10 of the middle block is 1, the row "Input-Device" of
        // rs422dir.
        setupblocks(0x15, 0x1C, {{1, 3}, {8, 1}, {6, 9}}, {{10, 1}, {20, 2}, {5, 8}},
                    {{6, 17}, {5, 0}, {2, 3}});
        unit->clear();
        QVERIFY(torvomenu_dispatch("RefreshUPDConfig"));
        QCOMPARE(hexes(receivedafter(7)), requestsgen0);
        // midiid is filled from the block requested last. Once it and rs422dir show their new rows
        // the replies are in, and the checks below need no wait of their own.
        QTRY_COMPARE(w->midiid()->Cb1()->currentText(), QString("7F-All"));
        QTRY_COMPARE(w->rs422dir()->Cb1()->currentText(), QString("Input-Device"));
        QCOMPARE(w->tcsource()->Cb1()->currentText(), QString("LTC Reader"));
        QCOMPARE(w->statkod()->Cb1()->ListIndex(), 1);
        QCOMPARE(w->ireccmd()->Cb1()->ListIndex(), 2);
        QCOMPARE(w->ireclen()->Cb1()->currentText(), QString("64 Track"));
        QCOMPARE(w->onpoz()->Cb1()->currentText(), QString("MMC Locate"));
        QCOMPARE(w->mmididrv()->Cb1()->ListIndex(), -1);  // byte 9 is beyond its two rows
        // Moving the selectors during a read-back must not send their values back to the unit. The
        // flag is lowered again, and neither a write nor a follow-up message has gone out.
        QVERIFY(!midisr::update);
        QVERIFY(unit->writes().empty());
        QCOMPARE(unit->followups(), 0);
        // The description is rebuilt from the routing just read: RS-422 as input with the LTC
        // reader as timecode source. The box title, the second radio's caption and the visible
        // selectors below follow the same direction.
        QStringList desc;
        for (int i = 0; i < w->Desc()->count(); ++i) desc << w->Desc()->item(i)->text();
        QCOMPARE(desc, QStringList({"RS422 Input", "DAW Track Arming from RS422",
                                    "VM Track Arming from DAW", "DAW follows LTC I/P",
                                    "LTC O/P follows LTC I/P"}));
        QCOMPARE(w->rs422box()->title(), QString("RS-422 Input"));
        QCOMPARE(w->Mode(1)->text(), QString("RS422->Midi(USB)"));
        QVERIFY(!w->devid()->isHidden() && w->ireclen()->isHidden() && w->stopcmd()->isHidden());
    }

    void pickedrowiswritten() {
        unit->clear();
        pick(w->midiid(), 17);
        // A pick sends two messages, the write itself and one follow-up. Row 17 becomes the value
        // 0x11.
        receivedafter(2);
        QCOMPARE(writes(*unit), (std::vector<std::string>{"0C 06 11"}));
        QCOMPARE(unit->followups(), 1);
    }

    void viewadvancedrequestsandtoggleswidth() {
        // The first dispatch widens the window from 187 to 538 and the second narrows it again.
        // Both request the whole configuration, so the same seven messages are expected twice.
        for (int width : {538, 187}) {
            unit->clear();
            QVERIFY(torvomenu_dispatch("ViewAdvanced"));
            QCOMPARE(w->Width(), width);
            QCOMPARE(w->width(), width);
            QCOMPARE(hexes(receivedafter(7)), requestsgen0);
        }
    }

    // The direction column is the row of rs422dir, where 1 is "Input-Device". The expected strings
    // are block, offset and value, in the order they must be sent.
    void moderadios_data() {
        QTest::addColumn<int>("gen");
        QTest::addColumn<int>("radio");
        QTest::addColumn<int>("direction");
        QTest::addColumn<QStringList>("expected");
        // At generation 0 a radio writes one byte, offset 1 of block 5. Only the middle radio
        // depends on the direction: 2 for input, 1 for output.
        QTest::newRow("g0 VM") << 0 << 0 << 0 << QStringList{"05 01 00"};
        QTest::newRow("g0 m1 input") << 0 << 1 << 1 << QStringList{"05 01 02"};
        QTest::newRow("g0 m1 output") << 0 << 1 << 0 << QStringList{"05 01 01"};
        QTest::newRow("g0 LTC") << 0 << 2 << 1 << QStringList{"05 01 03"};
        // At generation 2 a radio sends three writes. In the rows for output and for the outer
        // radios byte 6 of block 5 goes last; in the input row it goes first, so the order differs
        // as well as the values.
        QTest::newRow("g2 VM") << 2 << 0 << 0 << QStringList{"0D 02 01", "0D 01 00", "05 06 03"};
        QTest::newRow("g2 m1 input") << 2 << 1 << 1
                                     << QStringList{"05 06 00", "0D 02 00", "0D 01 01"};
        QTest::newRow("g2 m1 output") << 2 << 1 << 0
                                      << QStringList{"0D 02 01", "0D 01 00", "05 06 01"};
        QTest::newRow("g2 LTC") << 2 << 2 << 0 << QStringList{"0D 02 01", "0D 01 00", "05 06 02"};
    }
    void moderadios() {
        QFETCH(int, gen);
        QFETCH(int, radio);
        QFETCH(int, direction);
        QFETCH(QStringList, expected);
        if (w->frev2 != (gen == 2)) generation(gen);
        w->rs422dir()->Cb1()->setListIndex(direction);
        QTest::qWait(100);
        // Whatever the change of direction sent has arrived by now and is dropped, leaving the
        // radio's own messages to be counted.
        unit->clear();
        w->Mode(radio)->click();
        QVERIFY(w->Mode(radio)->isChecked());
        QCOMPARE(w->umode, radio);
        // One follow-up goes with each write, so three expected writes mean six messages to wait
        // for.
        receivedafter(size_t(2 * expected.size()));
        std::vector<std::string> want;
        for (const QString& e : expected) want.push_back(e.toStdString());
        QCOMPARE(writes(*unit), want);
        QCOMPARE(unit->followups(), int(expected.size()));
        QVERIFY(w->Desc()->count() > 0);
    }

    void generation2tables() {
        if (!w->frev2) generation(2);
        QCOMPARE(midisr::rqmconfig, 32);
        QVERIFY(!w->gpio()->isHidden());
        QVERIFY(w->mreccmd()->isHidden() && w->ireccmd()->isHidden());
        // The two selectors below the hidden mreccmd do not move up: with rows 40 apart from 125
        // they stay at 125 + 40 * 6 = 365 and 125 + 40 * 7 = 405.
        QCOMPARE(w->topof(w->mprotocol()), 365);
        QCOMPARE(w->topof(w->mmididrv()), 405);
        QCOMPARE(w->tcsource()->Cb1()->currentText(), QString("LTC Reader"));
        QCOMPARE(w->masterbox()->height(), 106);

        setupblocks(0x15, 0x20, {{1, 3}, {6, 1}, {15, 1}}, {{10, 0}}, {{6, 4}});
        unit->clear();
        QVERIFY(torvomenu_dispatch("RefreshUPDConfig"));
        std::vector<std::string> want = requestsgen0;
        // Generation 2 keeps the blocks 0x15 and 0x16 and asks for 0x20, decimal 32, in place of
        // 0x1C; the other five requests are the same.
        want[5] = "F0 7E 7F 20 01 00 00 F7";
        want[6] = "F0 7E 7F 20 01 08 00 F7";
        QCOMPARE(hexes(receivedafter(7)), want);
        QTRY_COMPARE(w->tcsource()->Cb1()->currentText(), QString("RS-422"));
        QTRY_COMPARE(w->gpio()->Cb1()->currentText(), QString("4-8 Out"));
        QTRY_COMPARE(w->midiid()->Cb1()->ListIndex(), 4);
        QVERIFY(unit->writes().empty());
        // Byte 10 of the middle block was set to 0, so RS-422 is an output and the caption names
        // the opposite direction from the generation 0 case.
        QCOMPARE(w->Mode(1)->text(), QString("Midi(USB) -> RS422"));
    }

    void gpiooutputbothgenerations() {
        // Generation 2 comes first because the case before left it loaded. The loop ends at
        // generation 0, which the later cases then start from.
        for (int gen : {2, 0}) {
            if (w->frev2 != (gen == 2)) generation(gen);
            const std::string cmd = gen == 2 ? "0C" : "0A";
            unit->clear();
            w->gpout()->display(0x80);
            press(w->gpout()->bit(0));
            QCOMPARE(int(w->gpout()->databyte), 0x81);
            // The data byte travels as its low seven bits followed by a byte that holds the
            // eighth: 0x80 is sent as 00 01 and 0x81 as 01 01. Setting the display and pressing
            // bit 0 thus account for one message each, which is why the record is cleared before
            // both.
            QCOMPARE(hexes(receivedafter(2)),
                     (std::vector<std::string>{"F0 7E 7F " + cmd + " 01 00 01 F7",
                                               "F0 7E 7F " + cmd + " 01 01 01 F7"}));
        }
    }

    void gpioinputrow() {
        unit->setgpio(0x5A);
        QVERIFY(torvomenu_dispatch("TestRQGPIO"));
        QTRY_COMPARE(int(w->gpin()->databyte), 0x5A);
        QCOMPARE(w->gpin()->gb()->title(), QString("GPIO Input = $5A"));
    }

    // A configuration reply that runs past the block ends its own handling with the
    // out-of-bounds box; the GPIO report sent right behind it is decoded at once, while the
    // box is still open, with no further message from the unit.
    void failingreplyholdsbacknothing() {
        QString text;
        bool decoded = false;
        nextmodal<QMessageBox> box([&](QMessageBox* b) {
            text = b->text();
            // Waits inside the box's own modal loop, before it is accepted. The row showed 0x5A
            // until now, so 0x4B can come only from the second message.
            decoded = QTest::qWaitFor([&] { return w->gpin()->databyte == 0x4B; }, 4000);
            b->accept();
        });
        // The data starts with index 0x1E, that is 30, followed by eight values. Indexes 30, 31
        // and 32 take the first three; the fourth would go to 33, past the end of the block.
        unit->send(testbytes::parse("F0 7E 7F 26 09 1E 01 02 03 04 05 06 00 07 08 00 F7"));
        unit->send(testbytes::parse("F0 7E 7F 2F 01 4B 00 F7"));
        // Longer than the 4 seconds the handler above may spend waiting, so a late report fails on
        // its own check and not here.
        QTRY_VERIFY_WITH_TIMEOUT(box.seen(), 6000);
        QCOMPARE(text, QString("An OutOfBounds Exception error has occurred!"));
        QVERIFY(decoded);
    }

    void transportkeys() {
        unit->clear();
        // The key "[]" is pressed after each of the other two, so the sequence ends with a stop.
        // It also shows that the same key sends the same message again.
        for (int i : {0, 1, 2, 1}) press(w->kcmd(i));
        QCOMPARE(hexes(receivedafter(4)),
                 (std::vector<std::string>{"F0 7F 7F 06 02 F7", "F0 7F 7F 06 01 F7",
                                           "F0 7F 7F 06 45 03 41 00 00 F7", "F0 7F 7F 06 01 F7"}));
        for (int i = 0; i < 3; ++i) QVERIFY(!w->kcmd(i)->lit);
    }

    void positionfollowsunittimecode() {
        unit->sendfullframe(1, 2, 3, 4);
        QTRY_COMPARE(w->mpoz()->caption, QString("01:02:03:04"));
        unit->sendmtc(10, 20, 30, 0, 4);
        QTRY_COMPARE(w->mpoz()->caption, QString("10:20:30:02"));
        // Every position is logged, in order; the MTC display shows the last piece (hours,
        // 25 fps) once a frame has been drawn.
        midiio& ports = midiio::instance();
        // Row 0 is the newest line, so the later position, frame 02, stands above frame 00.
        QCOMPARE(ports.eListin()->row(0), std::string("MTCpoz: P 10:20:30:02"));
        QCOMPARE(ports.eListin()->row(1), std::string("MTCpoz: P 10:20:30:00"));
        // The display is a ring of 24 cells and mtcindex is the next one to fill. Adding 23 before
        // the modulo steps back by one without going negative: index 0 gives cell 23.
        QTRY_COMPARE(ports.mtcstr((midisr::mtcindex + 23) % 24)->text(), QString("72"));
    }

    void locatethroughkeypad() {
        unit->clear();
        QString opened;
        // The keypad is modal, so its handler has to be in place before the Locate key is pressed;
        // the press returns when the keypad has closed.
        nextmodal<keybd> typed([&opened](keybd* k) {
            opened = k->poz()->caption;
            k->BevelButton4()->click();
            for (int d : {0, 1, 0, 2, 0, 3, 0, 4}) k->numk(d)->click();
            QTest::mouseClick(k->kok(), Qt::LeftButton);
        });
        press(w->locatek());
        QVERIFY(typed.seen());
        QCOMPARE(opened, QString("00:00:00:00"));
        // The hour byte 0x21 holds hour 1 in its low five bits and the rate in the bits above,
        // here 25 frames per second; minutes, seconds and frames follow as plain numbers.
        QCOMPARE(hexes(receivedafter(1)),
                 (std::vector<std::string>{"F0 7F 7F 06 44 06 01 21 02 03 04 00 F7"}));
        QCOMPARE(w->lastlocate, QString("01:02:03:04"));
        QVERIFY(w->locatek()->lit);

        unit->clear();
        nextmodal<keybd> aborted([&opened](keybd* k) {
            opened = k->poz()->caption;
            k->numk(9)->click();
            QTest::mouseClick(k->kabort(), Qt::LeftButton);
        });
        press(w->locatek());
        QVERIFY(aborted.seen());
        // The keypad opens on the last located position. A digit typed before the abort neither
        // sends a locate nor changes what is remembered for the next opening.
        QCOMPARE(opened, QString("01:02:03:04"));
        QTest::qWait(200);
        QVERIFY(unit->received().empty());
        QCOMPARE(w->lastlocate, QString("01:02:03:04"));
    }

    void firmwarewronglengthrefused() {
        // Select File is disabled until this click has enabled it.
        w->Download()->click();
        QVERIFY(w->Firmware()->isEnabled());
        messagewatch boxes;
        chooseimage(shortimage);
#pragma GCC diagnostic push  // gcc 12 misreads the inlined vector's delete as freeing a non-heap object
#pragma GCC diagnostic ignored "-Wfree-nonheap-object"
        QTRY_COMPARE(boxes.texts, (std::vector<QString>{"Incorrect file length!"}));
#pragma GCC diagnostic pop
        // A refused file leaves no image armed, so Run stays disabled and firmwaredownload() can
        // start from here.
        QVERIFY(!midisr::downfw);
        QVERIFY(!w->Krun()->isEnabled());
    }

    void firmwaredownload() {
        unit->clear();
        w->Download()->click();
        // The click sends the enable command first and then one revision request, which makes two
        // messages.
        QCOMPARE(hexes(receivedafter(2)).at(0), std::string("F0 7E 7F 09 00 F7"));
        QCOMPARE(unit->count(0x11), 1);
        chooseimage(image);
        QVERIFY(midisr::downfw);
        QVERIFY(w->Krun()->isEnabled());
        QCOMPARE(w->Desc()->count(), 2);
        QCOMPARE(w->Desc()->item(1)->text(), QString("image.bin"));
        // While armed: "Select File" opens no dialog, "Reset" and "Enable" send their commands
        // and leave the image armed, so "Run" still starts from the first byte.
        {
            nextmodal<QFileDialog> dialog([](QFileDialog* d) { d->reject(); });
            w->Firmware()->click();  // a dialog would be open, and answered, within the click
            QVERIFY(!dialog.seen());
        }
        unit->clear();
        w->KReset()->click();
        w->Download()->click();
        // Reset sends one message and Enable two, three in all, with the reset first.
        QCOMPARE(hexes(receivedafter(3)).at(0), std::string("F0 7E 7F 03 00 F7"));
        QCOMPARE(unit->count(0x09), 1);
        QVERIFY(midisr::downfw);
        QVERIFY(w->Krun()->isEnabled());
        messagewatch boxes;  // the box of a stalled download ends the wait
        w->Krun()->click();
        QVERIFY(!w->Download()->isEnabled() && !w->Firmware()->isEnabled() &&
                !w->Krun()->isEnabled() && !w->KReset()->isEnabled());
        QVERIFY(!w->Downcount()->isHidden());
        // The wait ends when the unit has the whole image or a message box has appeared; the
        // packet count is handed over as the measure of progress.
        QVERIFY(arrivedsteadily([&] { return unit->firmwareended() || !boxes.texts.empty(); },
                                [&] { return unit->firmwarepackets(); }));
        const QStringList stopped(boxes.texts.begin(), boxes.texts.end());
        QVERIFY2(stopped.isEmpty(), qPrintable(stopped.join('\n')));
        QTRY_COMPARE(w->Downcount()->text(), QString("Finished"));
        // A packet carries 28 bytes, as the count in firmwarestall() shows. 1097 packets make
        // 30716 bytes, so the last four need one more.
        QCOMPARE(unit->firmwarepackets(), 1098);
        const bytes got = unit->firmware();
        QCOMPARE(QByteArray(reinterpret_cast<const char*>(got.data()), int(got.size())), imagebytes);
        QCOMPARE(w->pb1()->value(), 30720);
        QVERIFY(w->KReset()->isEnabled());
        QVERIFY(!midisr::downfw);
        // The stall watch must be off after the last packet, or it would report a finished
        // download as stopped.
        QVERIFY(!w->fwstall()->isActive());
    }

    // The unit stops answering (or refuses): after the watch's time the download ends with a
    // message, the image closed and "Reset" enabled; the count stays where it stopped.
    void firmwarestall_data() {
        QTest::addColumn<int>("mode");
        QTest::newRow("silent") << int(simunit::ackmode::silent);
        QTest::newRow("refused") << int(simunit::ackmode::refuse);
    }
    void firmwarestall() {
        QFETCH(int, mode);
        simunit::options o;
        o.firmware = simunit::ackmode(mode);
        w->KReset()->click();
        w->Download()->click();
        // Set after Enable has been clicked and before the image is chosen, so the changed answers
        // are in force when Run sends its first packet.
        unit->setoptions(o);
        QTest::qWait(200);
        unit->clear();
        chooseimage(image);
        QVERIFY(midisr::downfw);
        const int watchms = 500;  // the program's default is longer; the watch is the same
        w->fwstall()->setInterval(watchms);
        messagewatch boxes;
        QElapsedTimer sincerun;
        sincerun.start();
        w->Krun()->click();
        QTRY_COMPARE_WITH_TIMEOUT(boxes.texts.size(), size_t(1), 10000);
        // With a watch of 500 ms the message may not come before 450 ms have passed. The clock was
        // started just before Run.
        QVERIFY2(sincerun.elapsed() >= watchms - watchms / 10,  // a coarse timer may be 5 % early
                 qPrintable(QString::number(sincerun.elapsed())));
        QCOMPARE(boxes.texts[0], QString("The firmware download stopped: the unit did not acknowledge "
                                         "the last packet within 0.5 seconds."));
        QVERIFY(!midisr::downfw);
        QVERIFY(!midisr::stream);
        QVERIFY(w->KReset()->isEnabled());
        QCOMPARE(w->Downcount()->text(), QString("28"));
        QVERIFY(!w->Download()->isEnabled() && !w->Firmware()->isEnabled() &&
                !w->Krun()->isEnabled());
        // The first packet is not sent again while its acknowledgement is awaited, so the count
        // shown stays at its 28 bytes.
        QCOMPARE(unit->firmwarepackets(), 1);
        w->KReset()->click();
        QVERIFY(w->Download()->isEnabled());
        // The unit's answers and the watch's time go back to their defaults, so the next data row
        // starts from the same state.
        unit->setoptions({});
        w->fwstall()->setInterval(mainwin::fwstallms);
    }

    void cleanupTestCase() {
        midiio& ports = midiio::instance();
        // The key works as a switch: pressing it while its port is closed would open the port, so
        // it is pressed only when lit. The ports are closed before the unit they lead to is
        // destroyed.
        if (ports.minopen()->lit) press(ports.minopen());
        if (ports.moutopen()->lit) press(ports.moutopen());
        QTest::qWait(50);
        unit.reset();
        programtest::closeasatquit(app);
    }
};

int main(int argc, char** argv) {
    // The cases find file dialogs as QFileDialog widgets, which a platform's own dialog would not
    // offer; the attribute is set before the application object exists.
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
    App app(argc, argv);
    tst_program t(app);
    return QTest::qExec(&t, argc, argv);
}

#include "test_program.moc"
