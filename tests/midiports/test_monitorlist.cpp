// Traffic list: newest row on top, rows at the bottom, exact text of any length, the view
// catching up at its flush, Clear, and a selection that stays on its row.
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
};

WIDGET_TEST_MAIN(TestMonitorlist)
#include "test_monitorlist.moc"
