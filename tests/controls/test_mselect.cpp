// Configuration selector: writes through the recording host, the update flag, one change report
// per pick or code change of the row, and the list drawn as a combo box draws itself.
#include <QAbstractItemView>
#include <QGroupBox>
#include <QSignalSpy>
#include <QTest>
#include <functional>

#include "mselect.h"
#include "keyfont.h"
#include "paintcount.h"
#include "recordinghost.h"
#include "qtestmain.h"

class TestMselect : public QObject {
    Q_OBJECT
    RecordingHost h;

    // A selector on a shown window with rows "r0".."r<n-1>" and row 0 chosen, nothing recorded.
    struct Fixture {
        QWidget w;
        mselect* s;
        Fixture(RecordingHost& h, int rows) : s(new mselect(&w)) {
            midisr::update = true;
            for (int i = 0; i < rows; ++i) s->Cb1()->AddRow(QString("r%1").arg(i));
            s->Cb1()->setListIndex(0);
            midisr::update = false;
            w.show();
            h.clear();
        }
    };
    QStringList sent() const {
        QStringList out;
        for (const auto& m : h.sent) out << QString::fromStdString(testbytes::hex(m));
        return out;
    }

private slots:
    void init() {
        midisr::reset();
        midisr::sethost(&h);
        midisr::init();
        h.clear();
    }
    void cleanup() { midisr::sethost(nullptr); }

    void userPickWritesTheByteThenRaisesAction() {
        Fixture f(h, 4);
        f.s->Type = 5;
        f.s->offset = 3;
        QStringList order;
        h.onoutlong = [&](MemoryBlock&) { order << "sent"; };
        connect(f.s, &mselect::action1, [&] { order << "action1"; });
        // Down twice: two user picks (rows 1 and 2).
        f.s->Cb1()->setFocus();
        QTest::keyClick(f.s->Cb1(), Qt::Key_Down);
        QTest::keyClick(f.s->Cb1(), Qt::Key_Down);
        QCOMPARE(sent(), QStringList({"F0 7E 7F 05 02 03 01 00 F7", "F0 7E 7F 07 00 F7",
                                      "F0 7E 7F 05 02 03 02 00 F7", "F0 7E 7F 07 00 F7"}));
        QCOMPARE(order, QStringList({"sent", "sent", "action1", "sent", "sent", "action1"}));
        h.onoutlong = nullptr;
    }

    void pickingTheChosenRowInThePopupWritesOnce() {
        Fixture f(h, 3);
        f.s->Cb1()->setListIndex(1);
        h.clear();
        QSignalSpy spy(f.s, &mselect::action1);
        f.s->Cb1()->showPopup();
        QAbstractItemView* view = f.s->Cb1()->view();
        QTRY_VERIFY(view->isVisible());
        const QRect r = view->visualRect(view->model()->index(1, 0));
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, r.center());
        QTRY_COMPARE(spy.size(), 1);
        QCOMPARE(sent(), QStringList({"F0 7E 7F 05 02 00 01 00 F7", "F0 7E 7F 07 00 F7"}));
        // Another row through the popup: still one write.
        f.s->Cb1()->showPopup();
        QTRY_VERIFY(view->isVisible());
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                          view->visualRect(view->model()->index(2, 0)).center());
        QTRY_COMPARE(spy.size(), 2);
        QCOMPARE(h.sent.size(), size_t(4));
        QCOMPARE(f.s->Cb1()->ListIndex(), 2);
    }

    void codeChangesReportOnceWithAndWithoutTheFlag() {
        Fixture f(h, 3);
        QSignalSpy spy(f.s, &mselect::action1);
        midisr::update = true;
        f.s->Cb1()->setListIndex(2);
        f.s->Cb1()->setListIndex(2);  // the same row reports again
        QCOMPARE(spy.size(), 2);
        QVERIFY(h.sent.empty());
        midisr::update = false;
        f.s->Cb1()->setCurrentIndex(2);
        QCOMPARE(spy.size(), 3);
        QCOMPARE(sent(), QStringList({"F0 7E 7F 05 02 00 02 00 F7", "F0 7E 7F 07 00 F7"}));
        f.s->Type = 13;
        f.s->offset = 8;
        f.s->Cb1()->setListIndex(1);
        QCOMPARE(sent().mid(2), QStringList({"F0 7E 7F 0D 02 08 01 00 F7", "F0 7E 7F 07 00 F7"}));
    }

    void noRowChosenSendsNothingAndStillRaisesAction() {
        Fixture f(h, 2);
        QSignalSpy spy(f.s, &mselect::action1);
        f.s->Cb1()->setListIndex(-1);
        QCOMPARE(spy.size(), 1);
        f.s->Cb1()->setListIndex(1);
        f.s->Cb1()->DeleteAllRows();  // a chosen row goes away
        QCOMPARE(spy.size(), 3);
        QCOMPARE(f.s->Cb1()->ListIndex(), -1);
        f.s->Cb1()->DeleteAllRows();  // nothing was chosen: no change
        f.s->Cb1()->AddRow("again");  // adding keeps no row chosen
        QCOMPARE(spy.size(), 3);
        QCOMPARE(f.s->Cb1()->ListIndex(), -1);
        QCOMPARE(h.sent.size(), size_t(2));  // only row 1 was written
    }

    // The rows are known while only AddRow and DeleteAllRows made them; any other change of the
    // list forgets them until DeleteAllRows.
    void rowsKnownOnlyAsAddRowMadeThem() {
        using rows = std::vector<std::string>;
        const struct {
            const char* name;
            std::function<void(mcombo*)> change;
            rows asked;
            bool known;
        } cases[] = {
            {"as made", [](mcombo*) {}, {"r0", "r1", "r2"}, true},
            {"one row short", [](mcombo*) {}, {"r0", "r1"}, false},
            {"one more row", [](mcombo*) {}, {"r0", "r1", "r2", "r3"}, false},
            {"other text", [](mcombo*) {}, {"r0", "r1", "R2"}, false},
            {"text changed behind", [](mcombo* c) { c->setItemText(1, "x"); }, {"r0", "x", "r2"}, false},
            {"row added behind", [](mcombo* c) { c->QComboBox::addItem("r3"); }, {"r0", "r1", "r2", "r3"}, false},
            {"row removed behind", [](mcombo* c) { c->removeItem(2); }, {"r0", "r1"}, false},
            {"cleared behind", [](mcombo* c) { c->QComboBox::clear(); }, {}, false},
            {"rebuilt after a change behind",
             [](mcombo* c) {
                 c->setItemText(0, "x");
                 c->DeleteAllRows();
                 c->AddRow("a");
             },
             {"a"}, true},
            {"emptied", [](mcombo* c) { c->DeleteAllRows(); }, {}, true},
        };
        for (const auto& c : cases) {
            Fixture f(h, 3);
            c.change(f.s->Cb1());
            QVERIFY2(f.s->Cb1()->hasrows(c.asked) == c.known, c.name);
        }
    }

    // A second load of the table it was loaded from keeps the rows unless something changed
    // them since; either way the list ends holding the table's rows, as a rebuild leaves it.
    void loadingATableAgainRebuildsOnlyAfterAChange() {
        using rows = std::vector<std::string>;
        static const rows table = {"a", "b", "c"}, equal = {"a", "b", "c"}, other = {"a", "b"};
        const struct {
            const char* name;
            std::function<void(mcombo*)> between;
            bool rebuilt;
        } cases[] = {
            {"unchanged", [](mcombo*) {}, false},
            {"text changed behind", [](mcombo* c) { c->setItemText(1, "x"); }, true},
            {"text changed behind and back", [](mcombo* c) { c->setItemText(1, "x"); c->setItemText(1, "b"); }, true},
            {"row added behind", [](mcombo* c) { c->QComboBox::addItem("d"); }, true},
            {"row removed behind", [](mcombo* c) { c->removeItem(2); }, true},
            {"row added", [](mcombo* c) { c->AddRow("d"); }, true},
            {"emptied", [](mcombo* c) { c->DeleteAllRows(); }, true},
            {"equal table loaded", [](mcombo* c) { c->LoadRows(equal); }, false},
            {"other table loaded", [](mcombo* c) { c->LoadRows(other); }, true},
        };
        for (const auto& c : cases) {
            Fixture f(h, 0);
            mcombo* cb = f.s->Cb1();
            QVERIFY2(cb->LoadRows(table), c.name);
            c.between(cb);
            QVERIFY2(cb->LoadRows(table) == c.rebuilt, c.name);
            QStringList shown;
            for (int r = 0; r < cb->count(); ++r) shown << cb->itemText(r);
            QVERIFY2(shown == QStringList({"a", "b", "c"}), c.name);
            QVERIFY2(cb->hasrows(table), c.name);
        }
    }

    void rowsPastTheDataByteRangeSendNothing() {
        Fixture f(h, 130);
        QSignalSpy spy(f.s, &mselect::action1);
        f.s->Cb1()->setListIndex(127);
        f.s->Cb1()->setListIndex(128);
        QCOMPARE(spy.size(), 2);
        QCOMPARE(sent(), QStringList({"F0 7E 7F 05 02 00 7F 00 F7", "F0 7E 7F 07 00 F7"}));
    }

    void layout() {
        QWidget w;
        mselect s(&w);
        QCOMPARE(s.geometry(), QRect(32, 32, 100, 40));
        QCOMPARE(s.GB1()->title(), QString("Untitled"));
        QCOMPARE(s.Cb1()->geometry(), QRect(2, 15, 92, 16));
        QCOMPARE(s.Cb1()->ListIndex(), -1);
        s.move(7, 9);
        s.setwidth(110);
        QCOMPARE(s.geometry(), QRect(7, 9, 110, 40));
        QCOMPARE(s.GB1()->geometry(), QRect(0, 0, 110, 40));
        QCOMPARE(s.Cb1()->geometry(), QRect(4, 15, 102, 16));
        s.GB1()->setTitle("Timecode Source");
        s.setenabled(false);
        QVERIFY(!s.Cb1()->isEnabled());
        QVERIFY(s.GB1()->isEnabled());
        QCOMPARE(s.GB1()->title(), QString("Timecode Source"));
    }

    // In a box inside a window, as the main window places them: the list looks as it did
    // drawn over its boxes, and a change of row paints neither box nor the window.
    void listFillsItsGroundAndRepaintsAlone() {
        QWidget w;
        w.resize(240, 120);
        auto* outer = new QGroupBox("outer", &w);
        outer->setGeometry(10, 10, 200, 90);
        auto* s = new mselect(outer);
        s->setGeometry(12, 21, 160, 40);
        s->setwidth(160);
        midisr::update = true;
        for (int i = 0; i < 3; ++i) s->Cb1()->AddRow(QString("r%1").arg(i));
        s->Cb1()->setListIndex(0);
        midisr::update = false;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        mcombo* cb = s->Cb1();
        QVERIFY(cb->testAttribute(Qt::WA_OpaquePaintEvent));
        // Every pixel of the list's corners as the boxes show them with the list gone.
        const QImage shown = w.grab().toImage();
        cb->hide();
        const QImage bare = w.grab().toImage();
        cb->show();
        const QPoint at = cb->mapTo(&w, QPoint(0, 0));
        const QImage listalone = cb->grab().toImage();
        for (const QPoint c : {QPoint(0, 0), QPoint(cb->width() - 1, 0), QPoint(0, cb->height() - 1),
                               QPoint(cb->width() - 1, cb->height() - 1)}) {
            QCOMPARE(shown.pixelColor(at + c), bare.pixelColor(at + c));
            QCOMPARE(listalone.pixelColor(c), bare.pixelColor(at + c));
        }
        paintcount boxes({outer, s->GB1(), &w}), list(cb);
        cb->setListIndex(2);
        QTRY_VERIFY(list.n > 0);
        QCOMPARE(boxes.n, 0);
    }

    // Drawn onto an image as onto the window's surface, so through its kept drawings: the list
    // looks as a plain combo box in the same place over the same boxes, in each state it
    // shows, also when it comes back to a state drawn before.
    void listDrawsAsAComboBoxInEveryState() {
        QWidget w;
        w.resize(420, 100);
        QComboBox* lists[2];
        for (int i = 0; i < 2; ++i) {
            auto* box = new QGroupBox("outer", &w);
            box->setGeometry(10 + 200 * i, 10, 190, 80);
            lists[i] = i ? new QComboBox(box) : new mcombo(box);
            lists[i]->setGeometry(12, 36, 154, 16);
            lists[i]->setFont(keyfont("System", 12));
            for (int r = 0; r < 3; ++r) lists[i]->addItem(QString("row %1").arg(r));
        }
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        auto drawn = [&](int i) {
            QImage img(w.size(), QImage::Format_RGB32);
            w.render(&img);
            return img.copy(QRect(lists[i]->mapTo(&w, QPoint()), lists[i]->size()));
        };
        const struct {
            const char* name;
            std::function<void(QComboBox*)> set;
        } cases[] = {
            {"row 1", [](QComboBox* c) { c->setCurrentIndex(1); }},
            {"no row", [](QComboBox* c) { c->setCurrentIndex(-1); }},
            {"row 1 again", [](QComboBox* c) { c->setCurrentIndex(1); }},
            {"no row again", [](QComboBox* c) { c->setCurrentIndex(-1); }},
            {"placeholder", [](QComboBox* c) { c->setPlaceholderText("none"); }},
            {"disabled", [](QComboBox* c) { c->setEnabled(false); }},
            {"enabled, row 2",
             [](QComboBox* c) {
                 c->setEnabled(true);
                 c->setCurrentIndex(2);
             }},
            {"other font", [](QComboBox* c) { c->setFont(keyfont("System", 11, true)); }},
            {"focus", [](QComboBox* c) { c->setFocus(); }},
        };
        for (const auto& c : cases) {
            c.set(lists[0]);
            const QImage kept = drawn(0);
            c.set(lists[1]);  // a focus moves to the plain list
            QCOMPARE(kept.size(), lists[0]->size());
            QVERIFY2(kept == drawn(1), c.name);
        }
    }
};

WIDGET_TEST_MAIN(TestMselect)
#include "test_mselect.moc"
