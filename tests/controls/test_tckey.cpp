// Timecode key: transport table, status bytes, steps, MMC locate, MTC generator, 9-pin operations.
#include <QSignalSpy>

#include "hexbytes.h"
#include "midisr.h"
#include "tckey.h"
#include "qtestmain.h"

namespace {
// Copies the chars into uint8_t first, so a byte such as F1 reaches testbytes::hex as 241 even
// where char is signed.
std::string hex(const std::string& s) { return testbytes::hex(std::vector<uint8_t>(s.begin(), s.end())); }
std::string hex(const MemoryBlock& mb) { return testbytes::hex(mb.bytes()); }
// Reads the status through status(i), the bounds-checked accessor, from 0 to statuslength - 1, so
// one string comparison covers the whole block, including bytes a test expects untouched.
QString statushex(const tckey& k) {
    std::vector<uint8_t> b;
    for (int i = 0; i < tckey::statuslength; ++i) b.push_back(k.status(i));
    return QString::fromStdString(testbytes::hex(b));
}
}  // namespace

// Each test drives a tckey through one of its inputs (transport codes, 9-pin messages, an MMC
// block, MTC calls, plain steps) and then checks the state these share: frames, caption, tally,
// speed, the record and cued flags and the status bytes. The expected positions count 25 frames to
// the second. Messages are written as hex text and turned into bytes by testbytes.
class TestTckey : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls init() before every test function and every data row. The midisr state is
    // static and mtcCycle stores a rate in it, so the reset comes before each run.
    void init() { midisr::reset(); }

    // Codes in a row are sent in order to one key, so a row can show what a later command keeps or
    // clears: play after goto drops cued, pause after goto keeps it. Byte 1 carries 0x02 for
    // record (81 becomes 83), and byte 2 carries 0x01 for cued (12 becomes 13).
    void transportCommands_data() {
        QTest::addColumn<QList<int>>("codes");
        QTest::addColumn<int>("tally");
        QTest::addColumn<int>("speed");
        QTest::addColumn<bool>("record");
        QTest::addColumn<bool>("cued");
        QTest::addColumn<int>("byte1");
        QTest::addColumn<int>("byte2");
        QTest::addColumn<int>("byte4");
        QTest::newRow("stop") << QList<int>{1} << 1 << 0 << false << false << 0xA0 << 0x02 << 0;
        QTest::newRow("pause") << QList<int>{2} << 2 << 0 << false << false << 0x80 << 0x12 << 0;
        QTest::newRow("play") << QList<int>{3} << 3 << 100 << false << false << 0x81 << 0x80 << 0;
        QTest::newRow("reverse") << QList<int>{4} << 4 << -100 << false << false << 0x80 << 0x0C << 0;
        QTest::newRow("ffwd") << QList<int>{5} << 5 << 3000 << false << false << 0x84 << 0x00 << 0;
        QTest::newRow("rewind") << QList<int>{6} << 6 << -3000 << false << false << 0x88 << 0x04 << 0;
        QTest::newRow("goto") << QList<int>{11} << 1 << 0 << false << true << 0xA0 << 0x03 << 0;
        QTest::newRow("goto then play") << QList<int>{11, 3} << 3 << 100 << false << false << 0x81 << 0x80 << 0;
        QTest::newRow("goto then pause keeps cued") << QList<int>{11, 2} << 2 << 0 << false << true << 0x80 << 0x13 << 0;
        // Code 18 takes effect here because the key is playing. The rows below send it after stop
        // and after fast forward, where record stays off and the status bytes remain those of the
        // running command.
        QTest::newRow("record while playing") << QList<int>{3, 18} << 3 << 100 << true << false << 0x83 << 0x80 << 0x10;
        QTest::newRow("record then pause") << QList<int>{3, 18, 2} << 2 << 0 << false << false << 0x80 << 0x12 << 0;
        QTest::newRow("record then off") << QList<int>{3, 18, 19} << 3 << 100 << false << false << 0x81 << 0x80 << 0;
        QTest::newRow("record while halted") << QList<int>{1, 18} << 1 << 0 << false << false << 0xA0 << 0x02 << 0;
        QTest::newRow("record while winding") << QList<int>{5, 18} << 5 << 3000 << false << false << 0x84 << 0x00 << 0;
        QTest::newRow("unknown code") << QList<int>{3, 7} << 3 << 100 << false << false << 0x81 << 0x80 << 0;
        // With no known command before it, the code leaves even byte 1 at 0, whereas each known
        // command in this table sets 0x80 there.
        QTest::newRow("unknown code first") << QList<int>{7} << 0 << 0 << false << false << 0 << 0 << 0;
    }
    void transportCommands() {
        QFETCH(QList<int>, codes);
        QFETCH(int, tally);
        QFETCH(int, speed);
        QFETCH(bool, record);
        QFETCH(bool, cued);
        QFETCH(int, byte1);
        QFETCH(int, byte2);
        QFETCH(int, byte4);
        tckey k;
        // All 16 bytes start at zero, so the nonzero values checked below come from the codes
        // sent.
        QCOMPARE(statushex(k), QString("00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00"));
        for (int c : codes) k.cmdin(c);
        QCOMPARE(k.tally, tally);
        QCOMPARE(k.speed, speed);
        QCOMPARE(k.record, record);
        QCOMPARE(k.cued, cued);
        QCOMPARE(int(k.status(1)), byte1);
        QCOMPARE(int(k.status(2)), byte2);
        QCOMPARE(int(k.status(4)), byte4);
        QCOMPARE(int(k.status(0)) + k.status(3) + k.status(5) + k.status(15), 0);
    }

    void statusBytesOutsideRangeAreOutOfBounds() {
        tckey k;
        // Valid indexes run from 0 to 15, so these are the first value past either end.
        QVERIFY_THROWS_EXCEPTION(OutOfBoundsException, k.status(16));
        QVERIFY_THROWS_EXCEPTION(OutOfBoundsException, k.status(-1));
    }

    // One step moves the position by speed / 100 frames: 100 gives 1 frame, -100 gives -1. An
    // empty text list means that stepping must neither announce nor redraw anything.
    void steps_data() {
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("steps");
        QTest::addColumn<QStringList>("texts");
        QTest::newRow("play") << 3 << 4
            << QStringList{"00:00:00:01", "00:00:00:02", "00:00:00:03", "00:00:00:04"};
        // 3000 / 100 = 30 frames, which is 1 second and 5 frames at 25 per second.
        QTest::newRow("ffwd") << 5 << 1 << QStringList{"00:00:01:05"};
        // Thirty frames before zero is shown as 24 hours less 1 second 5 frames, hence
        // 23:59:58:20.
        QTest::newRow("rewind past zero") << 6 << 1 << QStringList{"23:59:58:20"};
        QTest::newRow("reverse") << 4 << 1 << QStringList{"23:59:59:24"};
        QTest::newRow("stop") << 1 << 3 << QStringList{};
        QTest::newRow("pause") << 2 << 3 << QStringList{};
    }
    void steps() {
        QFETCH(int, code);
        QFETCH(int, steps);
        QFETCH(QStringList, texts);
        tckey k;
        k.resize(201, 36);
        QSignalSpy spy(&k, &tckey::tcchange);
        k.cmdin(code);
        // Taken after cmdin, so a redraw made by the command itself is not counted among those of
        // the steps.
        const int before = k.redraws();
        for (int i = 0; i < steps; ++i) k.adjpoz();
        QStringList got;
        for (const auto& args : spy) got << args.at(0).toString();
        QCOMPARE(got, texts);
        QCOMPARE(k.redraws() - before, texts.size());
        if (!texts.isEmpty()) QCOMPARE(k.caption, texts.last());
    }

    // Wrapping at midnight belongs to the caption alone. The count goes to -30 and comes back to
    // exactly 0 after 30 frames forward; code that reads frames must therefore accept negative
    // values.
    void framesAreNotWrapped() {
        tckey k;
        k.cmdin(6);
        k.adjpoz();
        QCOMPARE(k.frames, -30.0);
        k.cmdin(5);
        k.adjpoz();
        QCOMPARE(k.frames, 0.0);
        QCOMPARE(k.caption, QString("00:00:00:00"));
    }

    // init() puts back the caption and lights the key but leaves frames at 90000 (3600 s x 25), so
    // caption and position disagree after it. It also leaves the redraw to the caller.
    void updateAlwaysDrawsAndInitDoesNot() {
        tckey k;
        k.setpoz("01:00:00:00");
        QCOMPARE(k.frames, 90000.0);
        int before = k.redraws();
        k.update();
        QCOMPARE(k.redraws() - before, 1);
        before = k.redraws();
        k.init();
        QCOMPARE(k.redraws(), before);
        QCOMPARE(k.caption, QString("00:00:00:00"));
        QVERIFY(k.lit);
        QCOMPARE(k.frames, 90000.0);
    }

    void mmclocate() {
        tckey k;
        k.cmdin(3);
        // A locate moves the position without emitting tcchange, unlike adjpoz(), and leaves speed
        // and tally as play set them.
        QSignalSpy spy(&k, &tckey::tcchange);
        // The time starts at the eighth byte: 21 02 03 04. Masking 21 with 1F gives hour 1, so the
        // position is 3723 s x 25 + 4 = 93079 frames.
        k.mmclocate(testbytes::mb("F0 7F 7F 06 44 06 01 21 02 03 04 00 F7"));
        QCOMPARE(k.frames, 93079.0);
        QCOMPARE(k.caption, QString("01:02:03:04"));
        QCOMPARE(k.speed, 100);
        QCOMPARE(k.tally, 3);
        QCOMPARE(spy.size(), 0);
        // The masks drop rate and flag bits.
        k.mmclocate(testbytes::mb("F0 7F 7F 06 44 06 01 E1 C2 C3 E4 00 F7"));
        QCOMPARE(k.caption, QString("01:02:03:04"));
        // A short block changes nothing.
        QVERIFY_THROWS_EXCEPTION(OutOfBoundsException,
                                 k.mmclocate(testbytes::mb("F0 7F 7F 06 44 06 01 22 00 00")));
        QCOMPARE(k.frames, 93079.0);
    }

    // Eight calls send one full timecode, a nibble per message, low nibble first, from frames up
    // to hours. The position moves two frames on the first call of the cycle, so the bytes carry
    // the time in the "after" column: start 22 sends frame 24 = 0x18 as 08 and 11.
    void mtcCycle_data() {
        QTest::addColumn<QString>("start");
        QTest::addColumn<int>("qfstd");
        QTest::addColumn<QString>("bytes");
        QTest::addColumn<QString>("after");
        QTest::newRow("zero") << "00:00:00:00" << 2
            << "F1 02 F1 10 F1 20 F1 30 F1 40 F1 50 F1 60 F1 74" << "00:00:00:02";
        // The last message joins the high bit of the hour with the rate shifted left by one: hour
        // 17 = 0x11 gives 1, rate 2 gives 4, together 75. With rate 1 in the next row it is 73.
        QTest::newRow("17:45:33:22 rate 2") << "17:45:33:22" << 2
            << "F1 08 F1 11 F1 21 F1 32 F1 4D F1 52 F1 61 F1 75" << "17:45:33:24";
        QTest::newRow("17:45:33:22 rate 1") << "17:45:33:22" << 1
            << "F1 08 F1 11 F1 21 F1 32 F1 4D F1 52 F1 61 F1 73" << "17:45:33:24";
        QTest::newRow("rolls over the second") << "00:00:00:24" << 2
            << "F1 01 F1 10 F1 21 F1 30 F1 40 F1 50 F1 60 F1 74" << "00:00:01:01";
    }
    void mtcCycle() {
        QFETCH(QString, start);
        QFETCH(int, qfstd);
        QFETCH(QString, bytes);
        QFETCH(QString, after);
        midisr::qfstd = qfstd;
        tckey k;
        k.setpoz(start);
        QSignalSpy spy(&k, &tckey::mtcout);
        QStringList got;
        for (int i = 0; i < 8; ++i) {
            k.mtcgen();
            // Holds from the first call on, since the remaining seven calls of the cycle send
            // nibbles without moving the position.
            QCOMPARE(k.caption, after);
            QCOMPARE(k.mtcphase, (i + 1) % 8);
        }
        for (const auto& args : spy) got << QString::fromStdString(hex(args.at(0).value<MemoryBlock>()));
        QCOMPARE(got.join(' '), bytes);
    }

    // Nibbles are taken from the position at the time of each call, not from a copy made when the
    // cycle began. After the move, second 17 = 0x11 goes out as 21 and 31, and frames stays at 425
    // because the next advance waits for phase 0.
    void mtcSixteenCallsMoveFourFramesAndFollowAMove() {
        tckey k;
        for (int i = 0; i < 16; ++i) k.mtcgen();
        QCOMPARE(k.frames, 4.0);
        QSignalSpy spy(&k, &tckey::mtcout);
        k.mtcgen();
        k.mtcgen();
        k.setpoz("00:00:17:00");  // moved during the cycle
        for (int i = 0; i < 6; ++i) k.mtcgen();
        QCOMPARE(k.mtcphase, 0);
        QCOMPARE(hex(spy.at(2).at(0).value<MemoryBlock>()), std::string("F1 21"));
        QCOMPARE(hex(spy.at(3).at(0).value<MemoryBlock>()), std::string("F1 31"));
        QCOMPARE(k.frames, 425.0);
    }

    void ninePinCommands_data() {
        QTest::addColumn<QString>("msg");
        QTest::addColumn<int>("tally");
        QTest::addColumn<int>("speed");
        QTest::newRow("stop") << "20 00" << 1 << 0;
        QTest::newRow("play") << "20 01" << 3 << 100;
        QTest::newRow("fast forward") << "20 10" << 5 << 3000;
        QTest::newRow("rewind") << "20 20" << 6 << -3000;
        // The third byte is the jog speed. 40 is taken as reverse play; the row below sends 20,
        // which leaves tally and speed untouched.
        QTest::newRow("jog reverse at play speed") << "21 21 40" << 4 << -100;
        QTest::newRow("jog at another speed") << "21 21 20" << 0 << 0;
        QTest::newRow("unknown") << "20 99" << 0 << 0;
    }
    void ninePinCommands() {
        QFETCH(QString, msg);
        QFETCH(int, tally);
        QFETCH(int, speed);
        tckey k;
        k.s9in2x(testbytes::parse(msg.toStdString()));
        QCOMPARE(k.tally, tally);
        QCOMPARE(k.speed, speed);
    }

    void ninePinCueUpEditAndShortMessages() {
        tckey k;
        // The time follows the two command bytes as frames, seconds, minutes, hours, each with its
        // decimal digits in the two nibbles, so 22 33 45 17 reads 17:45:33:22.
        k.s9in2x(testbytes::parse("24 31 22 33 45 17"));
        QVERIFY(k.cued);
        QCOMPARE(k.tally, 1);
        QCOMPARE(k.caption, QString("17:45:33:22"));
        k.s9in2x(testbytes::parse("20 65"));
        // Transport code 18 is ignored on a halted key, but this 9-pin command sets record there
        // too: byte 1 goes from A0 to A2 and byte 4 gets 0x10.
        QVERIFY(k.record);  // holds also while halted
        QCOMPARE(int(k.status(1)), 0xA2);
        QCOMPARE(int(k.status(4)), 0x10);
        k.s9in2x(testbytes::parse("20 64"));
        QVERIFY(!k.record);
        QCOMPARE(int(k.status(4)), 0);
        // Each message lacks a byte its command needs: the second command byte, the jog speed, the
        // hours. These must throw rather than read past the end.
        QVERIFY_THROWS_EXCEPTION(OutOfBoundsException, k.s9in2x(testbytes::parse("20")));
        QVERIFY_THROWS_EXCEPTION(OutOfBoundsException, k.s9in2x(testbytes::parse("21 21")));
        QVERIFY_THROWS_EXCEPTION(OutOfBoundsException, k.s9in2x(testbytes::parse("24 31 22 33 45")));
        QVERIFY_THROWS_EXCEPTION(OutOfBoundsException, k.rec2status(testbytes::parse("01")));
        k.rec2status(testbytes::parse("05 0C"));
        QCOMPARE(int(k.status(5)), 5);
        QCOMPARE(int(k.status(12)), 12);
    }

    void statusReplies() {
        tckey k;
        // The low nibble of the first byte gives the number of data bytes, here A = 10. They fill
        // the status from byte 0 and the last six bytes stay zero. Playing sets tally to 3 but
        // leaves speed at 0.
        k.parsestatus(testbytes::parse("7A 20 00 01 80 00 00 00 00 00 00 00"));
        QCOMPARE(statushex(k), QString("00 01 80 00 00 00 00 00 00 00 00 00 00 00 00 00"));
        QCOMPARE(k.tally, 3);
        QVERIFY(!k.record);
        QVERIFY(!k.cued);
        QCOMPARE(k.speed, 0);
        k.statstr = "kept";
        // Parsing the same reply again must leave a text stored in between alone.
        k.parsestatus(testbytes::parse("7A 20 00 01 80 00 00 00 00 00 00 00"));
        QCOMPARE(k.statstr, QString("kept"));
        // Announces three data bytes but carries two.
        QVERIFY_THROWS_EXCEPTION(OutOfBoundsException, k.parsestatus(testbytes::parse("73 20 00 01")));
    }

    // Byte 0 picks the text: 31 holds the values of all three faults and Local comes first, 30
    // gives No Ref ahead of No Tape. Byte 1 picks the tally, and a mixed value such as 05 picks
    // none. Record comes from 0x02 in byte 1 or 0x10 in byte 4, cued from 0x01 in byte 2.
    void statusDerivedState_data() {
        QTest::addColumn<QString>("msg");
        QTest::addColumn<QString>("statstr");
        QTest::addColumn<int>("tally");
        QTest::addColumn<bool>("record");
        QTest::addColumn<bool>("cued");
        QTest::newRow("local wins") << "75 20 31 20 00 00 00" << "Local" << 1 << false << false;
        QTest::newRow("no tape") << "75 20 20 08 00 00 00" << "No Tape" << 6 << false << false;
        QTest::newRow("no ref") << "75 20 30 04 00 00 00" << "No Ref" << 5 << false << false;
        QTest::newRow("81 plays") << "75 20 00 81 00 00 00" << "" << 3 << false << false;
        QTest::newRow("80 keeps") << "75 20 00 80 00 00 00" << "" << 9 << false << false;
        QTest::newRow("05 keeps") << "75 20 00 05 00 00 00" << "" << 9 << false << false;
        QTest::newRow("record bit") << "75 20 00 03 00 00 00" << "" << 3 << true << false;
        QTest::newRow("record byte 4") << "75 20 00 00 01 00 10" << "" << 9 << true << true;
    }
    void statusDerivedState() {
        QFETCH(QString, msg);
        QFETCH(QString, statstr);
        QFETCH(int, tally);
        QFETCH(bool, record);
        QFETCH(bool, cued);
        tckey k;
        // No row's status yields 9, so a 9 afterwards proves that the tally was left alone.
        k.tally = 9;
        k.parsestatus(testbytes::parse(msg.toStdString()));
        QCOMPARE(k.statstr, statstr);
        QCOMPARE(k.tally, tally);
        QCOMPARE(k.record, record);
        QCOMPARE(k.cued, cued);
    }

    void builtReplies() {
        tckey k;
        k.cmdin(3);
        // The high nibble of the argument is the first status byte and the low nibble the count.
        // 04 sends bytes 0 to 3, F1 sends byte 15 alone, and F2 would need byte 16 and throws.
        QCOMPARE(hex(k.buildstatustally(0x04)), std::string("74 20 00 81 80 00"));
        QCOMPARE(hex(k.buildstatustally(0xF1)), std::string("71 20 00"));
        QVERIFY_THROWS_EXCEPTION(OutOfBoundsException, k.buildstatustally(0xF2));
        k.setpoz("01:02:03:04");
        // The time goes out frames first. The argument makes no difference to the reply, as the
        // next call with 0x55 shows.
        QCOMPARE(hex(k.buildpoztally(0)), std::string("74 04 04 03 02 01"));
        QCOMPARE(hex(k.buildpoztally(0x55)), std::string("74 04 04 03 02 01"));
    }

    void stepAndStandard() {
        tckey k;
        k.setpoz("00:00:00:24");
        k.inc();
        QCOMPARE(k.caption, QString("00:00:01:00"));
        k.setpoz("00:00:00:00");
        k.dec();
        QCOMPARE(k.caption, QString("23:59:59:24"));
        // A plain store changes the text but not frames. setstd() then works the position out
        // again from the caption: 10 s x 25 = 250.
        k.caption = "00:00:10:00";
        k.setstd(3);
        QCOMPARE(k.tcstd, 3);
        QCOMPARE(k.frames, 250.0);
        // Only the tally changes here; cmdin(5) would also set the speed to 3000.
        k.settally(5);
        QCOMPARE(k.tally, 5);
        QCOMPARE(k.speed, 0);
    }
};

WIDGET_TEST_MAIN(TestTckey)
#include "test_tckey.moc"
