// Texts drawn from kept pieces: on the pixels drawText puts them and with the advance it gives
// them, in the fonts of the position key and of the traffic list, with kerning across a space or
// a colon, drawn again from what was kept, and with control characters.
#include <QApplication>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QTest>
#include <functional>

#include "keptlayouts.h"
#include "keyfont.h"
#include "qtestmain.h"

class TestKeptlayouts : public QObject {
    Q_OBJECT

    static QImage drawn(const QFont& font, const std::function<void(QPainter&, QPointF)>& draw) {
        QImage img(420, 40, QImage::Format_RGB32);
        img.fill(Qt::white);
        QPainter p(&img);
        p.setFont(font);
        p.setPen(Qt::black);
        draw(p, QPointF(3, 6 + QFontMetricsF(font).ascent()));
        return img;
    }

private slots:
    void drawnAsDrawTextDrawsIt_data() {
        QTest::addColumn<QFont>("font");
        QTest::addColumn<QString>("text");
        QFont list = QApplication::font(), small = list, large = list;
        small.setPixelSize(5);
        large.setPixelSize(20);
        const struct {
            const char* name;
            QFont font;
        } fonts[] = {{"position key", keyfont(QStringLiteral("System"), 19, true)},
                     {"key", keyfont(QStringLiteral("System"), 12)},
                     {"list", list},
                     {"list 5 px", small},
                     {"list 20 px", large}};
        const char* const texts[] = {
            "01:23:45:12",
            "11:11:11:11",
            "MTCpoz: P 01:55:24:14",
            "parsesysx: F0 7E 7F 21 0A A5 B3 C0 D1 E2 FF F7  revision data 23:00:03:00",
            "A Y T V W :A :Y :T P: Y: F: 1 1 L Y",
            "  before and after  ",
            "ctl \x01\x7f\x85 end: \x01 A",
            "\xc4\xd6\xdc \xe4:\xf6 \xff \xa0\xbf",
        };
        for (const auto& f : fonts)
            for (const char* t : texts)
                QTest::newRow(qPrintable(QString("%1: %2").arg(f.name, QString::fromLatin1(t))))
                    << f.font << QString::fromLatin1(t);
    }
    void drawnAsDrawTextDrawsIt() {
        QFETCH(QFont, font);
        QFETCH(QString, text);
        const QImage want = drawn(font, [&](QPainter& p, QPointF at) { p.drawText(at, text); });
        for (const char* time : {"first", "again"})
            QVERIFY2(drawn(font, [&](QPainter& p, QPointF at) { drawkept(p, at, text, font); }) == want,
                     time);
        QCOMPARE(keptadvance(text, font), QFontMetricsF(font).horizontalAdvance(text));
    }

    // The fixture above holds what it is for: the position key's font kerns across a space.
    void theKeyFontKernsAcrossASpace() {
        const QFontMetricsF m(keyfont(QStringLiteral("System"), 19, true));
        QVERIFY(m.horizontalAdvance(" A") != m.horizontalAdvance(" ") + m.horizontalAdvance("A") ||
                m.horizontalAdvance(" Y") != m.horizontalAdvance(" ") + m.horizontalAdvance("Y"));
    }
};

WIDGET_TEST_MAIN(TestKeptlayouts)
#include "test_keptlayouts.moc"
