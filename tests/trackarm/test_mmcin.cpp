// MMC commands and responses received from the unit: what they do to the track-arm window,
// the texts they return and the responses they send.
#include "qtestmain.h"
#include "recpanelkeys.h"
#include "tckey.h"
#include "trackarmfixture.h"

namespace {

MemoryBlock mb(const QString& hex) { return testbytes::mb(hex.toStdString()); }

// Same shape as lights() returns: 24 track digits, a space, 7 auxiliary digits. One comparison
// therefore covers all 31 keys.
const QString dark = QString(24, '0') + " 0000000";

// The packet split as a slow sender does: F0 7F 7F alone, then the rest, reassembled.
void receiveinpieces(const QString& rest) {
    // The head has no F7, so the engine must hold these three bytes until the tail brings the end
    // byte; only then is there a whole message to act on.
    MemoryBlock head = mb("F0 7F 7F");
    midisr::parsemidimb3(head);
    MemoryBlock tail = mb(rest);
    midisr::parsemidimb3(tail);
}

}  // namespace

// Qt Test runs init() before and cleanup() after each test function and each data row, so every
// case starts from a fresh window. recpanel1() is the controller side, which sends commands and
// follows responses; recpanel2() is the device side, which obeys commands and answers them. Tests
// feed bytes straight into Mmccmd() and Mmctally() or through midisr::parsemidimb3(), then compare
// panels, transport and the messages wire->sent() recorded.
class TestMmcin : public QObject {
    Q_OBJECT
    std::unique_ptr<trackarmwiring> wire;
    // Not owned. It points at the window obtained through wire, and messageCreatesHiddenWindow()
    // has to repoint it after closing that window.
    trackarmf* w = nullptr;

private slots:
    void init() {
        wire = std::make_unique<trackarmwiring>();
        w = &wire->freshwindow();
        // sent() returns the recorded messages and empties the record, so this call drops whatever
        // opening the window sent and each test counts from nothing.
        wire->sent();
    }
    void cleanup() {
        wire.reset();
        w = nullptr;
    }

    // Every command and field, with the device panel in Edit Off and nothing armed.
    void commandTexts_data() {
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("sent");
        const QStringList none;
        // The device answers with field 4F in Edit Off and 4E in Edit On. 05 is the number of
        // bitmap bytes that follow, all zero while nothing is armed.
        const QString ready = "L F0 7F 7F 07 4F 05 00 00 00 00 00 F7";
        const QString status = "L F0 7F 7F 07 4E 05 00 00 00 00 00 F7";
        QTest::newRow("stop") << "F0 7F 7F 06 01 F7" << "" << none;
        QTest::newRow("play") << "F0 7F 7F 06 02 F7" << "" << none;
        QTest::newRow("deferred play") << "F0 7F 7F 06 03 F7" << "" << none;
        QTest::newRow("fast forward") << "F0 7F 7F 06 04 F7" << "" << none;
        QTest::newRow("rewind") << "F0 7F 7F 06 05 F7" << "" << none;
        QTest::newRow("record strobe") << "F0 7F 7F 06 06 F7" << "" << QStringList{status};
        // Edit is already off here, yet record exit is still answered; the response does not
        // depend on a change of state.
        QTest::newRow("record exit") << "F0 7F 7F 06 07 F7" << "" << QStringList{ready};
        QTest::newRow("pause") << "F0 7F 7F 06 09 F7" << "" << none;
        QTest::newRow("eject") << "F0 7F 7F 06 0A F7" << "" << none;
        QTest::newRow("variable play") << "F0 7F 7F 06 45 03 41 00 00 F7" << "" << none;
        QTest::newRow("write offset") << "F0 7F 7F 06 40 06 04 21 00 00 00 00 F7" << "Write Offset" << none;
        // Writing the bitmap the panel already holds is no change, so the text comes back but no
        // response goes out. The next row sets one bit and is answered.
        QTest::newRow("write track arm, unchanged") << "F0 7F 7F 06 40 07 4F 05 00 00 00 00 00 F7"
                                                    << "Write Track Arm" << none;
        QTest::newRow("write track arm, track 1") << "F0 7F 7F 06 40 07 4F 05 20 00 00 00 00 F7"
            << "Write Track Arm" << QStringList{"L F0 7F 7F 07 4F 05 20 00 00 00 00 F7"};
        QTest::newRow("write input monitor") << "F0 7F 7F 06 40 07 53 05 20 00 00 00 00 F7"
                                             << "Write Input Monitor" << none;
        QTest::newRow("write track mute") << "F0 7F 7F 06 40 07 62 05 20 00 00 00 00 F7"
                                          << "Write Track Mute" << none;
        QTest::newRow("write other") << "F0 7F 7F 06 40 02 4D 01 F7" << "MMC Write" << none;
        QTest::newRow("read selected") << "F0 7F 7F 06 42 01 01 F7" << "Read Selected position" << none;
        QTest::newRow("read offset") << "F0 7F 7F 06 42 01 04 F7" << "Read Offset" << none;
        QTest::newRow("read motion tally") << "F0 7F 7F 06 42 01 48 F7" << "Read Motion Tally" << none;
        QTest::newRow("read record status") << "F0 7F 7F 06 42 01 4D F7" << "Read Record Status" << none;
        // A read of 4E is answered only in Edit On; recordStrobeAndReads() covers that side.
        QTest::newRow("read track record, edit off") << "F0 7F 7F 06 42 01 4E F7" << "Read Track Record"
                                                     << none;
        // Two fields are asked for, 4F then 4E, and the text names the first. The single response
        // fits the row above, where 4E alone gets no answer in Edit Off.
        QTest::newRow("read track arm") << "F0 7F 7F 06 42 02 4F 4E F7" << "Read Track Arm"
                                        << QStringList{ready};
        QTest::newRow("read input monitor") << "F0 7F 7F 06 42 01 53 F7" << "Read Input Monitor" << none;
        QTest::newRow("read track mute") << "F0 7F 7F 06 42 01 62 F7" << "Read Track Mute" << none;
        QTest::newRow("read other") << "F0 7F 7F 06 42 01 7F F7" << "MMC Read" << none;
        QTest::newRow("locate") << "F0 7F 7F 06 44 06 01 21 02 03 04 00 F7" << "MMC Locate" << none;
    }
    void commandTexts() {
        QFETCH(QString, message);
        QFETCH(QString, text);
        QFETCH(QStringList, sent);
        MemoryBlock m = mb(message);
        QCOMPARE(QString::fromStdString(w->Mmccmd(m)), text);
        // Compared as a whole list, so an extra response fails the row just as a missing one does.
        QCOMPARE(wire->sent(), sent);
    }

    void transportCommands_data() {
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("tally");
        // Signed: 100 while playing, 3000 for fast forward, -3000 for rewind, 0 at rest. A fresh
        // window has tally 0 and speed 0, as the variable play row shows, so for stop and pause it
        // is the tally that proves the command arrived.
        QTest::addColumn<int>("speed");
        QTest::newRow("stop") << "F0 7F 7F 06 01 F7" << 1 << 0;
        QTest::newRow("play") << "F0 7F 7F 06 02 F7" << 3 << 100;
        QTest::newRow("play to device 00") << "F0 7F 00 06 02 F7" << 3 << 100;
        QTest::newRow("deferred play") << "F0 7F 7F 06 03 F7" << 3 << 100;
        QTest::newRow("fast forward") << "F0 7F 7F 06 04 F7" << 5 << 3000;
        QTest::newRow("rewind") << "F0 7F 7F 06 05 F7" << 6 << -3000;
        QTest::newRow("pause") << "F0 7F 7F 06 09 F7" << 2 << 0;
        // 01 is obeyed and the 02 behind it ignored; had play been run as well, the result would
        // be 3 and 100.
        QTest::newRow("only the first command") << "F0 7F 7F 06 01 02 F7" << 1 << 0;
        QTest::newRow("variable play does nothing") << "F0 7F 7F 06 45 03 41 00 00 F7" << 0 << 0;
    }
    void transportCommands() {
        QFETCH(QString, message);
        QFETCH(int, tally);
        QFETCH(int, speed);
        MemoryBlock m = mb(message);
        w->Mmccmd(m);
        QCOMPARE(w->rpoz()->tally, tally);
        QCOMPARE(w->rpoz()->speed, speed);
    }

    // Through the engine: the monitor line names the message; an empty text becomes " Midi Command".
    void monitorLines() {
        MemoryBlock play = mb("F0 7F 00 06 02 F7");
        midisr::parsemidimb3(play);
        // Two spaces before "Midi Command": one separates the bytes from the text, the other
        // belongs to the substituted text itself.
        QCOMPARE(QString::fromStdString(wire->rec.listin.at(0)), QString("parsesysx: F0 7F 00 06 02 F7  Midi Command"));
        MemoryBlock locate = mb("F0 7F 7F 06 44 06 01 21 02 03 04 00 F7");
        midisr::parsemidimb3(locate);
        QVERIFY(QString::fromStdString(wire->rec.listin.at(0)).endsWith("MMC Locate"));
        // 07 in place of 06 sends the message down the response path, whose empty text gets a
        // different substitute.
        MemoryBlock tally = mb("F0 7F 7F 07 01 F7");
        midisr::parsemidimb3(tally);
        QVERIFY(QString::fromStdString(wire->rec.listin.at(0)).endsWith(" Midi Tally"));
    }

    void recordStrobeAndReads() {
        MemoryBlock strobe = mb("F0 7F 7F 06 06 F7");
        w->Mmccmd(strobe);
        w->Mmccmd(strobe);  // already in Edit On: answered all the same
        QVERIFY(w->recpanel2()->editonf);
        QVERIFY(w->recpanel2()->editon()->lit && !w->recpanel2()->Editoff()->lit);
        const QString status = "L F0 7F 7F 07 4E 05 00 00 00 00 00 F7";
        QCOMPARE(wire->sent(), QStringList({status, status}));
        MemoryBlock read4e = mb("F0 7F 7F 06 42 01 4E F7");
        MemoryBlock read4f = mb("F0 7F 7F 06 42 01 4F F7");
        w->Mmccmd(read4e);
        w->Mmccmd(read4f);
        // In Edit On a read of 4E and a read of 4F are both answered with the 4E form, hence two
        // equal messages.
        QCOMPARE(wire->sent(), QStringList({status, status}));
        MemoryBlock exit = mb("F0 7F 7F 06 07 F7");
        w->Mmccmd(exit);
        QVERIFY(!w->recpanel2()->editonf && w->recpanel2()->Editoff()->lit);
        w->Mmccmd(read4e);
        // One message for two calls: the exit is answered with 4F, and the read of 4E after it
        // gets nothing because edit is off again.
        QCOMPARE(wire->sent(), QStringList{"L F0 7F 7F 07 4F 05 00 00 00 00 00 F7"});
    }

    void writeTrackArmSetsDevicePanel() {
        MemoryBlock arm = mb("F0 7F 7F 06 40 07 4F 05 3D 01 00 00 01 F7");  // V A3 A1 A2 tracks 1 3 24
        w->Mmccmd(arm);
        // The first bitmap byte 3D is 20+10+08+04+01: track 1, A2, A1, A3 and V. The next byte's
        // 01 is track 3 and the last byte's 01 is track 24. The auxiliary digits run A1 A2 A3 A4 V
        // A I, which gives 1110100.
        QCOMPARE(lights(*w->recpanel2()), QString("101") + QString(20, '0') + "1 1110100");
        QCOMPARE(wire->sent(), QStringList{"L F0 7F 7F 07 4F 05 3D 01 00 00 01 F7"});
        w->Mmccmd(arm);  // the same bitmap again: no change, no response
        QCOMPARE(wire->sent(), QStringList());
        // A command touches the device panel only; the controller panel would change through a
        // response, and none is looped back here.
        QCOMPARE(lights(*w->recpanel1()), dark);
    }

    void locateMovesTransport() {
        MemoryBlock play = mb("F0 7F 7F 06 02 F7");
        w->Mmccmd(play);
        MemoryBlock locate = mb("F0 7F 7F 06 44 06 01 21 02 03 04 00 F7");
        w->Mmccmd(locate);
        // The hour byte 21 carries the time code type in its upper bits, so only its low five
        // bits, 1, reach the caption. The trailing 00 is not shown.
        QCOMPARE(w->rpoz()->caption, QString("01:02:03:04"));
        QCOMPARE(w->rpoz()->speed, 100);
        QCOMPARE(wire->sent(), QStringList());
        // One tick moves the running transport on by a frame, 04 to 05, and sends the position as
        // a full frame message, with the type bits still in the hour byte.
        w->Timer1_Action();
        QCOMPARE(wire->sent(), QStringList{"L F0 7F 7F 01 01 21 02 03 05 F7"});
    }

    void responsesSetControllerPanel_data() {
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("lights");
        QTest::addColumn<bool>("editon");
        // The state the test sets up beforehand. Rows that expect it back are fields that must
        // leave the panel alone.
        const QString armed = QString(24, '1') + " 1111111";
        QTest::newRow("offset") << "F0 7F 7F 07 04 21 00 00 00 00 F7" << "Offset" << armed << false;
        QTest::newRow("track record status, all clear") << "F0 7F 7F 07 4E 05 00 00 00 00 00 F7"
                                                        << "Track record" << dark << true;
        // 02 in the first byte is a bit no key uses, so the auxiliary row stays dark. 40 in the
        // second byte is track 9 and 01 in the last is track 24.
        QTest::newRow("track record ready, track 9 and 24") << "F0 7F 7F 07 4F 05 02 40 00 00 01 F7"
            << "Track Arm" << QString(8, '0') + "1" + QString(14, '0') + "1 0000000" << false;
        QTest::newRow("input monitor") << "F0 7F 7F 07 53 05 00 00 00 00 00 F7" << "Write Input Monitor"
                                       << armed << false;
        QTest::newRow("track mute") << "F0 7F 7F 07 62 05 00 00 00 00 00 F7" << "Write Track Mute"
                                    << armed << false;
        QTest::newRow("other") << "F0 7F 7F 07 48 01 00 F7" << "" << armed << false;
    }
    void responsesSetControllerPanel() {
        QFETCH(QString, message);
        QFETCH(QString, text);
        QFETCH(QString, lights);
        QFETCH(bool, editon);
        recpanel* p = w->recpanel1();
        QTest::mouseClick(p->ArmAll(), Qt::LeftButton);  // every key lit
        // Drops the command the click on Arm All has just sent, so the later checks see only what
        // the response causes.
        wire->sent();
        // The spies prove that a response sets the edit state silently. If it raised the key
        // events, the controller would send a new command for each response and the two sides
        // could answer each other without end.
        QSignalSpy on(p, &recpanel::newediton);
        QSignalSpy off(p, &recpanel::neweditoff);
        MemoryBlock m = mb(message);
        QCOMPARE(QString::fromStdString(w->Mmctally(m)), text);
        // The global scope is needed: QFETCH declares a local variable called lights, which hides
        // the function.
        QCOMPARE(::lights(*p), lights);
        QCOMPARE(p->editonf, editon);
        QCOMPARE(p->editon()->lit, editon);
        QCOMPARE(p->Editoff()->lit, !editon);
        QVERIFY(p->ArmAll()->lit);
        QCOMPARE(on.count() + off.count(), 0);
        QCOMPARE(wire->sent(), QStringList());  // the controller never answers a response
        QCOMPARE(QString::fromStdString(w->Mmctally(m)), text);  // repeated: nothing further
        QCOMPARE(::lights(*p), lights);
        QCOMPARE(wire->sent(), QStringList());
    }

    // Messages that end before the bytes their case reads are not acted on; bytes after the
    // end byte (a longer buffer) are never taken for the message.
    void shortMessages_data() {
        QTest::addColumn<bool>("command");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("text");
        QTest::newRow("no command byte") << true << "F0 7F 7F 06" << "";
        // The 02 behind the end byte would be play; the speed of 0 checked below shows it was not
        // run.
        QTest::newRow("end byte as command") << true << "F0 7F 7F 06 F7 02" << "";
        QTest::newRow("write without field") << true << "F0 7F 7F 06 40 F7 4F 05 20" << "MMC Write";
        QTest::newRow("read without field") << true << "F0 7F 7F 06 42 01" << "MMC Read";
        QTest::newRow("write track arm without count") << true << "F0 7F 7F 06 40 07 4F F7" << "Write Track Arm";
        // The count promises five bytes and F7 comes after two. Nothing is applied, not even the
        // 20 for track 1 that did arrive.
        QTest::newRow("write track arm, bitmap cut") << true << "F0 7F 7F 06 40 07 4F 05 20 00 F7 00 00 01"
                                                     << "Write Track Arm";
        QTest::newRow("write track arm, no end byte") << true << "F0 7F 7F 06 40 07 4F 05 20 00 00"
                                                      << "Write Track Arm";
        QTest::newRow("locate without frames") << true << "F0 7F 7F 06 44 06 01 21 02 03 F7 04" << "MMC Locate";
        QTest::newRow("response without field") << false << "F0 7F 7F 07" << "";
        QTest::newRow("track record status, bitmap cut") << false << "F0 7F 7F 07 4E 05 20 F7 00 00 01"
                                                         << "Track record";
        QTest::newRow("track record ready without count") << false << "F0 7F 7F 07 4F" << "Track Arm";
    }
    void shortMessages() {
        QFETCH(bool, command);
        QFETCH(QString, message);
        QFETCH(QString, text);
        // A position different from the opening one, so that a reset to zero would show up as well
        // as a wrongly obeyed locate.
        w->rpoz()->setpoz(QStringLiteral("00:00:10:00"));
        MemoryBlock m = mb(message);
        const std::string got = command ? w->Mmccmd(m) : w->Mmctally(m);
        QCOMPARE(QString::fromStdString(got), text);
        QCOMPARE(wire->sent(), QStringList());
        QCOMPARE(lights(*w->recpanel1()), dark);
        QCOMPARE(lights(*w->recpanel2()), dark);
        QVERIFY(!w->recpanel1()->editonf && w->recpanel1()->Editoff()->lit);
        QCOMPARE(w->rpoz()->caption, QString("00:00:10:00"));
        QCOMPARE(w->rpoz()->speed, 0);
    }

    // A shorter count is a whole message: its bitmap applies, the buffer's later bytes do not.
    void shorterCountApplies() {
        // The inner count 01 announces a single bitmap byte, 20 for track 1. Bitmap bytes not sent
        // count as zero, and the response is still written out with all five.
        MemoryBlock arm = mb("F0 7F 7F 06 40 03 4F 01 20 F7 7F 7F 7F 7F");
        QCOMPARE(QString::fromStdString(w->Mmccmd(arm)), QString("Write Track Arm"));
        QCOMPARE(lights(*w->recpanel2()), "1" + QString(23, '0') + " 0000000");
        QCOMPARE(wire->sent(), QStringList{"L F0 7F 7F 07 4F 05 20 00 00 00 00 F7"});
    }

    // Reassembled messages arrive in the engine's longer buffer, which still holds the bytes
    // of an earlier, longer message: a cut LOCATE does not take them as its time.
    void reassembledCutLocateIgnoresOldBytes() {
        receiveinpieces("06 44 06 01 21 02 03 04 00 F7");
        QCOMPARE(w->rpoz()->caption, QString("01:02:03:04"));
        // Laid over the first message, the new bytes put F7 where the minutes were, while the old
        // 03 and 04 still lie where seconds and frames are read.
        receiveinpieces("06 44 06 01 22 F7");
        QCOMPARE(w->rpoz()->caption, QString("01:02:03:04"));
        // A whole message after the cut one must work, which shows that the cut one left the
        // reassembly ready for the next head.
        receiveinpieces("06 44 06 01 22 05 06 07 00 F7");
        QCOMPARE(w->rpoz()->caption, QString("02:05:06:07"));
    }

    // With "Loopback" ticked the two panels exercise each other through the engine.
    void closedLoop() {
        midiio::instance().miditest()->setChecked(true);
        QTest::mouseClick(w->recpanel1()->qvk(1), Qt::LeftButton);
        QCOMPARE(lights(*w->recpanel2()), "01" + QString(22, '0') + " 0000000");
        QTest::mouseClick(w->recpanel1()->editon(), Qt::LeftButton);
        QVERIFY(w->recpanel2()->editonf);
        QVERIFY(w->recpanel1()->editon()->lit);
        // Each click makes exactly one command and one response. The chain stops there because the
        // controller only follows a response; 40 is track 2, kept in the Edit On answer.
        QCOMPARE(wire->sent(), QStringList({
            "L F0 7F 7F 06 40 07 4F 05 40 00 00 00 00 F7",
            "L F0 7F 7F 07 4F 05 40 00 00 00 00 F7",
            "L F0 7F 7F 06 06 F7",
            "L F0 7F 7F 07 4E 05 40 00 00 00 00 F7",
        }));
        // Keys of the device panel answer the controller, which follows them.
        QTest::mouseClick(w->recpanel2()->qvk(23), Qt::LeftButton);
        QCOMPARE(lights(*w->recpanel1()), "01" + QString(21, '0') + "1 0000000");
    }

    // A message that arrives with no window open creates one, hidden, and is applied to it;
    // the new window's own timer then sends a full frame every tick while hidden.
    void messageCreatesHiddenWindow() {
        // Arms a track in the old window so that the dark panel further down proves the new window
        // starts clean rather than inheriting state.
        QTest::mouseClick(w->recpanel2()->qvk(0), Qt::LeftButton);
        trackarmwiring::closewindow();
        QVERIFY(!trackarmf::existing());
        wire->sent();
        MemoryBlock play = mb("F0 7F 7F 06 02 F7");
        // Goes through the engine because w still points at the closed window and must not be used
        // until it is reassigned at the end.
        midisr::parsemidimb3(play);
        trackarmf* fresh = trackarmf::existing();
        QVERIFY(fresh);
        QVERIFY(!fresh->isVisible());
        QCOMPARE(fresh->rpoz()->speed, 100);
        QCOMPARE(lights(*fresh->recpanel2()), dark);
        QStringList frames;
        // Each poll moves the newly sent messages into frames, since sent() empties its record; a
        // plain size check on sent() would lose them. The extra parentheses keep the comma from
        // splitting the macro's arguments.
        QTRY_VERIFY_WITH_TIMEOUT((frames << wire->sent(), frames.size() >= 3), 3000);
        // Only the first three are compared because a poll may collect more. The clock starts at
        // zero and gains one frame per tick.
        QCOMPARE(frames.mid(0, 3), QStringList({"L F0 7F 7F 01 01 20 00 00 01 F7",
                                                "L F0 7F 7F 01 01 20 00 00 02 F7",
                                                "L F0 7F 7F 01 01 20 00 00 03 F7"}));
        QVERIFY(!fresh->isVisible());
        // Gives the fixture a valid pointer again in place of the one to the closed window.
        w = fresh;
    }
};

WIDGET_TEST_MAIN(TestMmcin)
#include "test_mmcin.moc"
