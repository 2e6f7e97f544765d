// Label with kept text layouts and drawings: every text drawn exactly as QLabel draws it, in the
// fonts and the place of the MTC labels and in the style of the revision captions, labels of two
// fonts in turn, a change of colour, and what it does not keep handed to QLabel.
#include <QGroupBox>
#include <QTest>
#include <functional>

#include "cachedlabel.h"
#include "keyfont.h"
#include "qtestmain.h"

class TestCachedlabel : public QObject {
    Q_OBJECT

    // A QLabel and a cachedlabel side by side in a group box, set up alike.
    struct pair {
        QWidget w;
        QLabel* plain;
        cachedlabel* kept;
        pair() {
            w.resize(200, 80);
            auto* box = new QGroupBox("mtc", &w);
            box->setGeometry(10, 10, 180, 50);
            plain = new QLabel("00", box);
            kept = new cachedlabel("00", box);
            for (QLabel* l : {plain, static_cast<QLabel*>(kept)}) {
                l->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
                l->setAutoFillBackground(true);
            }
            plain->setGeometry(9, 24, 20, 13);
            kept->setGeometry(40, 24, 20, 13);
            w.show();
        }
        // Drawn directly (grabbed into a pixmap) and, onto an image as onto the window's
        // surface, through its kept drawings: twice, the second a copy.
        bool same(const QString& text) {
            plain->setText(text);
            kept->setText(text);
            const QImage want = plain->grab().toImage();
            QImage copied(kept->size(), want.format()), again(copied);
            kept->render(&copied);
            kept->render(&again);
            return want == kept->grab().toImage() && want == copied && want == again;
        }
    };

private slots:
    void drawsEveryByteAsQLabel() {
        pair p;
        QVERIFY(QTest::qWaitForWindowExposed(&p.w));
        const QFont fonts[] = {p.w.font(), keyfont("System", 11, false, false, false),
                               keyfont("System", 12, true, false, false), keyfont("System", 13, false, false, false)};
        for (const QFont& f : fonts) {
            p.plain->setFont(f);
            p.kept->setFont(f);
            for (int b = 0; b < 256; ++b) {
                const QString t = QString("%1").arg(b, 2, 16, QChar('0')).toUpper();
                QVERIFY2(p.same(t), qPrintable(f.toString() + ' ' + t));
                QVERIFY2(p.same(t), qPrintable(f.toString() + ' ' + t + " again"));
            }
        }
    }

    // As the main window sets up its revision captions: a style sheet's colour, their font and
    // size, texts longer than the label; the MTC labels' font in between.
    void revisionCaptionsAsQLabelInTurnWithAnotherFont() {
        pair p, other;
        for (QLabel* l : {p.plain, static_cast<QLabel*>(p.kept)}) {
            l->setFont(keyfont("System", 11, false, false, false));
            l->setGeometry(5, 20, 166, 16);
            l->setStyleSheet("color: black");
        }
        for (QLabel* l : {other.plain, static_cast<QLabel*>(other.kept)})
            l->setFont(keyfont("System", 12, true, false, false));
        QVERIFY(QTest::qWaitForWindowExposed(&p.w));
        for (int build = 0; build < 128; build += 9) {
            const QString b = QString("%1").arg(build, 2, 16, QChar('0')).toUpper();
            const QString core = "Core 07.08 Build 09." + b + " HW 05.06", main = "Main 01.00 Build 07." + b;
            QVERIFY2(p.same(core), qPrintable(core));
            QVERIFY2(other.same(b), qPrintable(b));
            QVERIFY2(p.same(main), qPrintable(main));
            QVERIFY2(p.same(core + " and a text much longer than the label"), qPrintable(core));
        }
    }

    // A kept drawing is one of a text in a look: another ground, pen, font or size is drawn anew.
    void aChangeOfLookIsDrawnAnew() {
        pair p;
        QVERIFY(QTest::qWaitForWindowExposed(&p.w));
        auto colour = [](QPalette::ColorRole role, QColor c) {
            return [=](QLabel* l) {
                QPalette changed = l->palette();
                changed.setColor(role, c);
                l->setPalette(changed);
            };
        };
        const struct {
            const char* name;
            std::function<void(QLabel*)> set;
        } cases[] = {
            {"ground", colour(QPalette::Window, Qt::yellow)},
            {"pen", colour(QPalette::WindowText, Qt::red)},
            {"font", [](QLabel* l) { l->setFont(keyfont("System", 12, true, false, false)); }},
            {"size", [](QLabel* l) { l->resize(24, 15); }},
        };
        QVERIFY(p.same("3A"));
        for (const auto& c : cases) {
            c.set(p.plain);
            c.set(p.kept);
            QVERIFY2(p.same("3A"), c.name);
        }
    }

    void whatItDoesNotKeepIsQLabels() {
        pair p;
        QVERIFY(QTest::qWaitForWindowExposed(&p.w));
        const struct {
            const char* name;
            std::function<void(QLabel*)> set;
            QString text;
        } cases[] = {
            {"disabled", [](QLabel* l) { l->setEnabled(false); }, "3A"},
            {"frame", [](QLabel* l) { l->setFrameStyle(QFrame::Box); }, "3A"},
            {"margin", [](QLabel* l) { l->setMargin(2); }, "3A"},
            {"centred", [](QLabel* l) { l->setAlignment(Qt::AlignCenter); }, "3A"},
            {"rich", [](QLabel*) {}, "<b>3A</b>"},
            {"two lines", [](QLabel*) {}, "3A\n3B"},
            {"empty", [](QLabel*) {}, ""},
        };
        for (const auto& c : cases) {
            pair q;
            c.set(q.plain);
            c.set(q.kept);
            QVERIFY2(q.same(c.text), c.name);
        }
    }
};

WIDGET_TEST_MAIN(TestCachedlabel)
#include "test_cachedlabel.moc"
