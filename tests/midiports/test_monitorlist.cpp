// Traffic list: newest row on top, rows at the bottom, exact text of any length, the view
// catching up at its flush, Clear, a selection that stays on its row, and a long row drawn
// by its start.
#include <QFontMetricsF>
#include <QScrollBar>
#include <stdexcept>

#include "monitorlist.h"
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
};

WIDGET_TEST_MAIN(TestMonitorlist)
#include "test_monitorlist.moc"
