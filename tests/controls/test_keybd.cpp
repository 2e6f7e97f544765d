// Keypad window: typing, cursor walk, Reset, "+" and "-", leaving a real modal show by OK,
// Abort, Return and Escape while a timer goes on, the timecode key's Locate, and the position
// kept in a real "porlenk.ini".
#include <QFile>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>
#include <QWindow>
#include <functional>

#include "config.h"
#include "keybd.h"
#include "operable.h"
#include "tckey.h"
#include "qtestmain.h"

class TestKeybd : public QObject {
    Q_OBJECT
    QTemporaryDir dir;

    // Runs `caller` (by default a plain modal show) and `during` once the keypad is the active
    // modal window and the active window (a user can use it only then). Fails instead of
    // hanging when the show does not end within a few seconds.
    bool showModal(const std::function<void(keybd&)>& during, const std::function<void()>& caller = {}) {
        keybd& k = keybd::instance();
        bool ran = false;
        QTimer poll;
        poll.setInterval(10);
        QElapsedTimer since;
        since.start();
        connect(&poll, &QTimer::timeout, [&] {
            if (!ran && operable(&k)) {
                ran = true;
                during(k);
            } else if (since.elapsed() > 4000) {
                k.hide();
            }
        });
        poll.start();
        if (caller)
            caller();
        else
            k.ShowModal();
        return ran && k.isHidden();
    }
    void type(keybd& k, const QString& keys) {
        for (QChar c : keys) QTest::keyClick(k.poz(), c.toLatin1());
    }

private slots:
    void initTestCase() {
        QVERIFY(dir.isValid());
        config::reset();
        config::setappfolder(dir.path().toStdString());
        config::initconfig("porlenk.ini");
    }

    void opensWithItsLayout() {
        keybd& k = keybd::instance();
        QCOMPARE(k.windowTitle(), QString("Keyboard"));
        QCOMPARE(k.size(), QSize(182, 257));
        QCOMPARE(k.poz()->caption, QString("00:00:00:00"));
        QCOMPARE(k.poz()->geometry(), QRect(40, 10, 103, 28));
        QCOMPARE(k.poz()->textsize, 16);
        QVERIFY(k.poz()->highlight);
        QCOMPARE(k.poz()->offcolor, QRgb(0xFFFFFF));
        QVERIFY(!k.poz()->lit);
        QCOMPARE(k.kabort()->litcolor, QRgb(0xFF0000));
        QVERIFY(k.kabort()->lit && k.kok()->lit);
        QCOMPARE(k.kabort()->textsize, 12);
        QCOMPARE(k.kok()->textsize, 12);
        QCOMPARE(k.numk(5)->geometry(), QRect(68, 134, 45, 30));
        for (int i = 0; i < 10; ++i) QCOMPARE(k.numk(i)->text(), QString::number(i));
        QCOMPARE(&keybd::instance(), &k);
    }

    void firstShowIsCentredAndAMovedWindowKeepsItsPlace() {
        keybd& kb = keybd::instance();
        const QPoint moved(250, 150);
        QVERIFY(showModal([&](keybd& k) {
            // No stored position: centred on the screen.
            const QPoint mid = k.screen()->availableGeometry().center();
            QVERIFY2((k.geometry().center() - mid).manhattanLength() < 100,
                     qPrintable(QString("at %1,%2").arg(k.x()).arg(k.y())));
            // The user drags the window (a move through the window system, not the program).
            k.windowHandle()->setPosition(moved);
            QTRY_COMPARE(k.geometry().topLeft(), moved);
            QTest::keyClick(k.poz(), Qt::Key_Escape);
        }));
        QVERIFY(showModal([&](keybd& k) {
            QCOMPARE(k.geometry().topLeft(), moved);
            QTest::keyClick(k.poz(), Qt::Key_Escape);
        }));
        QCOMPARE(kb.geometry().topLeft(), moved);
    }

    void typingAndReturn() {
        keybd::instance().poz()->setcaption("00:00:00:00");
        QVERIFY(showModal([&](keybd& k) {
            QVERIFY(!k.kvalid);
            QCOMPARE(k.cursor, 3);
            QCOMPARE(k.focusWidget(), k.poz());
            type(k, "1234567");
            QCOMPARE(k.poz()->caption, QString("00:12:34:57"));
            QCOMPARE(k.cursor, 10);
            QCOMPARE(k.poz()->kursor, 10);
            type(k, "8");  // the last digit again
            QCOMPARE(k.poz()->caption, QString("00:12:34:58"));
            type(k, "a\t");  // keys outside the table change nothing
            QTest::keyClick(k.poz(), Qt::Key_Enter);
            QCOMPARE(k.poz()->caption, QString("00:12:34:58"));
            QVERIFY(k.isVisible());
            QTest::keyClick(k.poz(), Qt::Key_Return);
        }));
        QVERIFY(keybd::instance().kvalid);
        QCOMPARE(keybd::instance().poz()->caption, QString("00:12:34:58"));
    }

    void cursorWalk_data() {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("to");
        QTest::newRow("left at 0") << 0 << int(Qt::Key_Left) << 0;
        QTest::newRow("right at 10") << 10 << int(Qt::Key_Right) << 10;
        QTest::newRow("right from 4") << 4 << int(Qt::Key_Right) << 6;
        QTest::newRow("left from 6") << 6 << int(Qt::Key_Left) << 4;
        QTest::newRow("right from 1") << 1 << int(Qt::Key_Right) << 3;
        QTest::newRow("left from 9") << 9 << int(Qt::Key_Left) << 7;
    }
    void cursorWalk() {
        QFETCH(int, from);
        QFETCH(int, key);
        QFETCH(int, to);
        keybd& k = keybd::instance();
        k.cursor = from;
        QTest::keyClick(k.poz(), Qt::Key(key));
        QCOMPARE(k.cursor, to);
        QCOMPARE(k.poz()->kursor, to);
        // The "<" and ">" buttons walk the same way.
        k.cursor = from;
        QTest::mouseClick(key == Qt::Key_Left ? k.BevelButton6() : k.BevelButton7(), Qt::LeftButton);
        QCOMPARE(k.cursor, to);
    }

    void resetAndFrameSteps() {
        keybd& k = keybd::instance();
        k.poz()->setcaption("12:34:56:12");
        k.cursor = 7;
        QTest::mouseClick(k.BevelButton4(), Qt::LeftButton);
        QCOMPARE(k.poz()->caption, QString("00:00:00:00"));
        QCOMPARE(k.cursor, 0);
        QCOMPARE(k.poz()->kursor, 0);
        QTest::mouseClick(k.numk(9), Qt::LeftButton);  // replaces the tens of the hours
        QCOMPARE(k.poz()->caption, QString("90:00:00:00"));
        QCOMPARE(k.cursor, 1);

        struct { const char* from; QPushButton* button; Qt::Key key; const char* to; } cases[] = {
            {"00:00:00:00", k.decpoz(), Qt::Key_Down, "23:59:59:24"},
            {"23:59:59:24", k.incpoz(), Qt::Key_Up, "00:00:00:00"},
            {"00:00:00:99", k.incpoz(), Qt::Key_Up, "00:00:04:00"},
        };
        for (const auto& c : cases) {
            k.poz()->setcaption(c.from);
            QTest::mouseClick(c.button, Qt::LeftButton);
            QCOMPARE(k.poz()->caption, QString(c.to));
            k.poz()->setcaption(c.from);
            QTest::keyClick(k.poz(), c.key);
            QCOMPARE(k.poz()->caption, QString(c.to));
            QCOMPARE(k.cursor, 1);  // steps leave the cursor
        }
    }

    void leavingTheModalShow_data() {
        QTest::addColumn<QString>("how");
        QTest::addColumn<bool>("valid");
        QTest::newRow("OK") << "OK" << true;
        QTest::newRow("Abort") << "Abort" << false;
        QTest::newRow("Return") << "Return" << true;
        QTest::newRow("Escape") << "Escape" << false;
    }
    void leavingTheModalShow() {
        QFETCH(QString, how);
        QFETCH(bool, valid);
        int ticksWhileShown = 0;
        QTimer tick;
        connect(&tick, &QTimer::timeout, [&] { ticksWhileShown += keybd::instance().isVisible(); });
        tick.start(5);
        keybd::instance().poz()->setcaption("01:00:00:00");
        QVERIFY(showModal([&](keybd& k) {
            k.cursor = 7;  // a second use starts on the minutes again: see below
            QTRY_VERIFY_WITH_TIMEOUT(ticksWhileShown > 0, 3000);  // the timer goes on inside the modal loop
            type(k, "3");
            if (how == "OK") QTest::mousePress(k.kok(), Qt::LeftButton);
            if (how == "Abort") QTest::mousePress(k.kabort(), Qt::LeftButton);
            if (how == "Return") QTest::keyClick(k.poz(), Qt::Key_Return);
            if (how == "Escape") QTest::keyClick(k.poz(), Qt::Key_Escape);
            // An activation that arrives late, after the window has hidden, changes nothing.
            QEvent late(QEvent::WindowActivate);
            QApplication::sendEvent(&k, &late);
        }));
        QVERIFY(ticksWhileShown > 0);
        keybd& kb = keybd::instance();
        QCOMPARE(kb.kvalid, valid);
        QCOMPARE(kb.poz()->caption, QString("01:00:03:00"));  // the typed text stays until the next caller
        // The next show starts on the minutes with kvalid cleared.
        QVERIFY(showModal([&](keybd& k) {
            QCOMPARE(k.cursor, 3);
            QVERIFY(!k.kvalid);
            QTest::keyClick(k.poz(), Qt::Key_Escape);
        }));
    }

    void userCannotCloseIt() {
        keybd& kb = keybd::instance();
        QVERIFY(showModal([&](keybd& k) {
            k.close();
            QVERIFY(k.isVisible());
            QTest::keyClick(k.poz(), Qt::Key_Escape);
        }));
        QVERIFY(!kb.kvalid);
    }

    void timecodeKeyLocate() {
        tckey t;
        t.cmdin(3);
        t.lastloc = "00:01:00:00";
        QVERIFY(showModal([&](keybd& k) {
            QCOMPARE(k.poz()->caption, QString("00:01:00:00"));
            t.adjpoz();  // the transport goes on meanwhile
            type(k, "23");
            QTest::keyClick(k.poz(), Qt::Key_Escape);
        }, [&] { t.Locate(); }));
        QCOMPARE(t.lastloc, QString("00:01:00:00"));
        QCOMPARE(t.frames, 1.0);
        QCOMPARE(t.tally, 3);

        QVERIFY(showModal([&](keybd& k) {
            type(k, "23");
            QTest::mousePress(k.kok(), Qt::LeftButton);
        }, [&] { t.Locate(); }));
        QCOMPARE(t.lastloc, QString("00:23:00:00"));
        QCOMPARE(t.caption, QString("00:23:00:00"));
        QCOMPARE(t.frames, 34500.0);
        QCOMPARE(t.tally, 1);
        QCOMPARE(t.speed, 0);
        QVERIFY(t.cued);
    }

    // Last: these replace the instance.
    void positionKeptInTheSettingsFile() {
        keybd& kb = keybd::instance();
        kb.move(0, 0);
        QVERIFY(showModal([&](keybd& k) {
            k.setGeometry(123, 77, k.width(), k.height());
            QTest::keyClick(k.poz(), Qt::Key_Escape);
        }));
        QCOMPARE(kb.geometry().topLeft(), QPoint(123, 77));
        emit QCoreApplication::instance()->aboutToQuit({});  // the program ends
        QFile f(dir.filePath("porlenk.ini"));
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QStringList lines = QString::fromLatin1(f.readAll()).split('\n');
        QCOMPARE(lines.mid(0, 4), QStringList({"Keyboard_left", "123", "Keyboard_top", "77"}));
        f.close();

        // The next run reads the file and opens the window there.
        delete keybd::existing();
        QVERIFY(!keybd::existing());
        config::reset();
        config::setappfolder(dir.path().toStdString());
        config::initconfig("porlenk.ini");
        keybd& again = keybd::instance();
        QCOMPARE(again.geometry().topLeft(), QPoint(123, 77));
        QVERIFY(showModal([&](keybd& k) {
            QCOMPARE(k.geometry().topLeft(), QPoint(123, 77));
            QTest::keyClick(k.poz(), Qt::Key_Escape);
        }));
    }

    // A stored edge is taken only when the window then lies on a screen; an edge that is not
    // stored keeps the place of a first start (centred).
    void storedPlace_data() {
        QTest::addColumn<QStringList>("ini");
        QTest::addColumn<QPoint>("place");  // -1: the centred place's coordinate
        QTest::newRow("beyond the screen") << QStringList{"Keyboard_left", "5000", "Keyboard_top", "4000"}
                                           << QPoint(-1, -1);
        QTest::newRow("huge") << QStringList{"Keyboard_left", "2147483600", "Keyboard_top", "2147483600"}
                              << QPoint(-1, -1);
        QTest::newRow("left of the screen") << QStringList{"Keyboard_left", "-170", "Keyboard_top", "20"}
                                            << QPoint(-1, -1);
        QTest::newRow("only left") << QStringList{"Keyboard_left", "30"} << QPoint(30, -1);
        QTest::newRow("only top") << QStringList{"Keyboard_top", "40"} << QPoint(-1, 40);
        QTest::newRow("only top, below the screen") << QStringList{"Keyboard_top", "4000"} << QPoint(-1, -1);
        QTest::newRow("on the screen") << QStringList{"Keyboard_left", "5", "Keyboard_top", "6"} << QPoint(5, 6);
    }
    void storedPlace() {
        QFETCH(QStringList, ini);
        QFETCH(QPoint, place);
        const QPoint centred = placeafterstart({});
        const QPoint want(place.x() < 0 ? centred.x() : place.x(), place.y() < 0 ? centred.y() : place.y());
        QCOMPARE(placeafterstart(ini), want);
    }

private:
    // Where the keypad shows on a start with this settings file.
    QPoint placeafterstart(const QStringList& ini) {
        QFile f(dir.filePath("porlenk.ini"));
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return {};
        f.write((ini.join('\n') + '\n').toLatin1());
        f.close();
        delete keybd::existing();
        config::reset();
        config::setappfolder(dir.path().toStdString());
        config::initconfig("porlenk.ini");
        QPoint shown(-9999, -9999);
        showModal([&](keybd& k) {
            shown = k.geometry().topLeft();
            QTest::keyClick(k.poz(), Qt::Key_Escape);
        });
        return shown;
    }
};

WIDGET_TEST_MAIN(TestKeybd)
#include "test_keybd.moc"
