// Traffic list: newest row on top, rows at the bottom, exact text of any length, the view
// catching up at its flush, Clear, a selection that stays on its row, and a long row drawn
// by its start, a scroll bar that repaints only when its look changes.
#include <QFontMetricsF>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <stdexcept>

#include "monitorlist.h"
#include "paintcount.h"
#include "qtestmain.h"

namespace {
std::vector<std::string> rows(const monitorlist& l) {
    std::vector<std::string> out;
    for (int i = 0; i < l.rowcount(); ++i) out.push_back(l.row(i));
    return out;
}

// The colour of the list's highlight in the middle of each drawn row, as 1 or 0.
std::vector<int> highlighted(monitorlist& l, int count) {
    const QImage img = l.viewport()->grab().toImage();
    const int h = l.fontMetrics().height() + 2;
    std::vector<int> out;
    for (int r = 0; r < count; ++r)
        out.push_back(img.pixelColor(1, r * h + h / 2) == l.palette().color(QPalette::Highlight));
    return out;
}
}  // namespace

class TestMonitorlist : public QObject {
    Q_OBJECT
private slots:
    void orderAndText() {
        monitorlist l(QStringLiteral("Input Events"));
        QCOMPARE(l.rowcount(), 0);
        QVERIFY_THROWS_EXCEPTION(std::out_of_range, l.row(0));
        const std::string big(3 << 20, 'x');  // longer than a block of text
        l.insertrow0("A");
        l.insertrow0("");
        l.insertrow0(big);
        l.addrow("Z");
        l.insertrow0(std::string("n\0ul", 4));
        QCOMPARE(rows(l), (std::vector<std::string>{std::string("n\0ul", 4), big, "", "A", "Z"}));
        QVERIFY_THROWS_EXCEPTION(std::out_of_range, l.row(5));
        QVERIFY_THROWS_EXCEPTION(std::out_of_range, l.row(-1));
        l.deleteallrows();
        QCOMPARE(l.rowcount(), 0);
        l.insertrow0("after");
        QCOMPARE(rows(l), std::vector<std::string>{"after"});
    }

    void viewCatchesUpAtItsFlush() {
        monitorlist l(QStringLiteral("Output Events"));
        l.resize(300, 140);
        l.show();
        QVERIFY(QTest::qWaitForWindowExposed(&l));
        for (int i = 0; i < 1000; ++i) l.insertrow0(std::to_string(i));
        QCOMPARE(l.verticalScrollBar()->maximum(), 0);  // not shown yet
        QTRY_VERIFY(l.verticalScrollBar()->maximum() > 900);
        const int page = l.verticalScrollBar()->pageStep();
        QCOMPARE(l.verticalScrollBar()->maximum(), 1000 - page);
        l.deleteallrows();
        QCOMPARE(l.verticalScrollBar()->maximum(), 0);
    }

    void selectionStaysOnItsRow() {
        monitorlist l(QStringLiteral("Input Events"));
        l.resize(300, 140);
        l.show();
        QVERIFY(QTest::qWaitForWindowExposed(&l));
        for (const char* t : {"a", "b", "c"}) l.insertrow0(t);
        l.flush();
        const int h = l.fontMetrics().height() + 2;
        QTest::mousePress(l.viewport(), Qt::LeftButton, {}, QPoint(5, h + h / 2));  // "b"
        QTRY_COMPARE(highlighted(l, 3), (std::vector<int>{0, 1, 0}));
        l.insertrow0("d");
        l.addrow("z");
        l.flush();
        QTRY_COMPARE(highlighted(l, 5), (std::vector<int>{0, 0, 1, 0, 0}));
        l.deleteallrows();
        l.insertrow0("e");
        l.insertrow0("f");
        l.flush();
        QTRY_COMPARE(highlighted(l, 2), (std::vector<int>{0, 0}));
    }

    // Rows that leave the slider as it is (at its smallest, on top) do not repaint the bar;
    // rows that resize it, and scrolling, do.
    void scrollBarPaintsOnlyWhenItsLookChanges() {
        monitorlist l(QStringLiteral("Input Events"));
        l.resize(300, 140);
        l.show();
        QVERIFY(QTest::qWaitForWindowExposed(&l));
        QScrollBar* bar = l.verticalScrollBar();
        paintcount barpaints(bar), rowpaints(l.viewport());
        auto addrows = [&](int n) {
            for (int i = 0; i < n; ++i) l.insertrow0(std::to_string(i));
            const int before = rowpaints.n;
            l.flush();
            QTRY_VERIFY(rowpaints.n > before);
        };
        addrows(20);
        QTRY_VERIFY(barpaints.n > 0);
        int seen = barpaints.n;
        addrows(20);  // the slider shrinks
        QTRY_VERIFY(barpaints.n > seen);
        addrows(100000);
        const QImage look = bar->grab().toImage();
        seen = barpaints.n;
        for (int round = 0; round < 3; ++round) addrows(1000);
        QCOMPARE(barpaints.n, seen);
        QCOMPARE(bar->grab().toImage(), look);
        bar->setValue(bar->maximum() / 2);
        QTRY_VERIFY(barpaints.n > seen);
        QVERIFY(bar->grab().toImage() != look);
    }

    // A row of 3 M characters keeps all of them, but only its start is drawn: a start that
    // still reaches past the right edge, also in narrow characters and after a font change.
    void longRowPaintsOnlyWhatShows() {
        const struct {
            const char* name;
            int pixelsize;  // set after the list was made; 0 keeps the default font
        } fonts[] = {{"default font", 0}, {"narrower font", 5}, {"wider font", 20}};
        for (const auto& f : fonts) {
            monitorlist l(QStringLiteral("Input Events"));
            if (f.pixelsize) {
                QFont font = l.font();
                font.setPixelSize(f.pixelsize);
                l.setFont(font);
            }
            l.resize(300, 60);
            l.show();
            QVERIFY(QTest::qWaitForWindowExposed(&l));
            for (const char* pattern : {"il.'1 F0 ", " ", ".", "'", "i", "|", "l"}) {
                std::string big;
                while (big.size() < (3u << 20)) big += pattern;
                l.deleteallrows();
                l.insertrow0(big);
                l.flush();
                const QByteArray name = QByteArray(f.name) + " \"" + pattern + '"';
                QVERIFY2(l.row(0) == big, name);
                const QString drawn = l.visibletext(0);
                QVERIFY2(drawn.size() < 1000, name);
                QVERIFY2(drawn == QString::fromLatin1(big.substr(0, size_t(drawn.size()))), name);
                QVERIFY2(QFontMetricsF(l.font()).horizontalAdvance(drawn) > l.viewport()->width(), name);
            }
            // The last row, of "l", is inked up to the right edge.
            const QImage img = l.viewport()->grab().toImage();
            bool inked = false;
            for (int x = img.width() - 8; x < img.width(); ++x)
                for (int y = 0; y < l.fontMetrics().height() + 2; ++y)
                    inked = inked || img.pixelColor(x, y) != l.palette().color(QPalette::Base);
            QVERIFY2(inked, f.name);
        }
        monitorlist l(QStringLiteral("Input Events"));
        l.insertrow0("short");
        QCOMPARE(l.visibletext(0), QString("short"));
        QVERIFY_THROWS_EXCEPTION(std::out_of_range, l.visibletext(1));
    }

    // Each row shows its text as a one-line label left in the row and centred in its height
    // would, the selected one in the highlight's colours.
    void rowsSitInTheMiddleOfTheirCells() {
        for (const int pixelsize : {0, 5, 11, 20}) {
            monitorlist l(QStringLiteral("Input Events"));
            if (pixelsize) {
                QFont font = l.font();
                font.setPixelSize(pixelsize);
                l.setFont(font);
            }
            l.resize(300, 120);
            l.show();
            QVERIFY(QTest::qWaitForWindowExposed(&l));
            std::vector<std::string> texts = {"parseMTC: F1 23  01:00:12:05", "Note Off 3C 00 gjpqy \xc4\xff",
                                              "parsesysx: F0 7E 7F 21 0A 01 02 03 04 05 06 01 00 07 08 09 00 F7",
                                              "ctl \x01\x7f\x85 end"};
            for (const int from : {0xA0, 0xD0}) {  // every printable character of the upper half
                std::string t;
                for (int c = from; c < from + 48 && c < 0x100; ++c) t += char(c);
                texts.push_back(t);
            }
            for (const std::string& t : texts) l.insertrow0(t);
            l.flush();
            QTest::mouseClick(l.viewport(), Qt::LeftButton, {}, QPoint(5, (l.fontMetrics().height() + 2) * 3 / 2));
            // Drawn at least twice: the second time from the rows' kept layouts.
            const QImage first = l.viewport()->grab().toImage(), shown = l.viewport()->grab().toImage();
            QImage expected(shown.size(), shown.format());
            expected.fill(l.palette().color(QPalette::Base));
            {
                QPainter p(&expected);
                p.setFont(l.font());
                const int h = l.fontMetrics().height() + 2;
                for (int r = 0; r < int(texts.size()); ++r) {
                    const QRect cell(0, r * h, expected.width(), h);
                    if (r == 1) p.fillRect(cell, l.palette().highlight());
                    p.setPen(l.palette().color(r == 1 ? QPalette::HighlightedText : QPalette::Text));
                    p.drawText(cell.adjusted(3, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                               QString::fromLatin1(texts[texts.size() - 1 - size_t(r)]));
                }
            }
            QVERIFY2(first == expected, qPrintable(QString::number(pixelsize)));
            QVERIFY2(shown == expected, qPrintable(QString::number(pixelsize) + " again"));
        }
    }
};

WIDGET_TEST_MAIN(TestMonitorlist)
#include "test_monitorlist.moc"
