// The program started as main() starts it, offscreen: the state after start-up, the revision
// poll's first request, menu dispatch, View > Advanced's refusal, the exception handler and
// quitting by closing the main window.
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QtTest>

#include "app.h"
#include "hexbytes.h"
#include "led8h.h"
#include "mainwin.h"
#include "midiio.h"
#include "midisr.h"
#include "mselect.h"
#include "programtest.h"
#include "qvkey.h"
#include "simunit.h"
#include "startup.h"
#include "tckey.h"
#include "torvomenu.h"
#include "trackarmf.h"

using namespace programtest;

namespace {
// The request as the ports window's output list shows it, with the trailing space of that format,
// since these rows are compared as text.
const std::string revisionrequest = longdata("F0 7E 7F 11 00 F7 ");
}

// Both ports stay closed here, so what the program tries to send is read from the ports window's
// output list and not from the unit. The slots run in the order declared and share one main
// window. Several put the arrays or the description back for the next one, and the case that ends
// the event loop has to stay last.
class tst_startup : public QObject {
    Q_OBJECT
    App& app;
    QTemporaryDir folder;
    std::unique_ptr<simunit::unit> unit;
    mainwin* w = nullptr;
    // Starts at a value other than the expected 0, so the later check cannot pass unless
    // initTestCase() has set it.
    size_t rowsafterstartup = 99;
    QElapsedTimer sincestartup;

public:
    explicit tst_startup(App& a) : app(a) {}

private slots:
    void initTestCase() {
        QVERIFY(folder.isValid());
        // The unit must exist before start-up, so that the saved names match ports that are really
        // there; only then does finding them closed mean anything.
        unit = std::make_unique<simunit::unit>();
        // Saved port names that lead to the unit: start-up must not reopen them.
        QFile ini(folder.filePath("porlenk.ini"));
        QVERIFY(ini.open(QIODevice::WriteOnly));
        // The settings file alternates a name line with a value line. It is closed before
        // startup() so that the content is on disk when the program reads it.
        ini.write(QByteArray("midiin\n") + unit->sourcerowtext().c_str() + "\nmidiout\n" +
                  unit->destrowtext().c_str() + "\n");
        ini.close();
        sincestartup.start();  // the revision poll starts inside startup()
        startup(app, folder.path());
        // Read before an event loop has run, so a row here could come only from the start-up code
        // itself and not from the poll's timer.
        rowsafterstartup = outputrows().size();
        w = &mainwin::instance();
    }

    void windowstate() {
        QCOMPARE(w->windowTitle(), QString("Porlenk"));
        // 187 is the narrow width, without the advanced selectors. Width() and Qt's own width()
        // are both checked because the program keeps its own accessor.
        QCOMPARE(w->Width(), 187);
        QCOMPARE(w->centralWidget()->height(), 570);
        QCOMPARE(w->width(), 187);
        QCOMPARE(w->minimumWidth(), w->maximumWidth());  // not resizable
        QCOMPARE(w->corerev()->text(), QString("corerev"));
        QCOMPARE(w->mainrev()->text(), QString("mainrev"));
        // No radio is chosen although umode is 0, so umode alone does not tell whether the user
        // has picked the first one.
        for (int i = 0; i < 3; ++i) QVERIFY(!w->Mode(i)->isChecked());
        QCOMPARE(w->umode, 0);
        QCOMPARE(w->Desc()->count(), 0);
        QVERIFY(w->Download()->isEnabled() && w->KReset()->isEnabled());
        QVERIFY(!w->Firmware()->isEnabled() && !w->Krun()->isEnabled());
        QVERIFY(w->Downcount()->isHidden());
        QCOMPARE(w->pb1()->value(), 0);
        // The bar counts bytes: its maximum is the length of a firmware image, 30720.
        QCOMPARE(w->pb1()->maximum(), 30720);
        QCOMPARE(w->version()->text(), QString("1 Oct 2013"));
        QCOMPARE(w->masterbox()->height(), 106);
        QCOMPARE(w->rs422box()->title(), QString("RS-422"));
        QCOMPARE(w->Mode(1)->text(), QString("Untitled"));
        QVERIFY(!w->locatek()->lit);
        QCOMPARE(w->locatek()->caption, QString("Locate"));
        QCOMPARE(w->kcmd(0)->caption, QString(">"));
        QCOMPARE(w->kcmd(1)->caption, QString("[]"));
        QCOMPARE(w->kcmd(2)->caption, QString("<"));
        // The keys are numbered in the reverse of their places: from left to right they are 2, 1,
        // 0, which reads "<", "[]", ">".
        QVERIFY(w->leftof(w->kcmd(2)) < w->leftof(w->kcmd(1)));
        QVERIFY(w->leftof(w->kcmd(1)) < w->leftof(w->kcmd(0)));
        QVERIFY(w->mpoz()->lit);
        QCOMPARE(w->mpoz()->caption, QString("00:00:00:00"));
        QCOMPARE(w->locatek()->textsize, 12);
        QCOMPARE(w->kcmd(1)->textsize, 12);
        QCOMPARE(w->mpoz()->textsize, 19);
        QCOMPARE(w->showmidi()->textsize, 18);
        // The input row only displays; the output row takes clicks on its bits.
        QVERIFY(!w->gpin()->mousenab);
        QVERIFY(w->gpout()->mousenab);
        QCOMPARE(w->gpin()->gb()->title(), QString("GPIO Input = $0"));
        QCOMPARE(w->gpout()->gb()->title(), QString("GPIO Output = $0"));
    }

    void midistate() {
        QVERIFY(w->showmidi()->lit);
        QCOMPARE(w->showmidi()->caption, QString("Midi Not Enabled"));
        QCOMPARE(w->showmidi()->litcolor, QRgb(0xFF0000));
        QVERIFY(!w->fmidiok);
        // The revision is still being asked for, and until a reply says otherwise the generation 0
        // tables are in use.
        QVERIFY(w->frqrev);
        QVERIFY(!w->frev2);
        QVERIFY(!midisr::update);
        QCOMPARE(midisr::rqmconfig, 28);
        midiio& ports = midiio::instance();
        // isVisible() is what is on screen and fvisible what the program remembers; they agree
        // here but can differ, as viewmidiportskeepsrememberedvisibility() shows.
        QVERIFY(ports.isVisible() && ports.fvisible);
        QVERIFY(!ports.minopen()->lit && !ports.moutopen()->lit);
    }

    void configurationarrays() {
        for (const ConfigBlock* b : {&w->Uconfig, &w->iconfig, &w->mconfig}) {
            // A block has 33 elements, indexes 0 to 32. Reading index 33 throws instead of
            // returning a value, and outofboundsreportedonce() relies on the same limit.
            for (int i = 0; i <= 32; ++i) QCOMPARE(int(b->get(i)), 0);
            QVERIFY_THROWS_EXCEPTION(OutOfBoundsException, b->get(33));
        }
    }

    void selectorplaces_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<int>("left");
        QTest::addColumn<int>("top");
        QTest::addColumn<int>("width");
        QTest::newRow("rs422dir") << "rs422dir" << "RS422 Direction" << 12 << 21 << 162;
        QTest::newRow("reference") << "reference" << "Reference" << 201 << 18 << 110;
        QTest::newRow("gpio") << "gpio" << "GP Output" << 421 << 18 << 110;
        QTest::newRow("statkod") << "statkod" << "Stationary Code" << 421 << 60 << 110;
        QTest::newRow("vidrate1") << "vidrate1" << "Ref Rate" << 310 << 60 << 110;
        QTest::newRow("tcgstd") << "tcgstd" << "Timecode Standard" << 310 << 18 << 110;
        QTest::newRow("tcsource") << "tcsource" << "Timecode Source" << 202 << 58 << 110;
        const char* usb[] = {"midiid", "onpoz", "miditc", "tallyrq", "rxlocate", "mreccmd",
                             "mprotocol", "mmididrv"};
        // The eight selectors stand 40 apart, from 125 for midiid to 125 + 40 * 7 = 405 for
        // mmididrv. An empty caption means that the title is not checked for the row.
        for (int i = 0; i < 8; ++i)
            QTest::newRow(usb[i]) << usb[i] << QString() << 201 << 125 + 40 * i << 110;
        QTest::newRow("connector") << "connector" << "Connector" << 416 << 125 << 110;
        const char* rs[] = {"devid", "ireccmd", "ireclen", "stopcmd"};
        for (int i = 0; i < 4; ++i)
            QTest::newRow(rs[i]) << rs[i] << QString() << 416 << 165 + 40 * i << 110;
    }
    void selectorplaces() {
        QFETCH(QString, name);
        QFETCH(QString, caption);
        QFETCH(int, left);
        QFETCH(int, top);
        QFETCH(int, width);
        // The selector is found by its object name; a name that does not match gives null and
        // stops the row before the pointer is used.
        auto* s = w->findChild<mselect*>(name);
        QVERIFY(s);
        QCOMPARE(w->leftof(s), left);
        QCOMPARE(w->topof(s), top);
        QCOMPARE(s->width(), width);
        QCOMPARE(s->height(), 40);
        if (!caption.isEmpty()) QCOMPARE(s->GB1()->title(), caption);
    }

    void generationzeroloaded() {
        // gpio belongs to generation 2. At this point it has no rows and offset 0; after that
        // table has been loaded once it keeps two rows and offset 15 even while hidden, as
        // tablereloads() checks.
        QVERIFY(w->gpio()->isHidden());
        QCOMPARE(w->gpio()->Cb1()->count(), 0);
        QCOMPARE(int(w->gpio()->Type), 5);
        QCOMPARE(int(w->gpio()->offset), 0);
        QVERIFY(!w->mreccmd()->isHidden() && !w->ireccmd()->isHidden());
        QCOMPARE(w->mreccmd()->GB1()->title(), QString("Record Cmds"));
        QCOMPARE(w->tcsource()->Cb1()->currentText(), QString("Virtual Mcn"));
        QCOMPARE(w->rs422dir()->Cb1()->ListIndex(), -1);
        // Row numbers run from 0 to 17, so 17 is the last row a configuration byte can choose.
        QCOMPARE(w->midiid()->Cb1()->count(), 18);
        QCOMPARE(int(w->midiid()->Type), 12);
    }

    // Nothing goes out during start-up; the first revision request about a second later.
    void firstrevisionrequest() {
        QCOMPARE(rowsafterstartup, size_t(0));
        QVERIFY(arrived([] { return !outputrows().empty(); }));
        const qint64 after = sincestartup.elapsed();
        // The clock was started before startup(), so the measured time can be longer than the
        // poll's own but not shorter. 900 leaves some room for a timer that fires a little early.
        QVERIFY2(after >= 900, QByteArray::number(after));
        QCOMPARE(outputrows().front(), revisionrequest);
        QVERIFY(unit->received().empty());  // the saved ports were not opened
    }

    void testitemsonlywithmainwindowfrontmost() {
        midiio& ports = midiio::instance();
        // The list is emptied here and compared below without the case running the event loop in
        // between, so the poll's timer does not get to add a request of its own.
        ports.kclear_Action();
        // dispatch() returns false for an item that does not apply to the window in front; nothing
        // may be sent in that case.
        QVERIFY(!torvoMenu::dispatch("TestRqRevision", &ports));
        QVERIFY(!torvoMenu::dispatch("TestRQGPIO", &trackarmf::instance()));
        QVERIFY(outputrows().empty());
        QVERIFY(torvoMenu::dispatch("TestRqRevision", w));
        QVERIFY(torvoMenu::dispatch("TestRQGPIO", w));
        QVERIFY(torvoMenu::dispatch("RefreshRevision", w));
        const std::vector<std::string> expected = {revisionrequest,
                                                   longdata("F0 7E 7F 14 00 F7 "),
                                                   revisionrequest};
        QCOMPARE(outputrows(), expected);
    }

    void testgpoutwalks() {
        w->gpout()->display(0);
        std::vector<int> shown;
        // Starting from 0 the lit bit moves up by one at each call: 1, 2, 4 and so on to 128. The
        // ninth call clears the row, which completes the cycle.
        for (int i = 0; i < 9; ++i) {
            QVERIFY(torvoMenu::dispatch("TestGPout", w));
            shown.push_back(w->gpout()->databyte);
        }
        QCOMPARE(shown, (std::vector<int>{1, 2, 4, 8, 16, 32, 64, 128, 0}));
        QVERIFY(!torvoMenu::dispatch("TestGPout", &midiio::instance()));
        QCOMPARE(int(w->gpout()->databyte), 0);
    }

    void loadandsaveasdonothing() {
        midiio::instance().kclear_Action();
        // Both items count as handled, hence the true results, but they send nothing and leave the
        // window's width as it was.
        QVERIFY(torvoMenu::dispatch("FileLoad", w));
        QVERIFY(torvoMenu::dispatch("FileSaveAs", &midiio::instance()));
        QVERIFY(outputrows().empty());
        QCOMPARE(w->Width(), 187);
    }

    void viewadvancedrefuses() {
        midiio::instance().kclear_Action();
        // The watch is set up first because the message box appears, and is closed, while
        // dispatch() runs.
        messagewatch boxes;
        QVERIFY(torvoMenu::dispatch("ViewAdvanced", w));
        QCOMPARE(boxes.texts, (std::vector<QString>{"Midi Ports Not Open"}));
        QCOMPARE(boxes.titles, (std::vector<QString>{"Porlenk"}));  // as the main window reads
        QCOMPARE(w->Width(), 187);
        // No configuration is requested; the revision poll goes on meanwhile, as it should
        // while the ports are closed.
        for (const std::string& row : outputrows()) QCOMPARE(row, revisionrequest);
    }

    void viewmidiportskeepsrememberedvisibility() {
        midiio& ports = midiio::instance();
        w->showmidi_MouseDown();  // hides, remembered hidden
        QVERIFY(ports.isHidden() && !ports.fvisible);
        // Only a change to "not usable" brings the window up; the poll's repeated reports
        // while the ports stay closed do not.
        w->setmidiok(false);
        midisr::cmd7e(0x11);
        QVERIFY(ports.isHidden());
        QVERIFY(torvoMenu::dispatch("ViewMidiPorts", w));
        // The menu item shows the window without touching the remembered state, so the two now
        // differ.
        QVERIFY(ports.isVisible() && !ports.fvisible);
        // The key reverses the remembered state and not the visible one. Remembered hidden becomes
        // remembered shown, so the window, already on screen, stays there; the press after it
        // hides it.
        w->showmidi_MouseDown();  // shows (already shown)
        QVERIFY(ports.isVisible() && ports.fvisible);
        w->showmidi_MouseDown();
        QVERIFY(ports.isHidden());
        w->showmidi_MouseDown();
        QVERIFY(ports.isVisible());
    }

    void viewtrackarmtoggles() {
        trackarmf* first = &trackarmf::instance();
        // Whether the window starts out shown depends on the start-up state, so the case checks
        // that the first call reverses it and then brings it to shown.
        const bool shown = first->isVisible();
        QVERIFY(torvoMenu::dispatch("ViewTrackArm", w));
        QCOMPARE(first->isVisible(), !shown);
        if (!first->isVisible()) QVERIFY(torvoMenu::dispatch("ViewTrackArm", w));
        QVERIFY(first->isVisible());
        QVERIFY(torvoMenu::dispatch("ViewTrackArm", w));
        QVERIFY(first->isHidden());
        QVERIFY(torvoMenu::dispatch("ViewTrackArm", w));
        // Closing destroys this window, in contrast to hiding it through the menu. The deletion
        // happens later, from the event loop, hence the wait; the pointer in first must not be
        // used after this line.
        first->close();
        QTRY_VERIFY(trackarmf::existing() == nullptr);
        // With no window left, the same menu item creates a new one and shows it.
        QVERIFY(torvoMenu::dispatch("ViewTrackArm", w));
        QVERIFY(trackarmf::existing() && trackarmf::existing()->isVisible());
        trackarmf::existing()->close();
    }

    void helpmanualscancelled() {
        // Unlike the test items, this one works with either window in front.
        for (QWidget* front : {static_cast<QWidget*>(w), static_cast<QWidget*>(&midiio::instance())}) {
            QString title;
            nextmodal<QFileDialog> dialog([&title](QFileDialog* d) {
                title = d->windowTitle();
                d->reject();
            });
            QVERIFY(torvoMenu::dispatch("HelpManuals", front));
            QVERIFY(dialog.seen());
            QCOMPARE(title, QString("Select a pdf file"));
        }
    }

    // A chosen manual that no application can open (no launcher on the path) says so, naming
    // it as the file system spells it.
    void helpmanualsunopenable() {
        // The name has letters and a dash outside ASCII, so a wrong conversion on the way to the
        // message would change the text compared below.
        const QString pdf = folder.filePath(QString::fromUtf8("Handbuch f\u00fcr Ger\u00e4te \u2013 1.pdf"));
        QFile f(pdf);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("%PDF-1.4\n");
        f.close();
        QTemporaryDir nolauncher;
        const QByteArray path = qgetenv("PATH");
        // The search path is pointed at an empty folder, so no launcher program can be found on
        // it.
        qputenv("PATH", QFile::encodeName(nolauncher.path()));
        messagewatch boxes;
        auto dialog = choosefile(pdf);
        const bool handled = torvoMenu::dispatch("HelpManuals", w);
        // Put back before the checks: a failing QVERIFY leaves the function at once, and later
        // cases would run with the changed path.
        qputenv("PATH", path);
        QVERIFY(handled && dialog.seen());
        QCOMPARE(boxes.texts, (std::vector<QString>{"Couldn't open the manual: " + pdf}));
    }

    // A configuration reply that reaches beyond the 33-byte array: one message, also for a
    // burst of them, and the program goes on; other exceptions are dropped silently.
    void outofboundsreportedonce() {
        // The first byte is the start index 30 and five values follow. Values 1, 2 and 3 go to 30,
        // 31 and 32; the fourth would need index 33 and throws. That is why element 32 reads 3
        // afterwards.
        const simunit::bytes bad = simunit::privatemessage(0x25, {30, 1, 2, 3, 4, 5});
        auto deliver = [bad] {
            MemoryBlock mb(bad.data(), int(bad.size()));
            midisr::parsemidimb3(mb);
        };
        {
            messagewatch boxes(200);
            // Delivered from the event loop, so the exception reaches the application's handler as
            // it would in use and not the test function.
            QTimer::singleShot(0, deliver);
            QTRY_COMPARE(boxes.texts.size(), size_t(1));
            QCOMPARE(boxes.texts[0], QString("An OutOfBounds Exception error has occurred!"));
            QCOMPARE(int(w->Uconfig.get(32)), 3);  // stored up to the last element
            QTest::qWait(300);
        }
        {
            messagewatch boxes(300);
            // All 200 failures are queued before the loop runs; together they may raise one box,
            // with no second one stacked on it.
            for (int i = 0; i < 200; ++i) QTimer::singleShot(0, deliver);
            QTest::qWait(1200);
            QCOMPARE(boxes.texts.size(), size_t(1));
            QCOMPARE(boxes.maxopen, 1);
        }
        {
            messagewatch boxes;
            QTimer::singleShot(0, [] { throw std::runtime_error("dropped"); });
            QTest::qWait(200);
            QVERIFY(boxes.texts.empty());
        }
        // The poll's timer is still running after the failures, which shows that the program goes
        // on.
        QVERIFY(w->Timer1()->isActive());
        w->Uconfig.clear();
    }

    // Table loads: hidden selectors keep their rows and addresses, a repeated load never
    // doubles rows, nothing is sent, the update flag ends lowered and the description stays.
    void tablereloads() {
        midiio::instance().kclear_Action();
        w->Desc()->addItem("kept");
        // Raised by hand, so that the check after the load proves that Setrev2() lowers it.
        midisr::update = true;
        w->Setrev2();
        QVERIFY(!midisr::update);
        w->Setrev2();
        QVERIFY(w->frev2);
        QCOMPARE(midisr::rqmconfig, 32);
        QVERIFY(!w->gpio()->isHidden());
        // The load has run twice by now. A load that appended its rows would show 4 here and 10
        // for tcsource.
        QCOMPARE(w->gpio()->Cb1()->count(), 2);
        QCOMPARE(w->tcsource()->Cb1()->count(), 5);
        QCOMPARE(w->tcsource()->Cb1()->ListIndex(), 2);
        // Hiding does not empty a selector: both keep their three rows and the block and offset
        // they write to, so generation 0 finds them filled again.
        for (mselect* s : {w->ireccmd(), w->mreccmd()}) {
            QVERIFY(s->isHidden());
            QCOMPARE(s->Cb1()->count(), 3);
        }
        QCOMPARE(int(w->ireccmd()->Type), 6);
        QCOMPARE(int(w->ireccmd()->offset), 20);
        QCOMPARE(int(w->mreccmd()->Type), 12);
        QCOMPARE(int(w->mreccmd()->offset), 5);

        w->Setrev0();
        QVERIFY(!w->frev2);
        QCOMPARE(midisr::rqmconfig, 28);
        QVERIFY(w->gpio()->isHidden());
        // Back at generation 0 gpio is hidden but still has the two rows and offset 15 that
        // generation 2 gave it.
        QCOMPARE(w->gpio()->Cb1()->count(), 2);
        QCOMPARE(int(w->gpio()->Type), 5);
        QCOMPARE(int(w->gpio()->offset), 15);
        for (mselect* s : {w->ireccmd(), w->mreccmd()}) {
            QVERIFY(!s->isHidden());
            QCOMPARE(s->Cb1()->count(), 3);
            QCOMPARE(s->Cb1()->ListIndex(), 0);
        }
        QCOMPARE(w->tcsource()->Cb1()->count(), 4);
        // An index of -1 means no row is chosen: the load leaves these selectors blank until a
        // configuration is read.
        QCOMPARE(w->rs422dir()->Cb1()->ListIndex(), -1);
        QCOMPARE(w->vidrate1()->Cb1()->ListIndex(), -1);
        QCOMPARE(w->Desc()->count(), 1);
        QVERIFY(outputrows().empty());
        w->Desc()->clear();
    }

    // The description follows a refresh, not a pick: a pick in RS422 Direction recaptions the
    // second Mode radio at once and sends only its own byte; a Mode click sends its row and
    // rebuilds the list (replacing a firmware image's rows); a later configuration reply moves
    // the selector but leaves the radio chosen and echoes nothing.
    void descriptionfollowsrefreshes() {
        midiio& ports = midiio::instance();
        ports.setvisible(true);
        QVERIFY(!w->frev2);
        auto desc = [this] {
            QStringList rows;
            for (int i = 0; i < w->Desc()->count(); ++i) rows << w->Desc()->item(i)->text();
            return rows;
        };
        // Two rows like those left by choosing a firmware file, to see which action replaces them.
        w->Desc()->addItem("/tmp/image.bin");
        w->Desc()->addItem("image.bin");
        ports.kclear_Action();
        w->rs422dir()->Cb1()->QComboBox::setCurrentIndex(1);
        emit w->rs422dir()->Cb1()->activated(1);
        QCOMPARE(w->Mode(1)->text(), QString("RS422->Midi(USB)"));
        QCOMPARE(desc(), QStringList({"/tmp/image.bin", "image.bin"}));
        // The title still has no direction after the pick, because only a refresh of the
        // description sets it.
        QCOMPARE(w->rs422box()->title(), QString("RS-422"));
        // The write has command 6, two data bytes, then offset 0x0A and value 1 for the row
        // picked; command 7 is the follow-up.
        QCOMPARE(outputrows(), (std::vector<std::string>{longdata("F0 7E 7F 06 02 0A 01 00 F7 "),
                                                         longdata("F0 7E 7F 07 00 F7 ")}));

        ports.kclear_Action();
        w->Mode(1)->click();
        // The middle radio with RS-422 as input writes 2 to offset 1 of block 5, the same bytes as
        // in generation 0 over real MIDI.
        QCOMPARE(outputrows(), (std::vector<std::string>{longdata("F0 7E 7F 05 02 01 02 00 F7 "),
                                                         longdata("F0 7E 7F 07 00 F7 ")}));
        const QStringList routed = {"RS422 Input", "VM Track Arming from RS422",
                                    "VM Track Arming from DAW", "DAW controlled by RS422",
                                    "LTC O/P follows DAW"};
        QCOMPARE(desc(), routed);
        QCOMPARE(w->rs422box()->title(), QString("RS-422 Input"));
        QVERIFY(!w->devid()->isHidden() && w->ireclen()->isHidden() && w->stopcmd()->isHidden());
        // The same routing again keeps the lines; the chosen line goes, as a rebuild drops it.
        QCOMPARE(w->Desc()->currentRow(), -1);
        w->Desc()->setCurrentRow(2);
        QCOMPARE(w->Desc()->selectedItems().size(), 1);
        // With the routing unchanged the texts stay the same, but both the current row and the
        // selection are dropped.
        w->Upddesc();
        QCOMPARE(desc(), routed);
        QCOMPARE(w->Desc()->currentRow(), -1);
        QVERIFY(w->Desc()->selectedItems().isEmpty());

        ports.kclear_Action();
        // The arrays are set directly in place of a reply, then updconf() applies them: byte 1
        // chooses tcsource row 3, "LTC Reader", and byte 10 makes RS-422 an input.
        w->Uconfig.set(1, 3);
        w->iconfig.set(10, 1);
        w->updconf();
        QCOMPARE(w->tcsource()->Cb1()->currentText(), QString("LTC Reader"));
        // The value 3 is also what the LTC radio would have written to this byte, yet the radio
        // chosen by the user stays the middle one.
        QVERIFY(w->Mode(1)->isChecked());
        QCOMPARE(w->umode, 1);
        QVERIFY(desc().contains("DAW follows LTC I/P"));
        QVERIFY(outputrows().empty());
        w->Uconfig.clear();
        w->iconfig.clear();
    }

    // A revision reply loads its generation's tables each time: a reply of the other generation
    // rebuilds the rows; a second identical reply leaves what one leaves (every selector's rows,
    // chosen row, address and visibility; the flags, the Mode radio caption), replaces the rows
    // a configuration reply chose and a row's text changed since, and sends nothing.
    void revisionrepliesreload() {
        midiio& ports = midiio::instance();
        ports.setvisible(true);
        // The two replies differ in the seventh data byte: 1 loads the generation 0 tables and 2
        // those of generation 2.
        const std::string reply[] = {"F0 7E 7F 21 0A 01 02 03 04 05 06 01 00 07 08 09 00 F7",
                                     "F0 7E 7F 21 0A 01 02 03 04 05 06 02 00 07 08 09 00 F7"};
        auto receive = [](const std::string& hex) {
            MemoryBlock mb = testbytes::mb(hex);
            midisr::parsemidimb3(mb);
        };
        // Every byte 1: a configuration reply's read-back moves every selector off its start row.
        auto readback = [this] {
            for (ConfigBlock* b : {&w->Uconfig, &w->iconfig, &w->mconfig})
                for (int i = 0; i <= 32; ++i) b->set(i, 1);
            w->updconf();
        };
        // Collects what a load may change as lines of text, so two moments can be compared in one
        // step and a difference names the selector. Row texts are included, since a count alone
        // would not show a changed row.
        auto state = [this] {
            QStringList out;
            for (int i = 0; i < tables::selectorcount; ++i) {
                const mselect* s = w->sel(tables::selector(i));
                QStringList rows;
                for (int r = 0; r < s->Cb1()->count(); ++r) rows << s->Cb1()->itemText(r);
                out << QString("%1 %2 %3 %4,%5 %6")
                           .arg(tables::selectorname(tables::selector(i)))
                           .arg(s->isHidden() ? "hidden" : "shown")
                           .arg(s->Cb1()->ListIndex())
                           .arg(s->Type)
                           .arg(s->offset)
                           .arg(rows.join('|'));
            }
            out << QString("frev2 %1 rqmconfig %2 update %3").arg(w->frev2).arg(midisr::rqmconfig).arg(midisr::update);
            out << w->Mode(1)->text();
            return out;
        };
        for (const tables::generation g : {tables::generation::gen2, tables::generation::gen0}) {
            const bool gen2 = g == tables::generation::gen2;
            // Starts from the other generation, so that the reply after it has to rebuild the rows
            // and cannot pass by leaving them alone.
            receive(reply[gen2 ? 0 : 1]);
            readback();
            ports.kclear_Action();
            receive(reply[gen2 ? 1 : 0]);
            const QStringList once = state();
            QCOMPARE(w->frev2, gen2);
            for (const tables::selectorload& l : tables::optiontable(g).loads) {
                const mselect* s = w->sel(l.id);
                // A selector marked keep is left as it was, so the table gives no visibility to
                // compare with.
                if (l.vis != tables::visibility::keep)
                    QVERIFY2(s->isHidden() == (l.vis == tables::visibility::hide), tables::selectorname(l.id));
                // The rows and start row of a selector the table hides are not compared with the
                // table: hidden selectors hold on to the rows they had.
                if (l.vis == tables::visibility::hide) continue;
                QStringList rows;
                for (const std::string& r : l.rows) rows << QString::fromStdString(r);
                QStringList shown;
                for (int r = 0; r < s->Cb1()->count(); ++r) shown << s->Cb1()->itemText(r);
                QCOMPARE(shown, rows);
                QCOMPARE(s->Cb1()->ListIndex(), l.startrow);
            }
            readback();
            // A load that compared only the generation or the number of rows, and skipped its work
            // when they matched, would leave this text in place.
            w->tcsource()->Cb1()->setItemText(0, "changed behind");
            receive(reply[gen2 ? 1 : 0]);
            // The second identical reply must undo both the rows chosen by the read-back and the
            // altered text, ending in the state recorded after the first one.
            QCOMPARE(state(), once);
            QVERIFY(outputrows().empty());
        }
        w->Uconfig.clear();
        w->iconfig.clear();
        w->mconfig.clear();
        w->Desc()->clear();
    }

    // Last: closing the main window ends the event loop with code 0 and closes the ports window.
    void closingmainwindowquits() {
        // A QPointer becomes null if the window is deleted while the loop runs, so the last check
        // accepts a destroyed window as well as a hidden one.
        QPointer<midiio> ports(&midiio::instance());
        QVERIFY(ports->isVisible());
        // Queued so that the close happens inside exec(), which is what it has to end.
        QTimer::singleShot(0, [this] { w->close(); });
        // A way out if closing does not end the loop: after 3 seconds exec() returns 1, and the
        // case fails instead of hanging.
        QTimer::singleShot(3000, [] { QCoreApplication::exit(1); });
        QCOMPARE(app.exec(), 0);
        QVERIFY(!ports || !ports->isVisible());
    }

    void cleanupTestCase() {
        QTest::qWait(50);
        unit.reset();
    }
};

int main(int argc, char** argv) {
    // The cases read and reject file dialogs as QFileDialog widgets, so the platform's own dialogs
    // are turned off before the application object is made.
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
    App app(argc, argv);
    tst_startup t(app);
    return QTest::qExec(&t, argc, argv);
}

#include "test_startup.moc"
