/*
 * Runs a single window that simulates both sides of track arming over MIDI: the upper panel sends
 * commands, the lower one sends responses, and a timecode key acts as the transport. Panel signals
 * arrive by direct connection and are turned into messages at once. Transport keys only change the
 * timecode key's state; its output follows from the 100 ms timer or the Step button, as full
 * frames through tcchange or quarter frames through mtcout. The window exists from the first
 * instance() call until it is closed.
 */
#include "trackarmf.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include "keyfont.h"
#include "midiio.h"
#include "midisr.h"
#include "recpanel.h"
#include "tckey.h"

namespace {

// Not an owner: the window deletes itself after closing, and this pointer is cleared as soon as
// the close is handled.
trackarmf* openwindow = nullptr;

recpanel* makepanel(QWidget* parent, int top) {
    auto* p = new recpanel(parent);
    p->setGeometry(0, top, 228, 116);
    p->showarec = true;
    p->showonoff = true;
    return p;
}

template <typename Control>
Control* makecontrol(QWidget* parent, const char* text, int left, int top, int width, int height) {
    auto* c = new Control(QString::fromLatin1(text), parent);
    c->setGeometry(left, top, width, height);
    c->setFont(keyfont(QStringLiteral("System"), 0));
    return c;
}

template <typename Key>
Key* makekey(QWidget* parent, int left, int top, int width, int height) {
    auto* k = new Key(parent);
    k->setlayoutdefaults();
    k->setGeometry(left, top, width, height);
    return k;
}

}  // namespace

trackarmf& trackarmf::instance() {
    // The pointer is set only after the constructor returns, so nothing run by the constructor may
    // call instance(): it would start building another window.
    if (!openwindow) openwindow = new trackarmf();
    return *openwindow;
}

trackarmf* trackarmf::existing() { return openwindow; }

trackarmf::trackarmf()
    : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint) {
    // Closing therefore destroys the window, though only later through a posted deletion, which
    // closeEvent and the destructor both allow for.
    setAttribute(Qt::WA_DeleteOnClose);
    // Closing the main window ends the program; this window does not hold it open.
    setAttribute(Qt::WA_QuitOnClose, false);
    setWindowTitle(QStringLiteral("TrackArm Cmds"));
    setFixedSize(228, 395);

    recpanel1_ = makepanel(this, 20);
    recpanel2_ = makepanel(this, 160);
    StaticText1_ = makecontrol<QLabel>(this, "Record Commands Out", 0, 1, 220, 20);
    StaticText2_ = makecontrol<QLabel>(this, "Record Tallies", 2, 140, 100, 20);
    CheckBox1_ = makecontrol<QCheckBox>(this, "Tally Rq", 2, 281, 79, 20);
    const int rkeyleft[3] = {10, 81, 151};
    // The index is the key's meaning in rkey_MouseDown and Event_Open: 0 Stop, 1 Play, 2 Locate.
    for (int i = 0; i < 3; ++i) rkey_[i] = makekey<qvkey>(this, rkeyleft[i], 346, 59, 29);
    rpoz_ = makekey<tckey>(this, 9, 304, 201, 36);
    Timer1_ = new QTimer(this);
    Timer1_->setInterval(100);
    mtcf_ = makecontrol<QCheckBox>(this, "MTC", 90, 281, 56, 20);
    BevelButton1_ = makecontrol<QPushButton>(this, "Step", 155, 278, 39, 22);

    // Direct connections run each handler inside the emit, so a handler that builds a message
    // reads the panel exactly as the press left it.
    const auto direct = Qt::DirectConnection;
    connect(recpanel1_, &recpanel::newediton, this, &trackarmf::recpanel1_newediton, direct);
    connect(recpanel1_, &recpanel::neweditoff, this, &trackarmf::recpanel1_neweditoff, direct);
    connect(recpanel1_, &recpanel::newkey, this, &trackarmf::recpanel1_newkey, direct);
    connect(recpanel2_, &recpanel::newkey, this, &trackarmf::recpanel2_newkey, direct);
    connect(recpanel2_, &recpanel::neweditoff, this, &trackarmf::recpanel2_neweditoff, direct);
    connect(recpanel2_, &recpanel::newediton, this, &trackarmf::recpanel2_newediton, direct);
    connect(recpanel2_, &recpanel::newtally, this, &trackarmf::recpanel2_newtally, direct);
    for (int i = 0; i < 3; ++i)
        connect(rkey_[i], &qvkey::MouseDown, this, [this, i](int x, int y) { rkey_MouseDown(i, x, y); },
                direct);
    connect(rpoz_, &tckey::tcchange, this, &trackarmf::rpoz_tcchange, direct);
    connect(rpoz_, &tckey::mtcout, this, &trackarmf::rpoz_mtcout, direct);
    connect(Timer1_, &QTimer::timeout, this, &trackarmf::Timer1_Action, direct);
    connect(BevelButton1_, &QPushButton::clicked, this, &trackarmf::BevelButton1_Action, direct);

    // The controls' open handling, then the window's: they run at creation, also while hidden.
    recpanel1_->Event_Open();
    recpanel2_->Event_Open();
    for (qvkey* k : rkey_) k->Event_Open();
    rpoz_->Event_Open();
    Event_Open();
    Timer1_->start();
}

trackarmf::~trackarmf() {
    // Deletion comes after the close, and a new window may have been created in between; without
    // the comparison, the old window's end would wipe the pointer to the new one.
    if (openwindow == this) openwindow = nullptr;
}

void trackarmf::closeEvent(QCloseEvent* e) {
    // The instance ends here with its timer; the next reference creates a new one.
    Timer1_->stop();
    // Cleared now and not left to the destructor, so that an instance() call before the posted
    // deletion gets a new window and not the one about to go.
    if (openwindow == this) openwindow = nullptr;
    e->accept();
}

qvkey* trackarmf::rkey(int i) const {
    if (i < 0 || i > 2) throw OutOfBoundsException("rkey index " + std::to_string(i) + " outside 0..2");
    return rkey_[i];
}

void trackarmf::Event_Open() {
    rpoz_->init();
    rkey_[0]->setcaption(QStringLiteral("Stop"));
    rkey_[1]->setcaption(QStringLiteral("Play"));
    rkey_[2]->setcaption(QStringLiteral("Locate"));
}

void trackarmf::sendtally() {
    MemoryBlock mb = recpanel2_->buildmiditally();
    midiio::instance().outlong(mb);
}

// The upper panel's Edit keys send plain commands with no bitmap: 18 goes out as MMC command 06
// and 19 as 07.
void trackarmf::recpanel1_newediton() { midisr::midicmd1(18); }

void trackarmf::recpanel1_neweditoff() { midisr::midicmd1(19); }

void trackarmf::recpanel1_newkey() {
    MemoryBlock mb = recpanel1_->buildmidicmd();
    midiio::instance().outlong(mb);
}

// The four lower-panel events share one answer, the whole bitmap with the current Edit state. That
// includes newtally, which the panel raises when a received bitmap differs from its own.
void trackarmf::recpanel2_newkey() { sendtally(); }
void trackarmf::recpanel2_neweditoff() { sendtally(); }
void trackarmf::recpanel2_newediton() { sendtally(); }
void trackarmf::recpanel2_newtally() { sendtally(); }

bool trackarmf::rkey_MouseDown(int index, int, int) {
    switch (index) {
        // Stop and Play send nothing by themselves; the next timer tick acts on the new speed.
        case 0: rpoz_->cmdin(1); break;
        case 1: rpoz_->cmdin(3); break;
        case 2: rpoz_->Locate(); break;
        default: break;
    }
    return false;
}

void trackarmf::rpoz_tcchange(const QString& text) { midisr::midifulltc(text.toLatin1().toStdString()); }

void trackarmf::rpoz_mtcout(const MemoryBlock& block) {
    // The signal's block is const, so outshort is handed a copy.
    MemoryBlock mb = block;
    midiio::instance().outshort(mb);
}

// For example, Stop pressed at phase 4 sets the speed to 0, yet mtcgen runs for four more ticks
// until the phase is back at 0; only then does adjpoz take over.
void trackarmf::Timer1_Action() {
    // With "MTC" ticked, play speed sends quarter frames, and a started cycle is finished
    // whatever the transport does; every other tick steps the transport (full frames).
    if (mtcf_->isChecked() && (rpoz_->mtcphase != 0 || rpoz_->speed == 100))
        rpoz_->mtcgen();
    else
        rpoz_->adjpoz();
}

// Works without "MTC" and at any speed. A cycle begun here stays part-way until further steps, or
// until the timer finishes it once "MTC" is ticked.
void trackarmf::BevelButton1_Action() { rpoz_->mtcgen(); }
