// Push-key: drawing on real pixels and the redraw rules of its setters.
#include <QFontMetrics>
#include <QImage>
#include <QTest>
#include <climits>
#include <functional>
#include <iterator>
#include <tuple>

#include "keyfont.h"
#include "qvkey.h"
#include "tckey.h"
#include "qtestmain.h"

namespace {
QRgb px(const QImage& img, int x, int y) { return img.pixel(x, y) & 0xFFFFFF; }

// Columns of the key's middle row that carry the given colour.
QList<int> columns(const QImage& img, QRgb colour, int y) {
    QList<int> xs;
    for (int x = 0; x < img.width(); ++x)
        if (px(img, x, y) == colour) xs << x;
    return xs;
}

// Columns and rows where two drawings of a key differ.
struct inkspan {
    int left = INT_MAX, right = -1, top = INT_MAX, bottom = -1;
};
inkspan differs(const QImage& a, const QImage& b) {
    inkspan s;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y)) {
                s.left = qMin(s.left, x);
                s.right = qMax(s.right, x);
                s.top = qMin(s.top, y);
                s.bottom = qMax(s.bottom, y);
            }
    return s;
}
}  // namespace

class TestQvkey : public QObject {
    Q_OBJECT
    // A key as windows place it, shown, with its open handling done.
    qvkey* placed(QWidget& parent, int x, int y, int w, int h) {
        auto* k = new qvkey(&parent);
        k->setlayoutdefaults();
        k->setGeometry(x, y, w, h);
        return k;
    }

private slots:
    void classDefaultsAndOpen() {
        qvkey k;
        QCOMPARE(k.litcolor, QRgb(0x00FF40));
        QCOMPARE(k.offcolor, QRgb(0xD0D0D0));
        QCOMPARE(k.caption, QString("Caption"));
        QCOMPARE(k.textsize, 12);
        k.resize(50, 34);
        k.show();
        QCOMPARE(k.textsize, 19);  // 34 x 4 div 7
        k.setheight(17);
        QCOMPARE(k.textsize, 9);
        k.setheight(28);
        QCOMPARE(k.textsize, 16);
    }

    void faceBorderAndCorners() {
        QWidget w;
        qvkey* k = placed(w, 0, 0, 60, 36);
        k->caption.clear();
        w.show();
        QImage dark = k->grab().toImage();
        QCOMPARE(px(dark, 10, 18), QRgb(0xD0D0D0));
        QCOMPARE(px(dark, 0, 18), QRgb(0));      // left border
        QCOMPARE(px(dark, 58, 18), QRgb(0));     // right border at W - 2
        QCOMPARE(px(dark, 30, 0), QRgb(0));      // top border
        QCOMPARE(px(dark, 30, 34), QRgb(0));     // bottom border at H - 2
        QCOMPARE(px(dark, 59, 18), QRgb(0xFFFFFF));  // last column keeps the new picture's white
        QCOMPARE(px(dark, 0, 0), QRgb(0xFFFFFF));    // a corner outside the arc
        // An empty caption draws nothing but face and border.
        QCOMPARE(columns(dark, 0, 18), QList<int>({0, 58}));
        k->setlit(true);
        QImage lit = k->grab().toImage();
        QCOMPARE(px(lit, 10, 18), QRgb(0x80FF80));
        QCOMPARE(k->deltay, -4);  // -(36 div 8)
    }

    // The caption is drawn whole, centred, inside the outline: the keypad's display is the
    // tightest place a key gives its caption.
    void captionIsDrawnInItsColour_data() {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QSize>("size");
        QTest::newRow("main window's position key") << "WWW" << QSize(140, 34);
        QTest::newRow("keypad display") << "00:00:00:00" << QSize(103, 28);
    }
    void captionIsDrawnInItsColour() {
        QFETCH(QString, caption);
        QFETCH(QSize, size);
        QWidget w;
        qvkey* k = placed(w, 0, 0, size.width(), size.height());
        w.show();
        QVERIFY(QFontMetrics(keyfont(k->Textfont, k->textsize, true)).inFont(QChar('W')));
        k->setcaption(caption);
        k->TextOffColor = 0x0000FF;
        QImage img = k->grab().toImage();
        QList<int> xs;
        for (int y = 1; y < size.height() - 1; ++y) xs += columns(img, 0x0000FF, y);
        QVERIFY(xs.size() > 20);
        std::sort(xs.begin(), xs.end());
        QVERIFY(qAbs((xs.first() + xs.last()) / 2 - size.width() / 2) <= 3);
        // Neither end touches the outline (columns 0 and W - 2).
        QVERIFY2(xs.first() > 1 && xs.last() < size.width() - 3,
                 qPrintable(QString("ink from %1 to %2").arg(xs.first()).arg(xs.last())));
    }

    void cursorBlockPositions_data() {
        QTest::addColumn<int>("kursor");
        QTest::addColumn<int>("start");
        QTest::newRow("0") << 0 << 4;
        QTest::newRow("2") << 2 << 22;
        QTest::newRow("6") << 6 << 54;
        QTest::newRow("9") << 9 << 81;
    }
    void cursorBlockPositions() {
        QFETCH(int, kursor);
        QFETCH(int, start);
        QWidget w;
        qvkey* k = placed(w, 0, 0, 103, 28);  // the keypad's display
        k->caption.clear();
        k->highlight = true;
        k->offcolor = 0xFFFFFF;
        k->kursor = kursor;
        w.show();
        QCOMPARE(k->textsize, 16);
        QImage img = k->grab().toImage();
        QList<int> block = columns(img, 0x80FF80, 14);
        QCOMPARE(block.size(), 9);  // c = 16 x 9 div 16
        QCOMPARE(block.first(), start);
    }

    // Face and outline share one shape over the same box: at every corner the outline steps in
    // by 2 and 1 pixels as a 6 x 6 arc does, the face lies wholly inside it and no outline pixel
    // is missing.
    void cornersFollowTheArc_data() {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<bool>("lit");
        QTest::newRow("dark, 60 x 36") << QSize(60, 36) << false;
        QTest::newRow("lit, 60 x 36") << QSize(60, 36) << true;
        QTest::newRow("lit, 80 x 21 (an open key)") << QSize(80, 21) << true;
        QTest::newRow("dark, 103 x 28 (the keypad's display)") << QSize(103, 28) << false;
        QTest::newRow("lit, 35 x 17 (an LED row key)") << QSize(35, 17) << true;
    }
    void cornersFollowTheArc() {
        QFETCH(QSize, size);
        QFETCH(bool, lit);
        QWidget w;
        qvkey* k = placed(w, 0, 0, size.width(), size.height());
        k->caption.clear();
        k->lit = lit;
        w.show();
        const QImage img = k->grab().toImage();
        const QRgb face = lit ? 0x80FF80 : 0xD0D0D0;
        // The top-left corner; '.' keeps the new picture's white, '#' is the outline, 'f' the face.
        const char* const arc[] = {"..##", ".#ff", "#fff", "#fff"};
        const int right = size.width() - 2, bottom = size.height() - 2;  // the box's last pixels
        const std::tuple<const char*, bool, bool> corners[] = {{"top left", false, false},
                                                               {"top right", true, false},
                                                               {"bottom left", false, true},
                                                               {"bottom right", true, true}};
        for (const auto& [name, mx, my] : corners) {
            QString want, got;
            for (int dy = 0; dy < 4; ++dy) {
                for (int dx = 0; dx < 4; ++dx) {
                    const QRgb p = px(img, mx ? right - dx : dx, my ? bottom - dy : dy);
                    want += QChar(arc[dy][dx]);
                    got += p == 0xFFFFFF ? '.' : p == 0 ? '#' : p == face ? 'f' : '?';
                }
                want += ' ';
                got += ' ';
            }
            QVERIFY2(got == want, qPrintable(QString("%1: %2instead of %3").arg(name, got, want)));
        }
        for (int y = 0; y < size.height(); ++y) QCOMPARE(px(img, size.width() - 1, y), QRgb(0xFFFFFF));
        for (int x = 0; x < size.width(); ++x) QCOMPARE(px(img, x, size.height() - 1), QRgb(0xFFFFFF));
    }

    // The cursor block lies over the digit it marks, within a pixel, at every cursor position of
    // the keypad's display and of the timecode keys, and the whole text stays inside the outline.
    // A digit's ink is where the drawing changes when the digit gives way to a figure space, a
    // blank as wide as a digit.
    void cursorBlockCoversItsDigit_data() {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<bool>("timecodekey");
        QTest::addColumn<int>("kursor");
        for (int kursor : {0, 1, 3, 4, 6, 7, 9, 10}) {
            QTest::addRow("keypad display, %d", kursor) << QSize(103, 28) << false << kursor;
            QTest::addRow("position key, %d", kursor) << QSize(140, 34) << true << kursor;
            QTest::addRow("track-arm position key, %d", kursor) << QSize(201, 36) << true << kursor;
        }
    }
    void cursorBlockCoversItsDigit() {
        QFETCH(QSize, size);
        QFETCH(bool, timecodekey);
        QFETCH(int, kursor);
        QWidget w;
        qvkey* k = timecodekey ? new tckey(&w) : new qvkey(&w);
        k->setlayoutdefaults();
        k->setGeometry(0, 0, size.width(), size.height());
        k->highlight = true;
        k->offcolor = 0xFFFFFF;
        k->kursor = kursor;
        w.show();
        const QFontMetrics m(keyfont(k->Textfont, k->textsize, true));
        QVERIFY(m.inFont(QChar('0')) && m.inFont(QChar(0x2007)));
        QCOMPARE(m.horizontalAdvance(QChar(0x2007)), m.horizontalAdvance(QChar('0')));
        auto drawn = [k](const QString& caption) {
            k->caption = caption;
            k->redraw();
            return k->picture();
        };
        const QString text = "00:00:00:00";
        const QImage shown = drawn(text);
        QString blanked = text;
        blanked[kursor] = QChar(0x2007);
        const inkspan digit = differs(shown, drawn(blanked));
        const inkspan all = differs(shown, drawn(QString()));
        const QList<int> block = columns(shown, 0x80FF80, 2);
        QVERIFY(digit.right >= 0 && !block.isEmpty());
        const QString where = QString("digit's ink %1..%2, block %3..%4")
                                  .arg(digit.left).arg(digit.right).arg(block.first()).arg(block.last());
        QVERIFY2(digit.left >= block.first() - 1 && digit.right <= block.last() + 1, qPrintable(where));
        QVERIFY2(qAbs(digit.left + digit.right - block.first() - block.last()) <= 2, qPrintable(where));
        // Nothing of the text touches the outline (columns 0 and W - 2, rows 0 and H - 2).
        const QString span =
            QString("text from %1,%2 to %3,%4").arg(all.left).arg(all.top).arg(all.right).arg(all.bottom);
        QVERIFY2(all.left > 1 && all.right < size.width() - 3, qPrintable(span));
        QVERIFY2(all.top > 1 && all.bottom < size.height() - 3, qPrintable(span));
    }

    void narrowKeyBlockStartsAtZero() {
        QWidget w;
        qvkey* k = placed(w, 0, 0, 40, 28);  // 21 x 9 / 4 exceeds 20
        k->caption.clear();
        k->highlight = true;
        k->lit = true;
        w.show();
        for (int kursor : {0, 1, 2}) {
            k->setkursor(kursor);
            QImage img = k->grab().toImage();
            // At 0 the block's first column lies under the left border.
            QCOMPARE(columns(img, 0xD0D0D0, 14).first(), kursor == 0 ? 1 : kursor * 9);
        }
    }

    void setterRedrawRules() {
        QWidget w;
        qvkey* k = placed(w, 0, 0, 60, 20);
        w.show();
        QCoreApplication::processEvents();
        auto draws = [&](auto&& f) {
            int before = k->redraws();
            f();
            return k->redraws() - before;
        };
        QCOMPARE(draws([&] { k->setcaption("Caption"); }), 0);
        QCOMPARE(draws([&] { k->setcaption("CAPTION"); }), 0);
        QCOMPARE(k->caption, QString("Caption"));
        QCOMPARE(draws([&] { k->setcaption("Play"); }), 1);
        QCOMPARE(draws([&] { k->setlit(false); }), 0);
        QCOMPARE(draws([&] { k->setlit(true); }), 1);
        QCOMPARE(draws([&] { k->setcolor("blue"); }), 1);
        QCOMPARE(draws([&] { k->setkursor(0); }), 0);
        QCOMPARE(draws([&] { k->setkursor(3); }), 1);
        QCOMPARE(draws([&] { k->setheight(30); }), 0);
        QCOMPARE(k->textsize, 17);
        // The next paint draws the key at its new height.
        QTRY_COMPARE(k->picture().height(), 30);
        // A plain store shows only at the next redraw.
        k->lit = false;
        QCOMPARE(px(k->picture(), 3, 15), QRgb(0x80FF80));
        k->redraw();
        QCOMPARE(px(k->picture(), 3, 15), QRgb(0xD0D0D0));
    }

    // Face, outline and font are kept between drawings: after any run of changes a key draws
    // what a fresh key in the same state draws.
    void keptFaceFollowsEveryChange() {
        QWidget w;
        qvkey* k = placed(w, 0, 0, 120, 34);
        w.show();
        const std::function<void(qvkey*)> steps[] = {
            [](qvkey* q) { q->caption = "12:34:56:07"; },
            [](qvkey* q) { q->lit = true; },
            [](qvkey* q) { q->highlight = true; },
            [](qvkey* q) { q->kursor = 6; },
            [](qvkey* q) { q->litcolor = 0xFF0000; },
            [](qvkey* q) { q->offcolor = 0x404040; q->lit = false; },
            [](qvkey* q) { q->textsize = 14; },
            [](qvkey* q) { q->Bold = false; q->Italic = true; },
            [](qvkey* q) { q->underline = true; },
            [](qvkey* q) { q->TextOffColor = 0x0000FF; },
            [](qvkey* q) { q->resize(80, 21); },
            [](qvkey* q) { q->highlight = false; },
        };
        for (size_t n = 0; n < std::size(steps); ++n) {
            steps[n](k);
            k->redraw();
            QWidget w2;
            qvkey* fresh = placed(w2, 0, 0, 120, 34);
            w2.show();
            for (size_t i = 0; i <= n; ++i) steps[i](fresh);
            fresh->redraw();
            QVERIFY2(k->picture() == fresh->picture(), qPrintable(QString::number(n)));
            // Painted onto a surface, the key shows what its picture holds.
            QVERIFY2(k->grab().toImage().convertToFormat(QImage::Format_RGB32) == k->picture(),
                     qPrintable(QString::number(n) + " painted"));
        }
    }

    // Every change reaches the screen: changes made while a paint is pending, while the key is
    // hidden, or just before it is hidden with the paint not come yet.
    void everyChangeIsPainted() {
        struct paints : QObject {
            QStringList captions;  // the caption at each paint
            bool eventFilter(QObject* o, QEvent* e) override {
                if (e->type() == QEvent::Paint) captions << static_cast<qvkey*>(o)->caption;
                return false;
            }
        } seen;
        QWidget w;
        qvkey* k = placed(w, 0, 0, 140, 34);
        k->installEventFilter(&seen);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        const auto last = [&] { return seen.captions.isEmpty() ? QString() : seen.captions.last(); };
        k->setcaption("A");
        QTRY_COMPARE(last(), QString("A"));
        k->setcaption("B");
        k->setcaption("C");
        QTRY_COMPARE(last(), QString("C"));
        k->setcaption("D");
        k->hide();
        k->setcaption("E");
        k->show();
        QTRY_COMPARE(last(), QString("E"));
        k->setcaption("F");
        QTRY_COMPARE(last(), QString("F"));
    }

    void colourSchemes() {
        QWidget w;
        qvkey* k = placed(w, 0, 0, 60, 20);
        k->caption.clear();
        w.show();
        k->setcolor("lime");
        QCOMPARE(k->litcolor, QRgb(0x00FF00));
        QCOMPARE(px(k->picture(), 10, 10), QRgb(0xD0D0D0));  // dark keys show offcolor
        k->setcolor("Red");
        QCOMPARE(k->litcolor, QRgb(0xFF0000));
        QCOMPARE(k->TextLitcolor, QRgb(0xFFFFFF));
        k->setlit(true);
        QCOMPARE(px(k->picture(), 10, 10), QRgb(0xFF0000));
    }

    void tags() {
        qvkey k;
        k.settag(18);
        QCOMPARE(k.caption, QString("On"));
        QCOMPARE(k.litcolor, QRgb(0xFF0000));
        QVERIFY(!k.lit);
        k.settag(19);
        QCOMPARE(k.caption, QString("Off"));
        QVERIFY(k.lit);
        k.settag(99);
        QCOMPARE(k.caption, QString("???"));
        k.settagnum(-5);
        QCOMPARE(k.caption, QString("-5"));
        QCOMPARE(k.Tag, -5);
    }

    void mouseAndKeysReachTheOwner() {
        QWidget w;
        qvkey* k = placed(w, 0, 0, 60, 20);
        k->setFocusPolicy(Qt::StrongFocus);
        w.show();
        QSignalSpy down(k, &qvkey::MouseDown);
        QSignalSpy key(k, &qvkey::KeyDown);
        QTest::mousePress(k, Qt::LeftButton, {}, QPoint(7, 9));
        QCOMPARE(down.size(), 1);
        QCOMPARE(down.at(0).at(0).toInt(), 7);
        QCOMPARE(down.at(0).at(1).toInt(), 9);
        QTest::keyClick(k, Qt::Key_Left);
        QTest::keyClick(k, Qt::Key_5);
        QTest::keyClick(k, Qt::Key_Enter);
        QCOMPARE(key.size(), 3);
        QCOMPARE(key.at(0).at(0).toString(), QString(QChar(28)));
        QCOMPARE(key.at(1).at(0).toString(), QString("5"));
        QCOMPARE(key.at(2).at(0).toString(), QString(QChar(3)));
    }
};

WIDGET_TEST_MAIN(TestQvkey)
#include "test_qvkey.moc"
