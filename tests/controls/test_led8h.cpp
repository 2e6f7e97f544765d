// LED row: titles, action on every display, clicks with mousenab on and off, walking bit, layout.
#include <QSignalSpy>

#include "led8h.h"
#include "qtestmain.h"

namespace {
// Goes by the lit state of the keys, not by databyte, so a test can tell the two apart; 16 reads
// "00001000".
QString lights(const led8h& r) {
    QString s;
    for (int i = 0; i < 8; ++i) s += r.bit(i)->lit ? '1' : '0';
    return s;  // bit 0 first
}
// The spy is left as it is, so a list holds everything since the spy was made or last cleared.
QList<int> actions(const QSignalSpy& spy) {
    QList<int> out;
    for (const auto& a : spy) out << a.at(0).toInt();
    return out;
}
}  // namespace

class TestLed8h : public QObject {
    Q_OBJECT
private slots:
    void captionAndDisplay() {
        led8h r;
        QCOMPARE(r.gb()->title(), QString("Untitled"));
        // Attached before setcaption, so the 0 shown along with the new caption is the first entry
        // in the list checked at the end.
        QSignalSpy spy(&r, &led8h::action);
        r.setcaption("GPIO Output");
        QCOMPARE(r.gb()->title(), QString("GPIO Output = $0"));
        QCOMPARE(actions(spy), QList<int>{0});
        // 165 comes twice because showing an unchanged value must raise action again.
        struct { int v; const char* title; const char* lit; } cases[] = {
            {255, "GPIO Output = $FF", "11111111"},
            {16, "GPIO Output = $10", "00001000"},
            {5, "GPIO Output = $5", "10100000"},
            {165, "GPIO Output = $A5", "10100101"},
            {165, "GPIO Output = $A5", "10100101"},
        };
        for (const auto& c : cases) {
            r.display(static_cast<uint8_t>(c.v));
            QCOMPARE(r.gb()->title(), QString(c.title));
            QCOMPARE(lights(r), QString(c.lit));
            QCOMPARE(int(r.databyte), c.v);
        }
        QCOMPARE(actions(spy), QList<int>({0, 255, 16, 5, 165, 165}));
        // A new caption also puts the row back to zero: the keys lit for 165 go dark.
        r.setcaption("GPIO Input");
        QCOMPARE(lights(r), QString("00000000"));
        QCOMPARE(int(r.databyte), 0);
    }

    void clicks() {
        QWidget w;
        led8h* r = new led8h(&w);
        r->setGeometry(10, 10, 191, 46);
        w.show();
        r->setcaption("GPIO Output");
        QSignalSpy spy(r, &led8h::action);
        // The press alone switches a key, no release is needed. From 0, key 7 gives 0x80, key 0
        // makes it 0x81 (129), and key 7 again leaves 1.
        QTest::mousePress(r->bit(7), Qt::LeftButton, {}, QPoint(3, 3));
        QCOMPARE(r->gb()->title(), QString("GPIO Output = $80"));
        QTest::mousePress(r->bit(0), Qt::LeftButton, {}, QPoint(3, 3));
        QCOMPARE(int(r->databyte), 0x81);
        QTest::mousePress(r->bit(7), Qt::LeftButton, {}, QPoint(3, 3));
        QCOMPARE(actions(spy), QList<int>({128, 129, 1}));
        // The byte is rebuilt from the keys, not from databyte.
        r->databyte = 0x40;
        // Only key 0 is lit here, so key 1 gives 1 + 2 = 3 and the 0x40 is lost.
        QTest::mousePress(r->bit(1), Qt::LeftButton, {}, QPoint(3, 3));
        QCOMPARE(int(r->databyte), 3);

        r->mousenab = false;
        // Emptied so that the check below sees only the click made with mousenab off.
        spy.clear();
        QTest::mousePress(r->bit(4), Qt::LeftButton, {}, QPoint(3, 3));
        QVERIFY(spy.isEmpty());
        QCOMPARE(lights(*r), QString("11000000"));
        QCOMPARE(r->gb()->title(), QString("GPIO Output = $3"));
        // mousenab holds back clicks only; display from code still raises action.
        r->display(0x10);
        QCOMPARE(actions(spy), QList<int>{16});
    }

    void walkingBit() {
        led8h r;
        QList<int> steps;
        QList<bool> wrapped;
        for (int i = 0; i < 10; ++i) {
            // True comes with the step that leaves the byte at 0, the ninth here; the tenth starts
            // again at 1.
            wrapped << r.testout();
            steps << r.databyte;
        }
        QCOMPARE(steps, QList<int>({1, 2, 4, 8, 16, 32, 64, 128, 0, 1}));
        QCOMPARE(wrapped, QList<bool>({false, false, false, false, false, false, false, false, true, false}));
        // With several bits lit the whole byte moves up and bit 7 drops out: 0xA0 becomes 0x40,
        // not 0x140.
        r.display(5);
        steps.clear();
        for (int i = 0; i < 8; ++i) {
            r.testout();
            steps << r.databyte;
        }
        QCOMPARE(steps, QList<int>({0x0A, 0x14, 0x28, 0x50, 0xA0, 0x40, 0x80, 0x00}));
    }

    void layoutFromTheWidthWhenItOpens() {
        QWidget w;
        led8h* r = new led8h(&w);
        // Must come before show, since the key size is worked out from the width the row has when
        // it opens.
        r->setGeometry(10, 10, 191, 46);
        w.show();
        const int s = 20;  // (191 - 27) / 8 = 20.5, truncated
        for (int i = 0; i < 8; ++i) {
            QCOMPARE(r->bit(i)->geometry(), QRect(5 + i * (s + 2), 22, s, s));
            QCOMPARE(r->bit(i)->caption, QString::number(i));
            QCOMPARE(r->bit(i)->textsize, 12);  // from the height it was created with
        }
        QCOMPARE(r->size(), QSize(183, 47));
        QCOMPARE(r->gb()->geometry(), QRect(0, 0, 183, 47));
        // Not laid out again when resized later.
        r->resize(300, 80);
        // Shown a second time at width 300, which would give keys of (300 - 27) / 8 = 34; key 7
        // stays at 5 + 7 * 22 = 159 with size 20.
        r->hide();
        r->show();
        QCOMPARE(r->bit(7)->geometry(), QRect(159, 22, 20, 20));
    }
};

WIDGET_TEST_MAIN(TestLed8h)
#include "test_led8h.moc"
