// Frame pass: a label's latest text shown at the pass (by itself, or at once by flush), items
// shown once per pass in the order of their first marks, an item that goes or marks itself
// again while the pass runs, and a throttled window that paints only at the passes, after the
// items; what runs at the start of a pass, before its items are taken, and what is left when that
// throws.
#include <QLabel>
#include <QPainter>
#include <memory>
#include <stdexcept>
#include <vector>

#include "framepass.h"
#include "frametext.h"
#include "qtestmain.h"

namespace {
// A label that counts its paints and notes the text each one showed.
class countinglabel : public QLabel {
public:
    using QLabel::QLabel;
    int paints = 0;
    QString painted;

protected:
    void paintEvent(QPaintEvent* e) override {
        ++paints;
        painted = text();
        QLabel::paintEvent(e);
    }
};
}  // namespace

class TestFramepass : public QObject {
    Q_OBJECT
private slots:
    void latestTextShownAtThePass() {
        QLabel label(QStringLiteral("0"));
        label.show();
        frametext t(&label);
        for (int i = 1; i <= 100; ++i) t.settext(QString::number(i));
        QCOMPARE(t.text(), QString("100"));
        QCOMPARE(label.text(), QString("0"));  // not before the pass
        QTRY_COMPARE(label.text(), QString("100"));
        QVERIFY(!t.marked());
        t.settext(QStringLiteral("101"));
        framepass::flush();
        QCOMPARE(label.text(), QString("101"));
    }

    void onceEachInTheOrderOfFirstMarks() {
        std::vector<char> shown;
        framepass::action a([&] { shown.push_back('a'); });
        framepass::action b([&] { shown.push_back('b'); });
        a.mark();
        b.mark();
        a.mark();
        framepass::flush();
        QCOMPARE(shown, (std::vector<char>{'a', 'b'}));
        framepass::flush();
        QCOMPARE(shown.size(), size_t(2));
    }

    void goneOrMarkedAgainDuringThePass() {
        std::vector<char> shown;
        auto gone = std::make_unique<framepass::action>([&] { shown.push_back('g'); });
        std::unique_ptr<framepass::action> again;
        again = std::make_unique<framepass::action>([&] {
            shown.push_back('r');
            if (shown.size() == 2) again->mark();  // once: waits for the next pass
        });
        framepass::action remover([&] {
            shown.push_back('x');
            gone.reset();
        });
        remover.mark();
        gone->mark();
        again->mark();
        framepass::flush();
        QCOMPARE(shown, (std::vector<char>{'x', 'r'}));
        QVERIFY(again->marked());
        QTRY_COMPARE(shown, (std::vector<char>{'x', 'r', 'r'}));  // the next pass comes by itself
    }

    void feedsRunBeforeTheItemsAreTaken() {
        std::vector<char> shown;
        framepass::action marked([&] { shown.push_back('m'); });
        QObject owner;
        auto gone = std::make_unique<QObject>();
        framepass::beforenext(*gone, [&] { shown.push_back('g'); });
        gone.reset();
        framepass::beforenext(owner, [&] {
            shown.push_back('f');
            marked.mark();  // shown by this same pass
        });
        QTRY_COMPARE(shown, (std::vector<char>{'f', 'm'}));  // the pass comes by itself
        framepass::flush();
        QCOMPARE(shown.size(), size_t(2));  // once
    }

    void aFeedThatThrowsLeavesTheRestToTheNextPass() {
        std::vector<char> shown;
        framepass::action marked([&] { shown.push_back('m'); });
        QObject owner;
        marked.mark();
        framepass::beforenext(owner, [&] {
            shown.push_back('t');
            throw std::runtime_error("failed");
        });
        framepass::beforenext(owner, [&] { shown.push_back('f'); });
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, framepass::flush());
        QCOMPARE(shown, (std::vector<char>{'t'}));
        QTRY_COMPARE(shown, (std::vector<char>{'t', 'f', 'm'}));  // the next pass comes by itself
    }

    void throttledWindowPaintsAtThePassAfterTheItems() {
        QWidget window;
        window.resize(200, 100);
        auto* label = new countinglabel(QStringLiteral("0"), &window);
        label->setGeometry(10, 10, 100, 20);
        framepass::throttle(window);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        framepass::flush();
        QTRY_VERIFY(label->paints > 0);
        const int before = label->paints;
        label->repaint();  // held for the pass: no paint now
        QCOMPARE(label->paints, before);
        frametext t(label);
        t.settext(QStringLiteral("1"));
        framepass::flush();  // the text first, then one paint that shows it
        QCOMPARE(label->paints, before + 1);
        QCOMPARE(label->painted, QString("1"));
        t.settext(QStringLiteral("2"));
        label->update();
        QTRY_COMPARE(label->painted, QString("2"));  // the next pass comes by itself
        QCOMPARE(label->paints, before + 2);
    }
};

WIDGET_TEST_MAIN(TestFramepass)
#include "test_framepass.moc"
