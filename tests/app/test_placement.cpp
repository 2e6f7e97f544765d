// Where the windows open when nothing else places them (the offscreen platform, here with a
// 1280 x 1024 screen): the MIDI ports window beside the main window, clear of its wide layout,
// and the track-arm window clear of both; and the choice of place on screens too small for that.
#include <QFile>
#include <QScreen>
#include <QTemporaryDir>
#include <QtTest>

#include "app.h"
#include "mainwin.h"
#include "midiio.h"
#include "programtest.h"
#include "placement.h"
#include "startup.h"
#include "trackarmf.h"

namespace {
// Only the right edge moves, by the wide width less the present width: with 187 now and 538 wide
// it goes out by 351.
QRect wideframe(const mainwin& m) {
    return m.frameGeometry().adjusted(0, 0, m.widewidth() - m.Width(), 0);
}
}  // namespace

// The slots share one running program: initTestCase starts it, and Qt Test runs the others in the
// order declared, so each finds the windows as the earlier ones left them.
class tst_placement : public QObject {
    Q_OBJECT
    App& app;
    QTemporaryDir folder;
    mainwin* w = nullptr;

public:
    explicit tst_placement(App& a) : app(a) {}

private slots:
    void initTestCase() {
        QVERIFY(folder.isValid());
        startup(app, folder.path());
        w = &mainwin::instance();
        QVERIFY(!platformplaces());
        // Confirms that the screen file written in main took effect; the placement checks depend
        // on this size.
        QCOMPARE(QGuiApplication::primaryScreen()->availableGeometry(), QRect(0, 0, 1280, 1024));
    }

    void cleanupTestCase() { programtest::closeasatquit(app); }

    void portsWindowBesideMainWindow() {
        midiio& ports = midiio::instance();
        QVERIFY(ports.isVisible());
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        QVERIFY(screen.contains(ports.frameGeometry()));
        QVERIFY(!ports.frameGeometry().intersects(wideframe(*w)));
        QCOMPARE(ports.frameGeometry().top(), w->frameGeometry().top());
    }

    void trackArmWindowClearOfBoth() {
        app.ViewTrackArm_Action();
        trackarmf& t = trackarmf::instance();
        QVERIFY(t.isVisible());
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        QVERIFY(screen.contains(t.frameGeometry()));
        QVERIFY(!t.frameGeometry().intersects(wideframe(*w)));
        QVERIFY(!t.frameGeometry().intersects(midiio::instance().frameGeometry()));
        // The same action shows and hides the window, so this second call leaves it hidden again.
        app.ViewTrackArm_Action();
        QVERIFY(!t.isVisible());
    }

    // Main window 187 x 589 at the corner (538 wide in its wide layout), ports window 626 x 533,
    // track-arm window 228 x 395.
    void placeOnSmallScreens_data() {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QRect>("area");
        QTest::addColumn<QList<QRect>>("keep");
        QTest::addColumn<QList<QRect>>("spare");
        QTest::addColumn<QPoint>("place");
        // The ports window's left edge, 542, is the wide layout's 538 plus a gap of 4.
        const QRect mainnow(0, 0, 187, 589), mainwide(0, 0, 538, 589), ports(542, 0, 626, 533);
        QTest::newRow("ports window beside the wide layout")
            << QSize(626, 533) << QRect(0, 0, 1280, 800) << QList<QRect>{mainnow}
            << QList<QRect>{mainwide} << QPoint(542, 0);
        // Beside the wide layout the window would end at 542 + 626 = 1168, past 1024. The expected
        // place is the bottom-right corner: 1024 - 626 = 398 and 768 - 533 = 235.
        QTest::newRow("no room beside the wide layout: clear of the narrow one, least of the wide")
            << QSize(626, 533) << QRect(0, 0, 1024, 768) << QList<QRect>{mainnow}
            << QList<QRect>{mainwide} << QPoint(398, 235);
        // Below the main window with the same gap: 589 + 4 = 593, and 593 + 395 = 988 still fits
        // in 1024.
        QTest::newRow("track-arm window below the main window")
            << QSize(228, 395) << QRect(0, 0, 1280, 1024) << QList<QRect>{mainnow}
            << QList<QRect>{mainwide, ports} << QPoint(0, 593);
        // Below the main window it would end at 988, past 800. The bottom-right corner, 1280 - 228
        // = 1052 and 800 - 395 = 405, covers 116 x 128 of the ports window, while the top-right
        // one would cover 116 x 395.
        QTest::newRow("no free place: the corner that covers least of the ports window")
            << QSize(228, 395) << QRect(0, 0, 1280, 800) << QList<QRect>{mainnow}
            << QList<QRect>{mainwide, ports} << QPoint(1052, 405);
        QTest::newRow("larger than the screen: at its top-left corner")
            << QSize(900, 900) << QRect(0, 0, 800, 600) << QList<QRect>{mainnow}
            << QList<QRect>{} << QPoint(0, 0);
    }
    void placeOnSmallScreens() {
        QFETCH(QSize, size);
        QFETCH(QRect, area);
        QFETCH(QList<QRect>, keep);
        QFETCH(QList<QRect>, spare);
        QFETCH(QPoint, place);
        QCOMPARE(freeplace(size, area, {keep.begin(), keep.end()}, {spare.begin(), spare.end()}),
                 place);
    }
};

int main(int argc, char** argv) {
    // A screen with room for all three windows side by side.
    QTemporaryDir dir;
    const QString config = dir.filePath("screen.json");
    QFile f(config);
    if (!f.open(QIODevice::WriteOnly)) return 1;
    f.write(R"({"screens": [{"name": "screen", "x": 0, "y": 0, "width": 1280, "height": 1024}]})");
    // Closing writes the text out before App is built, which is when Qt loads the offscreen
    // platform and reads this file. The environment variable and the dialog attribute must be set
    // before that point too.
    f.close();
    qputenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + config).toLocal8Bit());
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
    App app(argc, argv);
    tst_placement t(app);
    return QTest::qExec(&t, argc, argv);
}
#include "test_placement.moc"
