// Track-arm window: controls, single instance, the panels' sends and the simulated transport.
#include <QLabel>
#include <QPushButton>

#include "dialogs.h"
#include "keybd.h"
#include "qtestmain.h"
#include "recpanelkeys.h"
#include "tckey.h"
#include "trackarmfixture.h"

// Steps the track-arm window by hand and compares the exact MIDI text it produces. Before each
// test, init builds new wiring and a window whose timer is stopped; the test then presses keys or
// runs Timer1_Action, often through ticks, and checks sent() and the widgets' public state.
// Reading sent() also empties the output list, so many tests call it once beforehand to discard
// earlier lines. The expected strings are whole messages in hexadecimal, which ties the tests to
// byte layout and send order.
class TestTrackarmf : public QObject {
    Q_OBJECT
    std::unique_ptr<trackarmwiring> wire;
    // Not owned here: the window deletes itself once closed, so this pointer must not be used
    // after that.
    trackarmf* w = nullptr;

    // n timer steps, each returning what it sent.
    QStringList ticks(int n) {
        // One entry per tick, with "-" for a silent one, so that the list also shows in which tick
        // a message went out.
        QStringList all;
        for (int i = 0; i < n; ++i) {
            w->Timer1_Action();
            const QStringList one = wire->sent();
            all << (one.isEmpty() ? QString("-") : one.join(" | "));
        }
        return all;
    }

private slots:
    void init() {
        wire = std::make_unique<trackarmwiring>();
        w = &wire->freshwindow();
    }
    void cleanup() {
        wire.reset();
        w = nullptr;
    }

    void windowAndControls() {
        // The fixture stopped its window's timer, so a new window is needed to see that the
        // constructor starts it. From here on w dangles and only t may be used.
        trackarmwiring::closewindow();
        trackarmf& t = trackarmf::instance();
        QVERIFY(!t.isVisible());
        QCOMPARE(t.windowTitle(), QString("TrackArm Cmds"));
        QCOMPARE(t.size(), QSize(228, 395));
        QCOMPARE(t.minimumSize(), t.maximumSize());
        QVERIFY(t.windowFlags() & Qt::WindowCloseButtonHint);
        QVERIFY(t.windowFlags() & Qt::WindowMinimizeButtonHint);
        QVERIFY(!(t.windowFlags() & Qt::WindowMaximizeButtonHint));
        QVERIFY(t.Timer1()->isActive());
        QCOMPARE(t.Timer1()->interval(), 100);

        QCOMPARE(t.recpanel1()->geometry(), QRect(0, 20, 228, 116));
        QCOMPARE(t.recpanel2()->geometry(), QRect(0, 160, 228, 116));
        QCOMPARE(t.StaticText1()->geometry(), QRect(0, 1, 220, 20));
        QCOMPARE(t.StaticText1()->text(), QString("Record Commands Out"));
        QCOMPARE(t.StaticText2()->geometry(), QRect(2, 140, 100, 20));
        QCOMPARE(t.StaticText2()->text(), QString("Record Tallies"));
        QCOMPARE(t.CheckBox1()->geometry(), QRect(2, 281, 79, 20));
        QCOMPARE(t.CheckBox1()->text(), QString("Tally Rq"));
        QCOMPARE(t.mtcf()->geometry(), QRect(90, 281, 56, 20));
        QCOMPARE(t.mtcf()->text(), QString("MTC"));
        QVERIFY(!t.CheckBox1()->isChecked() && !t.mtcf()->isChecked());
        QCOMPARE(t.BevelButton1()->geometry(), QRect(155, 278, 39, 22));
        QCOMPARE(t.BevelButton1()->text(), QString("Step"));
        const char* captions[] = {"Stop", "Play", "Locate"};
        const int lefts[] = {10, 81, 151};
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(t.rkey(i)->geometry(), QRect(lefts[i], 346, 59, 29));
            QCOMPARE(t.rkey(i)->caption, QString(captions[i]));
            QVERIFY(!t.rkey(i)->lit);
        }
        QCOMPARE(t.rpoz()->geometry(), QRect(9, 304, 201, 36));
        QCOMPARE(t.rpoz()->caption, QString("00:00:00:00"));
        QVERIFY(t.rpoz()->lit);
        for (recpanel* p : {t.recpanel1(), t.recpanel2()}) {
            QVERIFY(p->showarec && p->showonoff);
            // With both upper rows shown, the 228 x 116 panel has five rows: height (116 - 4 * 4)
            // / 5 = 20, width (228 - 7 * 4) / 8 = 25, and the first track row starts at 2 * (20 +
            // 4) = 48.
            QCOMPARE(p->qvk(0)->geometry(), QRect(0, 48, 25, 20));
            QVERIFY(p->Editoff()->lit && !p->editonf);
        }
        t.show();
        QVERIFY(QTest::qWaitForWindowExposed(&t));
    }

    void singleInstanceCreatedAnewAfterClose() {
        QCOMPARE(&trackarmf::instance(), w);
        QCOMPARE(trackarmf::existing(), w);
        // Leaves a lit key and a running transport behind, so that the zeros checked on the new
        // window prove that no state was carried over.
        press(w->recpanel2()->qvk(0));
        w->rkey_MouseDown(1, 0, 0);
        QPointer<trackarmf> old(w);
        QTimer* oldtimer = w->Timer1();
        // The fixture stopped this timer; unless it runs again, the check after close would pass
        // without closeEvent doing anything.
        oldtimer->start();
        w->close();
        // Closing only posts the deletion, so the timer, a child of the window, can still be
        // examined here.
        QVERIFY(!oldtimer->isActive());
        QVERIFY(!trackarmf::existing());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(old.isNull());

        trackarmf& fresh = trackarmf::instance();
        QVERIFY(!fresh.isVisible());
        QVERIFY(fresh.Timer1()->isActive());
        QCOMPARE(fresh.rpoz()->speed, 0);
        QCOMPARE(fresh.rpoz()->caption, QString("00:00:00:00"));
        QVERIFY(!fresh.recpanel2()->qvk(0)->lit);
        QCOMPARE(fresh.recpanel2()->reccmd[1], uint8_t(0));
        fresh.Timer1()->stop();
        w = &fresh;
    }

    void controllerPanelSendsCommands() {
        wire->sent();
        press(w->recpanel1()->qvk(0));
        press(w->recpanel1()->areck(3));  // "A4": raised, carried as nothing
        press(w->recpanel1()->editon());
        press(w->recpanel1()->Editoff());
        press(w->recpanel1()->ArmAll());
        // Track 1 is bit 5 of the first seven-bit data byte, giving 20; track 24 is bit 5 + 23 =
        // 28, which is bit 0 of the fifth byte, giving 01. "A4" has no bit in the message, so the
        // second line repeats the first.
        QCOMPARE(wire->sent(), QStringList({
            "L F0 7F 7F 06 40 07 4F 05 20 00 00 00 00 F7",
            "L F0 7F 7F 06 40 07 4F 05 20 00 00 00 00 F7",
            "L F0 7F 7F 06 06 F7",
            "L F0 7F 7F 06 07 F7",
            "L F0 7F 7F 06 40 07 4F 05 7D 7F 7F 7F 01 F7",
        }));
        press(w->recpanel1()->areck(6));  // "I" sends nothing
        QCOMPARE(wire->sent(), QStringList());
    }

    void devicePanelSendsResponses() {
        wire->sent();
        press(w->recpanel2()->qvk(23));
        press(w->recpanel2()->editon());
        press(w->recpanel2()->editon());
        press(w->recpanel2()->Editoff());
        // The field is 4E while Edit On is set and 4F otherwise. Pressing Edit On twice sends
        // twice, since the panel raises its signal without looking for a change.
        QCOMPARE(wire->sent(), QStringList({
            "L F0 7F 7F 07 4F 05 00 00 00 00 01 F7",
            "L F0 7F 7F 07 4E 05 00 00 00 00 01 F7",
            "L F0 7F 7F 07 4E 05 00 00 00 00 01 F7",
            "L F0 7F 7F 07 4F 05 00 00 00 00 01 F7",
        }));
    }

    void transportFullFrames_data() {
        // The hour byte of a full frame also carries the frame rate: hex 20 is hour 0 at 25 frames
        // per second, and hex 37 is 20 + 17, hour 23.
        QTest::addColumn<int>("code");
        QTest::addColumn<QStringList>("out");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("withmtc");  // the third tick, with "MTC" ticked
        QTest::newRow("play") << 3
            << QStringList{"L F0 7F 7F 01 01 20 00 00 01 F7", "L F0 7F 7F 01 01 20 00 00 02 F7"}
            << "00:00:00:02" << "";
        QTest::newRow("fast forward") << 5
            << QStringList{"L F0 7F 7F 01 01 20 00 01 05 F7", "L F0 7F 7F 01 01 20 00 02 0A F7"}
            << "00:00:02:10" << "L F0 7F 7F 01 01 20 00 03 0F F7";
        // Winding moves 1 second 5 frames per tick, so one step back from zero is 23:59:58:20,
        // sent as 37 3B 3A 14.
        QTest::newRow("rewind wraps below zero") << 6
            << QStringList{"L F0 7F 7F 01 01 37 3B 3A 14 F7", "L F0 7F 7F 01 01 37 3B 39 0F F7"}
            << "23:59:57:15" << "L F0 7F 7F 01 01 37 3B 38 0A F7";
        QTest::newRow("stop") << 1 << QStringList{"-", "-"} << "00:00:00:00" << "-";
        QTest::newRow("pause") << 2 << QStringList{"-", "-"} << "00:00:00:00" << "-";
    }
    void transportFullFrames() {
        QFETCH(int, code);
        QFETCH(QStringList, out);
        QFETCH(QString, shown);
        QFETCH(QString, withmtc);
        w->rpoz()->cmdin(code);
        wire->sent();
        QCOMPARE(ticks(2), out);
        QCOMPARE(w->rpoz()->caption, shown);
        // "MTC" ticked changes nothing while winding or halted with no cycle under way.
        if (code != 3) {
            w->mtcf()->setChecked(true);
            QCOMPARE(ticks(1), QStringList{withmtc});
        }
    }

    void playKeyAndStopKey() {
        wire->sent();
        press(w->rkey(1));
        QCOMPARE(wire->sent(), QStringList());  // nothing sent at once
        QCOMPARE(ticks(1), QStringList{"L F0 7F 7F 01 01 20 00 00 01 F7"});
        QCOMPARE(w->rpoz()->caption, QString("00:00:00:01"));
        press(w->rkey(0));
        QCOMPARE(ticks(2), QStringList({"-", "-"}));
        QCOMPARE(w->rpoz()->tally, 1);
    }

    void quarterFramesAtPlaySpeed() {
        w->mtcf()->setChecked(true);
        press(w->rkey(1));
        wire->sent();
        // The high digit of the data byte numbers the piece, 0 to 7, and the low digit carries
        // part of the timecode. The first piece moves the position on by two frames, so this cycle
        // carries frame 2.
        QCOMPARE(ticks(1), QStringList{"S F1 02"});
        QCOMPARE(w->rpoz()->caption, QString("00:00:00:02"));
        QCOMPARE(ticks(7), QStringList({"S F1 10", "S F1 20", "S F1 30", "S F1 40", "S F1 50",
                                        "S F1 60", "S F1 74"}));
        QCOMPARE(ticks(1), QStringList{"S F1 04"});  // next cycle: two frames on
    }

    // A cycle under way is finished before the transport goes silent or sends full frames.
    void startedCycleIsFinished_data() {
        QTest::addColumn<int>("code");
        QTest::addColumn<QStringList>("after");
        QTest::newRow("stop") << 1 << QStringList{"S F1 40", "S F1 50", "S F1 60", "S F1 74", "-", "-"};
        // The cycle left the position at frame 2, so the first winding step of 1 second 5 frames
        // gives 00:00:01:07.
        QTest::newRow("fast forward") << 5
            << QStringList{"S F1 40", "S F1 50", "S F1 60", "S F1 74", "L F0 7F 7F 01 01 20 00 01 07 F7",
                           "L F0 7F 7F 01 01 20 00 02 0C F7"};
    }
    void startedCycleIsFinished() {
        QFETCH(int, code);
        QFETCH(QStringList, after);
        w->mtcf()->setChecked(true);
        w->rpoz()->cmdin(3);
        wire->sent();
        QCOMPARE(ticks(4), QStringList({"S F1 02", "S F1 10", "S F1 20", "S F1 30"}));
        // Four of eight pieces are out, so mtcphase is not zero and the timer keeps calling mtcgen
        // until the cycle ends.
        w->rpoz()->cmdin(code);
        QCOMPARE(ticks(6), after);
    }

    void untickingMidCycleKeepsThePhase() {
        w->mtcf()->setChecked(true);
        w->rpoz()->cmdin(3);
        wire->sent();
        QCOMPARE(ticks(3), QStringList({"S F1 02", "S F1 10", "S F1 20"}));
        w->mtcf()->setChecked(false);
        // Unticked, the tick goes to adjpoz, which moves one frame on from 00:00:00:02 and leaves
        // mtcphase alone; ticking again therefore resumes with piece 3.
        QCOMPARE(ticks(1), QStringList{"L F0 7F 7F 01 01 20 00 00 03 F7"});
        QCOMPARE(w->rpoz()->mtcphase, 3);
        w->mtcf()->setChecked(true);
        QCOMPARE(ticks(1), QStringList{"S F1 30"});
    }

    void stepSendsOneQuarterFrame() {
        wire->sent();
        QTest::mouseClick(w->BevelButton1(), Qt::LeftButton);
        QCOMPARE(wire->sent(), QStringList{"S F1 02"});
        QCOMPARE(w->rpoz()->caption, QString("00:00:00:02"));
        QTest::mouseClick(w->BevelButton1(), Qt::LeftButton);
        QCOMPARE(wire->sent(), QStringList{"S F1 10"});
        QCOMPARE(w->rpoz()->caption, QString("00:00:00:02"));
        QCOMPARE(ticks(1), QStringList{"-"});  // stopped, "MTC" unticked
    }

    void tallyRqChangesNothing() {
        wire->sent();
        QTest::mouseClick(w->CheckBox1(), Qt::LeftButton);
        QVERIFY(w->CheckBox1()->isChecked());
        // The list is read after the step, so a message from the click itself would show in this
        // entry too.
        QCOMPARE(ticks(1), QStringList{"-"});
        QCOMPARE(wire->sent(), QStringList());
    }

    void locateKey_data() {
        QTest::addColumn<bool>("ok");
        QTest::newRow("OK") << true;
        QTest::newRow("Abort") << false;
    }
    void locateKey() {
        QFETCH(bool, ok);
        w->rpoz()->cmdin(3);
        // One tick moves the position to 00:00:00:01, which lets the Abort case tell an untouched
        // position from a reset one.
        w->Timer1_Action();
        wire->sent();
        // The handler has to be in place before the press, since the keypad is opened and answered
        // while the press is still running.
        nextmodal<keybd> keypad([ok](keybd* k) {
            QCOMPARE(k->poz()->caption, QString("00:00:00:00"));
            k->poz()->setcaption(QStringLiteral("01:02:03:04"));
            press(ok ? k->kok() : k->kabort());
        });
        press(w->rkey(2));
        QVERIFY(keypad.seen());
        QCOMPARE(wire->sent(), QStringList());
        if (ok) {
            QCOMPARE(w->rpoz()->caption, QString("01:02:03:04"));
            QCOMPARE(w->rpoz()->lastloc, QString("01:02:03:04"));
            QCOMPARE(w->rpoz()->speed, 0);
            QVERIFY(w->rpoz()->cued);
            QCOMPARE(ticks(1), QStringList{"-"});
        } else {
            QCOMPARE(w->rpoz()->caption, QString("00:00:00:01"));
            QCOMPARE(w->rpoz()->speed, 100);
            QCOMPARE(w->rpoz()->lastloc, QString("00:00:00:00"));
        }
    }
};

WIDGET_TEST_MAIN(TestTrackarmf)
#include "test_trackarmf.moc"
