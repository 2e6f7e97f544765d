/*
 * Builds the MIDI ports window and handles its life cycle: creation on first use, opening the
 * stored ports, resizing, hiding and closing. The constructor registers the instance, sets up the
 * bare window, shows it, creates the controls and only then runs Event_Open(), which needs them.
 * Closing stops the background thread before Qt deletes the window, and the destructor clears the
 * registration so that instance() can build a new one. Button and key clicks are routed to member
 * handlers.
 */
#include "midiio.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QResizeEvent>

#include <limits>

#include "cachedlabel.h"
#include "config.h"
#include "framepass.h"
#include "ground.h"
#include "keyfont.h"
#include "mainlink.h"
#include "menubar.h"
#include "midiio_win.h"
#include "midithread.h"
#include "monitorlist.h"
#include "qvkey.h"
#include "qvsr.h"

namespace {

midiio* theinstance = nullptr;
// Not owned: whoever registers a link must keep it alive until it is replaced or set to null.
mainlink* themainlink = nullptr;

constexpr int contentwidth = 626;
constexpr int contentheight = 514;

// Left edges in the central widget's coordinates. CreateControls() subtracts the mtc box's origin
// (20, 80), so the first label, at 29, lies at 9 inside the box.
const int mtcleft[24] = {29,  50,  71,  93,  114, 136, 157, 179, 200, 222, 243, 265,
                         286, 307, 329, 350, 372, 393, 415, 436, 458, 479, 501, 522};

}  // namespace

midiio& midiio::instance() {
    if (!theinstance) new midiio();  // the constructor registers the instance first
    return *theinstance;
}

midiio* midiio::existing() { return theinstance; }

void midiio::setmainlink(mainlink* link) { themainlink = link; }
mainlink* midiio::getmainlink() { return themainlink; }

midiio::midiio() {
    // Registered before anything else, so code that calls instance() while the window is still
    // being built gets this object and not a second one.
    theinstance = this;
    // Traffic changes this window thousands of times a second: it paints once a frame.
    framepass::throttle(*this);
    // The window is created with new and has no other owner; an accepted close deletes it.
    setAttribute(Qt::WA_DeleteOnClose);
    // Layout: the menu bar first, then the window's own settings.
    appmenubar().install(this);
    setWindowTitle(QStringLiteral("Select Midi Input and Output Ports"));
    // With customised hints, only a title bar and a minimise button are asked for. Changing the
    // flags of a visible window hides it, so this comes before show().
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowMinimizeButtonHint);
    setCentralWidget(new QWidget(this));
    setMinimumSize(64, 64);
    setMaximumSize(32000, 32000);
    // The menu bar takes its height from the window, so it is added to leave the central widget
    // its full 514 pixels.
    resize(contentwidth, contentheight + menuBar()->sizeHint().height());
    // Must be recorded before show(), whose first resize event is compared with it.
    lastsize_ = size();
    show();
    CreateControls();
    appmenubar().bindwindow(this, QStringLiteral("HelpManuals"), [this] { return HelpManuals_Action(); });
    Event_Open();
}

midiio::~midiio() {
    // Clears the registration only if it is still this window's.
    if (theinstance == this) theinstance = nullptr;
}

void midiio::CreateControls() {
    QWidget* c = centralWidget();
    // Every control inherits the font "System"; the two input and output groups' captions are 12.
    c->setFont(keyfont(QStringLiteral("System"), 0));
    // These boxes do not parent the controls that appear inside them, the mtc box excepted. They
    // are siblings, and later siblings lie on top, so a box must be created before the controls
    // placed over it.
    auto group = [c](const char* caption, int l, int t, int w, int h) {
        auto* g = new QGroupBox(QString::fromLatin1(caption), c);
        g->setGeometry(l, t, w, h);
        return g;
    };
    // Passing this as the connection's context ends the connection when the window is destroyed.
    auto button = [this, c](const char* caption, int l, int t, int w, int h, void (midiio::*handler)()) {
        auto* b = new QPushButton(QString::fromLatin1(caption), c);
        b->setGeometry(l, t, w, h);
        connect(b, &QPushButton::clicked, this, [this, handler] { (this->*handler)(); });
        return b;
    };
    auto combo = [c](int l, int t, int w, int h) {
        auto* b = new QComboBox(c);
        b->setEditable(true);
        b->setCompleter(nullptr);
        // Typed text never becomes a new row. The box is editable, so Event_Open() can show a
        // stored port name whether or not a row carries it.
        b->setInsertPolicy(QComboBox::NoInsert);
        b->setGeometry(l, t, w, h);
        b->addItem(QStringLiteral("None"));
        return b;
    };
    auto key = [c](int l, int t, int w, int h) {
        auto* k = new qvkey(c);
        k->setlayoutdefaults();
        k->textsize = 14;
        k->setGeometry(l, t, w, h);
        // Clicking a key leaves the keyboard focus where it was, for instance in the MIDI string
        // field.
        k->setFocusPolicy(Qt::NoFocus);
        return k;
    };
    // Places a new label, its text at the left and centred in its height.
    auto place = [](QLabel* x, int l, int t, int w, int h) {
        x->setGeometry(l, t, w, h);
        x->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        return x;
    };
    auto label = [place](QWidget* parent, int l, int t, int w, int h, const char* text) {
        return place(new QLabel(QString::fromLatin1(text), parent), l, t, w, h);
    };
    auto list = [c](const char* heading, int l, int t, int w, int h) {
        auto* x = new monitorlist(QString::fromLatin1(heading), c);
        x->setGeometry(l, t, w, h);
        return x;
    };

    const QFont big = keyfont(QStringLiteral("System"), 12);
    group("Midi Input", 5, 0, 231, 79)->setFont(big);
    midiin_ = combo(20, 22, 210, 20);
    minopen_ = key(20, 52, 80, 21);
    connect(minopen_, &qvkey::MouseDown, this, [this](int x, int y) { minopen_MouseDown(x, y); });
    group("Midi Output", 248, 0, 231, 79)->setFont(big);
    MidiOut_ = combo(263, 22, 210, 20);
    moutopen_ = key(263, 52, 65, 21);
    connect(moutopen_, &qvkey::MouseDown, this, [this](int x, int y) { moutopen_MouseDown(x, y); });
    krefresk_ = button("Refresh", 494, 7, 80, 20, &midiio::krefresk_Action);
    khide_ = button("Hide", 479, 486, 80, 20, &midiio::khide_Action);
    eListin_ = list("Input Events", 9, 167, 565, 124);
    eListout_ = list("Output Events", 5, 296, 387, 141);
    kclear_ = button("Clear", 215, 486, 80, 20, &midiio::kclear_Action);
    kinfo_ = button("Info", 371, 486, 75, 20, &midiio::kinfo_Action);
    mtcbox_ = group("mtc", 20, 80, 554, 43);
    for (int i = 0; i < 24; ++i) {
        // Inside the group box, so that hiding the box hides them. They fill their ground with
        // the colour the box shows behind them: a new text then repaints the label alone.
        // Their texts are the 256 bytes in hexadecimal: each is laid out once.
        QLabel* l = place(new cachedlabel(QStringLiteral("00"), mtcbox_), mtcleft[i] - 20, 104 - 80, 20, 13);
        QPalette ground = l->palette();
        ground.setColor(QPalette::Window, groundbehind(*l).pixelColor(l->width() / 2, l->height() / 2));
        l->setPalette(ground);
        l->setAutoFillBackground(true);
        l->setObjectName(QStringLiteral("mtcstr%1").arg(i));
        // Appended in display order, so the position in mtcstr_ is the index that mtcstr() takes.
        mtcstr_.push_back(std::make_unique<frametext>(l));
    }
    PushButton1_ = button("Save to midiio.txt", 29, 486, 161, 20, &midiio::PushButton1_Action);
    // The callback looks the window up on every call rather than capturing it, and does nothing
    // when there is no window or windevice is empty.
    midithread1_ = std::make_unique<midithread>([] {
        if (midiio* w = midiio::existing(); w && w->windevice) w->windevice->Idle();
    });
    mtccapture_ = new QCheckBox(QStringLiteral("MTC Disp"), c);
    mtccapture_->setGeometry(484, 31, 90, 22);
    mtccapture_->setChecked(true);
    // Connected after the box is checked, so the initial state does not run the handler.
    connect(mtccapture_, &QCheckBox::toggled, this, [this] { mtccapture_Action(); });
    allmtc_ = new QComboBox(c);
    allmtc_->setGeometry(484, 56, 80, 20);
    for (const char* r : {"FramesU", "FramesT", "Secs U", "Secs T", "Mins U", "Mins T", "Hours U",
                          "Hours T", "All MTC"})
        allmtc_->addItem(QString::fromLatin1(r));
    // Row 8 is the ninth and last entry, "All MTC".
    allmtc_->setCurrentIndex(8);
    group("Pointer error", 9, 126, 104, 40);
    errpnt_ = std::make_unique<frametext>(label(c, 15, 146, 76, 20, "0"));
    group("Second error", 132, 126, 104, 40);
    errsec_ = std::make_unique<frametext>(label(c, 144, 146, 76, 20, "0"));
    group("Frame error", 256, 126, 104, 40);
    errfrm_ = std::make_unique<frametext>(label(c, 265, 146, 76, 20, "0"));
    miditest_ = new QCheckBox(QStringLiteral("Loopback"), c);
    miditest_->setGeometry(492, 143, 80, 20);
    group("Midi TX String", 5, 440, 572, 44);
    midistring_ = new QLineEdit(QStringLiteral("f0 7f 7f 01 01 60 00 00 00 f7"), c);
    midistring_->setGeometry(15, 458, 436, 22);
    // A typed or pasted system-exclusive message may run to many thousand bytes.
    midistring_->setMaxLength(std::numeric_limits<int>::max());
    sendmidi_ = button("Send", 474, 460, 80, 18, &midiio::sendmidi_Action);
    errlist_ = list("Errors new:expected", 394, 296, 180, 141);
    // The window is already visible by now, and Qt does not show children added to a visible
    // parent by itself. The search is recursive, so it also reaches the labels inside the mtc box.
    for (QWidget* w : c->findChildren<QWidget*>()) w->show();
}

// An index outside 0 to 23 throws std::out_of_range; a negative one becomes a huge unsigned value
// and fails the same check.
QLabel* midiio::mtcstr(int i) const { return mtcstr_.at(static_cast<size_t>(i))->label(); }

// ---- window events ----------------------------------------------------------------------

void midiio::Event_Open() {
    Refreshmidi();
    minopen_->setcaption(QStringLiteral("open"));
    moutopen_->setcaption(QStringLiteral("open"));
    const std::string in = config::getstring("midiin");
    // An empty setting is not tried at all. The name is shown and the key lit only after the port
    // has opened; input and output are handled independently.
    if (!in.empty() && winopenmidiin(in)) {
        midiin_->setEditText(QString::fromLatin1(in));
        minopen_->setlit(true);
    }
    const std::string out = config::getstring("midiout");
    if (!out.empty() && winopenmidiout(out)) {
        MidiOut_->setEditText(QString::fromLatin1(out));
        moutopen_->setlit(true);
    }
}

void midiio::Event_Close() { midithread1_->kill(); }

void midiio::Event_Resized() {
    // Only the widths follow the window: at 700 pixels wide both lists become 688, keeping their
    // heights and positions.
    eListin_->resize(width() - 12, eListin_->height());
    eListout_->resize(width() - 12, eListout_->height());
}

void midiio::closeEvent(QCloseEvent* e) {
    // The user cannot close this window; the application closes it at shut-down.
    if (e->spontaneous()) {
        e->ignore();
        return;
    }
    // The thread is stopped before the event is accepted, because acceptance leads to the window's
    // deletion.
    Event_Close();
    e->accept();
}

void midiio::resizeEvent(QResizeEvent* e) {
    QMainWindow::resizeEvent(e);
    // Every new size widens the lists; the first show's report of the layout's own size is
    // no change, so the layout's widths hold until the window is resized.
    if (e->size() == lastsize_) return;
    lastsize_ = e->size();
    Event_Resized();
}

void midiio::setvisible(bool b) {
    // Records the last request made through this method, which is what togvisible() inverts.
    fvisible = b;
    if (b) {
        show();
        raise();
        activateWindow();
    } else {
        hide();
    }
}

void midiio::togvisible() { setvisible(!fvisible); }

void midiio::khide_Action() { hide(); }

bool midiio::HelpManuals_Action() {
    // The result tells the menu bar that the command was handled.
    qvsr::openpdffile();
    return true;
}

void midiio::reportmidiok() {
    // Reports true only when both the input and the output key are lit; without a registered main
    // window the report is dropped.
    if (themainlink) themainlink->setmidiok(minopen_->lit && moutopen_->lit);
}
