// Every fixed text of every window fits its place in the font it is drawn in: the captions,
// labels, keys, selector rows, radios and group titles of the main window (narrow and wide, with
// both firmware generations' tables), the MIDI ports window, the track-arm window and the keypad.
// A text's place is the rect the widget draws it in, cut by the widget's parents (a narrow main
// window hides its right columns: texts wholly outside the window are not shown and not judged).
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetricsF>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QMenuBar>
#include <QRadioButton>
#include <QStyleOptionComboBox>
#include <QStyleOptionGroupBox>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

#include "app.h"
#include "framepass.h"
#include "hexbytes.h"
#include "keybd.h"
#include "keyfont.h"
#include "led8h.h"
#include "mainwin.h"
#include "memoryblock.h"
#include "midiio.h"
#include "programtest.h"
#include "midisr.h"
#include "mselect.h"
#include "qvkey.h"
#include "qvsr.h"
#include "routing.h"
#include "startup.h"
#include "trackarmf.h"

namespace {

// The texts of one window that do not fit, one line each.
class fitcheck {
public:
    explicit fitcheck(QWidget& window) : window_(window) {}

    // Every text that the window's shown widgets show now.
    void walk() {
        for (QWidget* w : window_.findChildren<QWidget*>())
            if (w->isVisibleTo(&window_)) shown(w);
    }

    // One text that the widget may show, in its place there.
    void text(QWidget* w, const QString& t) {
        if (t.isEmpty()) return;
        if (auto* k = qobject_cast<qvkey*>(w)) {
            // The caption is centred on the face, inside the 1-pixel outline.
            fits(w, t, keyfont(k->Textfont, k->textsize, k->Bold, k->Italic, k->underline),
                 QRect(1, 0, k->width() - 3, k->height()));
        } else if (auto* g = qobject_cast<QGroupBox*>(w)) {
            QStyleOptionGroupBox o;
            o.initFrom(g);
            o.text = t;
            o.lineWidth = 1;
            o.textAlignment = g->alignment();
            o.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
            const QRect label = g->style()->subControlRect(QStyle::CC_GroupBox, &o,
                                                           QStyle::SC_GroupBoxLabel, g);
            fits(w, t, g->font(), QRect(label.left(), 0, g->width() - label.left(), g->height()));
        } else if (auto* b = qobject_cast<QAbstractButton*>(w)) {
            QStyleOptionButton o;
            o.initFrom(b);
            o.text = t;
            const QStyle::SubElement e = qobject_cast<QRadioButton*>(w)
                                             ? QStyle::SE_RadioButtonContents
                                         : qobject_cast<QCheckBox*>(w) ? QStyle::SE_CheckBoxContents
                                                                       : QStyle::SE_PushButtonContents;
            fits(w, t, b->font(), b->style()->subElementRect(e, &o, b));
        } else if (auto* c = qobject_cast<QComboBox*>(w)) {
            QStyleOptionComboBox o;
            o.initFrom(c);
            o.editable = c->isEditable();
            o.frame = c->hasFrame();
            fits(w, t, c->font(),
                 c->style()->subControlRect(QStyle::CC_ComboBox, &o, QStyle::SC_ComboBoxEditField,
                                            c));
        } else if (auto* l = qobject_cast<QLabel*>(w)) {
            fits(w, t, l->font(), l->contentsRect());
        } else if (auto* v = qobject_cast<QListWidget*>(w)) {
            // A row's text keeps the item view's text margin on both sides.
            const int margin =
                v->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, v) + 1;
            fits(w, t, v->font(), v->viewport()->geometry().adjusted(margin, 0, -margin, 0));
        } else if (auto* h = qobject_cast<QHeaderView*>(w)) {
            const int margin = h->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, h);
            fits(w, t, h->font(), QRect(margin, 0, h->sectionSize(0) - 2 * margin, h->height()));
        }
    }

    QStringList misfits;

private:
    void shown(QWidget* w) {
        if (auto* k = qobject_cast<qvkey*>(w)) {
            text(w, k->caption);
        } else if (auto* g = qobject_cast<QGroupBox*>(w)) {
            text(w, g->title());
        } else if (auto* b = qobject_cast<QAbstractButton*>(w)) {
            text(w, b->text());
        } else if (auto* c = qobject_cast<QComboBox*>(w)) {
            // The rows of an editable box (the MIDI ports window's port lists) are the names of
            // other programs' ports, not texts of this program.
            if (!c->isEditable())
                for (int i = 0; i < c->count(); ++i) text(w, c->itemText(i));
        } else if (auto* l = qobject_cast<QLabel*>(w)) {
            text(w, l->text());
        } else if (auto* h = qobject_cast<QHeaderView*>(w)) {
            text(w, h->model()->headerData(0, Qt::Horizontal).toString());
        }
    }

    void fits(QWidget* w, const QString& t, const QFont& f, const QRect& inwidget) {
        // The place as the window shows it: cut by the widget and each of its parents.
        QRect place(w->mapTo(&window_, inwidget.topLeft()), inwidget.size());
        for (QWidget* p = w; p && p != &window_; p = p->parentWidget())
            place &= QRect(p->mapTo(&window_, QPoint(0, 0)), p->size());
        place &= QRect(QPoint(0, 0), window_.size());
        if (place.isEmpty()) return;  // not shown at this window size
        const qreal width = QFontMetricsF(f).horizontalAdvance(t);
        if (width <= place.width()) return;
        const QString line =
            QStringLiteral("%1: %2 \"%3\" at (%4,%5) is %6 px wide in %7 %8 px, room %9 px")
                .arg(window_.windowTitle(), QLatin1String(w->metaObject()->className()), t)
                .arg(place.left())
                .arg(place.top())
                .arg(width, 0, 'f', 1)
                .arg(QFontInfo(f).family())
                .arg(QFontInfo(f).pixelSize())
                .arg(place.width());
        if (!misfits.contains(line)) misfits << line;
    }

    QWidget& window_;
};

// Decoded, and shown as the next frame pass shows it.
void receive(const std::string& hex) {
    MemoryBlock mb = testbytes::mb(hex);
    midisr::parsemidimb3(mb);
    framepass::flush();
}

// Revision replies of both firmware generations (main revision 1.0 and 2.0).
const char* const revisiongen0 = "F0 7E 7F 21 0A 01 02 03 04 05 06 01 00 07 08 09 00 F7";
const char* const revisiongen2 = "F0 7E 7F 21 0A 01 02 03 04 05 06 02 00 07 08 09 00 F7";

}  // namespace

class tst_textfit : public QObject {
    Q_OBJECT
    App& app;
    QTemporaryDir folder;
    mainwin* w = nullptr;

    // The main window's texts now, and those that its controls show at other times.
    QStringList mainmisfits() {
        fitcheck c(*w);
        c.walk();
        c.text(w->showmidi(), QStringLiteral("Midi Not Enabled"));
        c.text(w->showmidi(), QStringLiteral("Show Midi I/O"));
        c.text(w->Downcount(), QStringLiteral("Finished"));
        c.text(w->Downcount(), QStringLiteral("30720"));
        for (led8h* row : {w->gpin(), w->gpout()})
            for (int v = 0; v < 256; ++v)
                c.text(row->gb(), row->caption + QString::number(v, 16).toUpper());
        // Every choice of the routing selectors' rows gives the second Mode radio, the RS-422 box
        // and the description list their texts.
        using tables::selector;
        const tables::generation g = tables::generationof(w->frev2);
        auto rows = [this](selector s) { return w->sel(s)->Cb1()->count(); };
        for (int d = 0; d < rows(selector::rs422dir); ++d) {
            c.text(w->Mode(1), QString::fromStdString(tables::mode1caption(d)));
            for (int i = -1; i < rows(selector::ireccmd); ++i)
                for (int m = -1; m < rows(selector::mreccmd); ++m)
                    for (int t = -1; t < rows(selector::tcsource); ++t) {
                        const tables::routing r = tables::describe(g, d, i, m, t);
                        c.text(w->rs422box(), QString::fromStdString(r.rs422caption));
                        for (const std::string& line : r.lines)
                            c.text(w->Desc(), QString::fromStdString(line));
                    }
        }
        return c.misfits;
    }

    static QStringList misfits(QWidget& window) {
        fitcheck c(window);
        c.walk();
        return c.misfits;
    }

public:
    explicit tst_textfit(App& a) : app(a) {}

private slots:
    void initTestCase() {
        QVERIFY(folder.isValid());
        startup(app, folder.path());
        w = &mainwin::instance();
    }

    void cleanupTestCase() { programtest::closeasatquit(app); }

    void namedFaceIsInstalled() {
        const QString face = QFontInfo(keyfont(QStringLiteral("System"), 0)).family();
        QVERIFY2(face == "Liberation Sans" || face == "DejaVu Sans Condensed",
                 qPrintable("the windows are drawn in " + face +
                            ": neither Liberation Sans nor DejaVu Sans Condensed is installed"));
    }

    void mainWindow_data() {
        QTest::addColumn<bool>("gen2");
        QTest::addColumn<bool>("wide");
        QTest::newRow("generation 0, narrow") << false << false;
        QTest::newRow("generation 0, wide") << false << true;
        QTest::newRow("generation 2, narrow") << true << false;
        QTest::newRow("generation 2, wide") << true << true;
    }
    void mainWindow() {
        QFETCH(bool, gen2);
        QFETCH(bool, wide);
        receive(gen2 ? revisiongen2 : revisiongen0);
        QCOMPARE(w->frev2, gen2);
        QCOMPARE(w->corerev()->text(), QString("Core 03.04 Build 05.06 HW 01.02"));
        if (wide != (w->Width() > w->leftof(w->rs422box()))) w->vadvanced();
        QCOMPARE(w->Width() > w->leftof(w->rs422box()), wide);
        const QStringList bad = mainmisfits();
        QVERIFY2(bad.isEmpty(), qPrintable(bad.join('\n')));
    }

    // All five menu titles stand in the bar, in their order and none behind its overflow button,
    // at both widths of the main window.
    void menuTitlesInSight_data() {
        QTest::addColumn<int>("width");
        QTest::newRow("narrow") << 187;
        QTest::newRow("wide") << 538;
    }
    void menuTitlesInSight() {
        QFETCH(int, width);
        if (w->Width() != width) w->vadvanced();
        QCOMPARE(w->Width(), width);
        QMenuBar* bar = w->menuBar();
        QTRY_COMPARE(bar->width(), width);
        QStringList titles;
        int right = 0;  // of the title before
        for (QAction* menu : bar->actions()) {
            const QString title = menu->text().remove('&');
            titles << title;
            const QRect r = bar->actionGeometry(menu);
            const qreal textwidth = QFontMetricsF(bar->font()).horizontalAdvance(title);
            bool covered = false;  // by the overflow button, which shows where titles do not fit
            for (const QToolButton* b : bar->findChildren<QToolButton*>())
                covered |= b->isVisible() && b->geometry().intersects(r);
            QVERIFY2(!r.isEmpty() && bar->rect().contains(r) && r.left() >= right && !covered &&
                         textwidth <= r.width(),
                     qPrintable(QStringLiteral("\"%1\" at %2..%3 (text %4 px in %5 %6 px) in a bar %7 px wide")
                                    .arg(title)
                                    .arg(r.left())
                                    .arg(r.right())
                                    .arg(textwidth)
                                    .arg(QFontInfo(bar->font()).family())
                                    .arg(QFontInfo(bar->font()).pixelSize())
                                    .arg(bar->width())));
            right = r.right();
        }
        QCOMPARE(titles, QStringList({"File", "View", "Refresh", "Test", "Help"}));
    }

    void midiPortsWindow() {
        midiio& ports = midiio::instance();
        fitcheck c(ports);
        c.walk();
        for (int v = 0; v < 128; ++v)  // quarter-frame bytes in the MTC display
            c.text(ports.mtcstr(0),
                   QString::fromStdString(qvsr::byte2hex(static_cast<uint8_t>(v))));
        QVERIFY2(c.misfits.isEmpty(), qPrintable(c.misfits.join('\n')));
    }

    void trackArmWindow() {
        trackarmf& t = trackarmf::instance();
        t.show();
        QVERIFY(QTest::qWaitForWindowExposed(&t));
        const QStringList bad = misfits(t);
        QVERIFY2(bad.isEmpty(), qPrintable(bad.join('\n')));
    }

    void keypad() {
        keybd& k = keybd::instance();
        const QStringList bad = misfits(k);
        QVERIFY2(bad.isEmpty(), qPrintable(bad.join('\n')));
    }
};

int main(int argc, char** argv) {
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
    App app(argc, argv);
    tst_textfit t(app);
    return QTest::qExec(&t, argc, argv);
}
#include "test_textfit.moc"
