// The main window's settings and controls, created in their fixed order with their layout
// values. Positions are window coordinates, also for a control inside a group box.
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include "cachedlabel.h"
#include "keyfont.h"
#include "led8h.h"
#include "mainwin.h"
#include "menubar.h"
#include "mselect.h"
#include "qvkey.h"
#include "tckey.h"

namespace {

// Only the width of the content changes, through setWidth. The lowest control, dlbox_, ends at 450
// + 112 = 562 and so fits.
constexpr int contentheight = 570;

QFont systemfont(int size = 0) { return keyfont(QStringLiteral("System"), size); }

QGroupBox* newgroup(QWidget* parent, const char* name, const QString& caption, int size = 0) {
    auto* g = new QGroupBox(caption, parent);
    g->setObjectName(QLatin1String(name));
    g->setFont(systemfont(size));
    return g;
}

// The label class is a parameter so that the revision captions can be cachedlabel while the others
// stay QLabel; a class given here needs the same text and parent constructor.
template <class Label = QLabel>
Label* newlabel(QWidget* parent, const char* name, const QString& text, int size = 0) {
    auto* l = new Label(text, parent);
    l->setObjectName(QLatin1String(name));
    l->setFont(systemfont(size));
    l->setAutoFillBackground(true);
    l->setStyleSheet(QStringLiteral("color: black"));
    return l;
}

QPushButton* newbutton(QWidget* parent, const char* name, const QString& text, int size = 0) {
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QLatin1String(name));
    b->setFont(systemfont(size));
    b->setAutoDefault(false);
    b->setDefault(false);
    return b;
}

// The text size is set after setlayoutdefaults, so the size passed in is the one that stands. The
// key is not open yet: that waits until it has been placed. Without a focus policy, a click leaves
// the keyboard focus where it was.
template <class Key>
Key* newkey(QWidget* parent, const char* name, int textsize) {
    auto* k = new Key(parent);
    k->setObjectName(QLatin1String(name));
    k->setlayoutdefaults();
    k->textsize = textsize;
    k->setFocusPolicy(Qt::NoFocus);
    return k;
}

}  // namespace

// Takes window coordinates, so the parent must already be in its place: the offset is taken from
// where the parent is now. Moving the parent afterwards carries the child along.
void mainwin::place(QWidget* w, int left, int top, int width, int height) {
    w->resize(width, height);
    movetowindow(w, left, top);
}

// Subtracts the parent's own position in content_. For locatek_ at 131, 308 inside GroupBox1_ at
// 4, 241 the local position is 127, 67. The parent has to be content_ or lie somewhere below it,
// as mapTo needs an ancestor.
void mainwin::movetowindow(QWidget* w, int left, int top) {
    const QPoint origin = w->parentWidget() == content_
                              ? QPoint(0, 0)
                              : w->parentWidget()->mapTo(content_, QPoint(0, 0));
    w->move(left - origin.x(), top - origin.y());
}

// The reverse of movetowindow: gives back window coordinates at whatever depth the control is
// nested in content_.
int mainwin::leftof(const QWidget* w) const { return w->mapTo(content_, QPoint(0, 0)).x(); }
int mainwin::topof(const QWidget* w) const { return w->mapTo(content_, QPoint(0, 0)).y(); }

int mainwin::Width() const { return content_->width(); }

// Window width that ends 4 pixels to the right of the control, so that the control is the last one
// in view.
int mainwin::widthto(const QWidget* w) const { return leftof(w) + w->width() + 4; }

void mainwin::setWidth(int w) {
    content_->setFixedSize(w, contentheight);
    // Applies the layout at once; otherwise the window would take the new fixed size only when the
    // pending layout request is handled.
    layout()->activate();
}

// Files the selector in sel_ under its enum value, which is how sel finds it for the tables. It
// has no rows yet; loadtables fills them in.
mselect* mainwin::newselector(tables::selector s, QWidget* parent, int left, int top, int width,
                              int height) {
    auto* m = new mselect(parent);
    m->setObjectName(QLatin1String(tables::selectorname(s)));
    place(m, left, top, width, height);
    sel_[static_cast<int>(s)] = m;
    return m;
}

// Has to run before CreateControls, since content_ is the parent of the groups and the reference
// for positions.
void mainwin::Layout() {
    appmenubar().install(this);
    setWindowTitle(QStringLiteral("Porlenk"));
    // CustomizeWindowHint turns off the default title bar buttons, leaving the title and the close
    // button that are asked for here.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    content_ = new QWidget(this);
    content_->setObjectName(QStringLiteral("content"));
    setCentralWidget(content_);
    // Not resizable: the window follows the content's fixed size.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    // Wide enough for the controls, whose rightmost edge is 412 + 122 = 534. Event_Open then
    // narrows the window to gb1_.
    setWidth(540);
}

// The order matters: the second part puts selectors into rs422box_ and opens keys, both made by
// the first.
void mainwin::CreateControls() {
    CreateControls0();
    CreateControls1();
}

void mainwin::CreateControls0() {
    using tables::selector;
    QWidget* c = content_;

    GroupBox1_ = newgroup(c, "GroupBox1", QStringLiteral("Midi Machine Control"));
    place(GroupBox1_, 4, 241, 180, 98);
    locatek_ = newkey<qvkey>(GroupBox1_, "locatek", 14);
    place(locatek_, 131, 308, 45, 22);
    connect(locatek_, &qvkey::MouseDown, this, [this] { locatek_MouseDown(); });
    mpoz_ = newkey<tckey>(GroupBox1_, "mpoz", 0);
    place(mpoz_, 23, 266, 140, 34);
    // The keys run from right to left: index 0 (">") is at 96, index 1 ("[]") at 57 and index 2
    // ("<") at 18. kcmd_MouseDown switches on the same index.
    const int kcmdleft[3] = {96, 57, 18};
    const int kcmdwidth[3] = {26, 31, 31};
    for (int i = 0; i < 3; ++i) {
        kcmd_[i] = newkey<qvkey>(GroupBox1_, "kcmd", 14);
        kcmd_[i]->setProperty("index", i);
        place(kcmd_[i], kcmdleft[i], 308, kcmdwidth[i], 22);
        // The index is captured by value; a reference to the loop variable would no longer be
        // valid when the key is pressed.
        connect(kcmd_[i], &qvkey::MouseDown, this, [this, i] { kcmd_MouseDown(i); });
    }

    revbox_ = newgroup(c, "revbox", QStringLiteral("Revision"));
    place(revbox_, 4, 341, 180, 54);
    // The revision captions change with each revision reply: their texts' layouts are kept.
    mainrev_ = newlabel<cachedlabel>(revbox_, "mainrev", QStringLiteral("mainrev"), 11);
    place(mainrev_, 10, 372, 166, 16);
    corerev_ = newlabel<cachedlabel>(revbox_, "corerev", QStringLiteral("corerev"), 11);
    place(corerev_, 10, 360, 166, 16);
    // Each frametext wraps its finished label, so the labels come first. Later caption changes go
    // through these wrappers.
    mainrevtext_ = std::make_unique<frametext>(mainrev_);
    corerevtext_ = std::make_unique<frametext>(corerev_);

    gb1_ = newgroup(c, "gb1", QStringLiteral("TORVO Config"));
    // Its right edge also sets the narrow width of the window, through widthto.
    place(gb1_, 3, 0, 180, 220);
    modebox_ = newgroup(gb1_, "modebox", QStringLiteral("Mode"));
    place(modebox_, 12, 60, 160, 70);
    const char* modetext[3] = {"Virtual Machine", "Untitled", "LTC->MTC(USB)"};
    const int modeleft[3] = {17, 18, 18};
    const int modetop[3] = {77, 95, 112};
    // Sharing modebox_ as parent makes the radios exclude each other. The text of Mode_[1] is a
    // placeholder that Mode2update replaces according to the RS422 Direction row.
    for (int i = 0; i < 3; ++i) {
        Mode_[i] = new QRadioButton(QLatin1String(modetext[i]), modebox_);
        Mode_[i]->setObjectName(QStringLiteral("Mode"));
        Mode_[i]->setProperty("index", i);
        Mode_[i]->setFont(systemfont(12));
        place(Mode_[i], modeleft[i], modetop[i], 142, 16);
        // Uses clicked and not toggled, so the radio that loses its mark does not run Mode_Action,
        // nor does setting a radio from code.
        connect(Mode_[i], &QRadioButton::clicked, this, [this, i] { Mode_Action(i); });
    }
    Desc_ = new QListWidget(gb1_);
    Desc_->setObjectName(QStringLiteral("Desc"));
    Desc_->setFont(systemfont(10));
    Desc_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    Desc_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Desc_->setSelectionMode(QAbstractItemView::SingleSelection);
    place(Desc_, 12, 132, 162, 81);

    Timer1_ = new QTimer(this);
    Timer1_->setObjectName(QStringLiteral("Timer1"));
    // One second between revision polls. The timer is started at the end of Event_Open, once the
    // working state is set up.
    Timer1_->setInterval(1000);
    connect(Timer1_, &QTimer::timeout, this, &mainwin::Timer1_Action);

    // The caption of Mode_[1] depends on this selector's row, so its action leads to Mode2update.
    connect(newselector(selector::rs422dir, gb1_, 12, 21, 160, 40), &mselect::action1, this,
            &mainwin::rs422dir_action1);

    usbbox_ = newgroup(c, "usbbox", QStringLiteral("USB Midi"));
    place(usbbox_, 196, 108, 127, 334);
    // Anchor of the USB Midi column: Event_Open takes its left, top and height and stacks the
    // seven selectors below it at that pitch. Their places here are therefore provisional;
    // mmididrv at 365 and mprotocol at 390, for instance, become rows 7 and 6.
    newselector(selector::midiid, usbbox_, 201, 125, 100, 40);
    newselector(selector::onpoz, usbbox_, 202, 165, 100, 40);
    newselector(selector::miditc, usbbox_, 202, 205, 100, 40);
    newselector(selector::tallyrq, usbbox_, 201, 243, 100, 40);
    newselector(selector::rxlocate, usbbox_, 196, 285, 100, 40);
    newselector(selector::mmididrv, usbbox_, 201, 365, 96, 40);
    newselector(selector::mprotocol, usbbox_, 201, 390, 96, 40);
    newselector(selector::mreccmd, usbbox_, 201, 317, 100, 40);

    rs422box_ = newgroup(c, "rs422box", QStringLiteral("RS-422"));
    place(rs422box_, 412, 108, 122, 334);
    // Gives the RS-422 column its left edge in Event_Open, which also moves it level with midiid.
    newselector(selector::connector, rs422box_, 416, 128, 110, 40);
    newselector(selector::devid, rs422box_, 414, 180, 100, 40);
    newselector(selector::ireclen, rs422box_, 412, 265, 100, 40);
}

void mainwin::CreateControls1() {
    using tables::selector;
    QWidget* c = content_;

    newselector(selector::stopcmd, rs422box_, 412, 304, 100, 40);
    newselector(selector::ireccmd, rs422box_, 412, 225, 100, 40);

    dlbox_ = newgroup(c, "dlbox", QStringLiteral("Update TORVO-usb Firmware"), 16);
    place(dlbox_, 196, 450, 337, 112);
    Download_ = newbutton(dlbox_, "Download", QStringLiteral("Enable"), 16);
    place(Download_, 210, 478, 80, 22);
    connect(Download_, &QPushButton::clicked, this, &mainwin::Download_Action);
    Firmware_ = newbutton(dlbox_, "Firmware", QStringLiteral("Select File"), 16);
    place(Firmware_, 310, 478, 98, 22);
    // The download buttons open up in turn: Download_ enables this one, and a selected file that
    // arms the download enables Krun_.
    Firmware_->setEnabled(false);
    connect(Firmware_, &QPushButton::clicked, this, &mainwin::Firmware_Action);
    KReset_ = newbutton(dlbox_, "KReset", QStringLiteral("Reset"), 16);
    place(KReset_, 210, 512, 80, 22);
    connect(KReset_, &QPushButton::clicked, this, &mainwin::KReset_Action);
    DCount_ = newlabel(dlbox_, "DCount", QString(), 16);
    place(DCount_, 310, 512, 98, 20);
    pb1_ = new QProgressBar(dlbox_);
    pb1_->setObjectName(QStringLiteral("pb1"));
    pb1_->setRange(0, 30720);
    pb1_->setValue(0);
    // Has the same top left corner as DCount_ and is created after it, so it lies in front where
    // the two overlap.
    place(pb1_, 310, 512, 201, 20);
    Krun_ = newbutton(dlbox_, "Krun", QStringLiteral("Run"));
    place(Krun_, 431, 480, 80, 20);
    Krun_->setEnabled(false);
    connect(Krun_, &QPushButton::clicked, this, &mainwin::Krun_Action);
    Downcount_ = newlabel(dlbox_, "Downcount", QStringLiteral("00"));
    place(Downcount_, 344, 535, 100, 20);
    // Stays hidden until Krun_Action starts the transfer.
    Downcount_->setVisible(false);
    version_ = newlabel(dlbox_, "version", QStringLiteral("1 Oct 2013"));
    place(version_, 210, 535, 104, 20);

    gpout_ = new led8h(c);
    gpout_->setObjectName(QStringLiteral("gpout"));
    place(gpout_, 3, 440, 191, 46);
    gpout_->Event_Open();
    // Passes the new output byte to gpout_action. The input row has no such connection, and
    // Event_Open turns its mouse handling off.
    connect(gpout_, &led8h::action, this, &mainwin::gpout_action);
    gpin_ = new led8h(c);
    gpin_->setObjectName(QStringLiteral("gpin"));
    place(gpin_, 4, 490, 191, 52);
    gpin_->Event_Open();

    masterbox_ = newgroup(c, "masterbox", QStringLiteral("Master"));
    // The height is provisional: Event_Open works it out from reference(). With that selector at
    // 18 and 40 high it becomes 18 - 0 + 8 + 2 * 40 = 106.
    place(masterbox_, 197, 0, 337, 100);
    newselector(selector::tcgstd, masterbox_, 310, 18, 96, 40);
    newselector(selector::tcsource, masterbox_, 202, 58, 96, 35);
    newselector(selector::vidrate1, masterbox_, 310, 60, 96, 40);
    newselector(selector::statkod, masterbox_, 421, 60, 96, 40);
    newselector(selector::gpio, masterbox_, 421, 18, 96, 40);
    newselector(selector::reference, masterbox_, 201, 18, 96, 40);

    showmidi_ = newkey<qvkey>(c, "showmidi", 0);
    place(showmidi_, 6, 398, 178, 32);
    connect(showmidi_, &qvkey::MouseDown, this, [this] { showmidi_MouseDown(); });

    // Keys open (caption size from their height) once placed.
    for (qvkey* k : {locatek_, static_cast<qvkey*>(mpoz_), kcmd_[0], kcmd_[1], kcmd_[2], showmidi_})
        k->Event_Open();

    fwstall_ = new QTimer(this);
    fwstall_->setObjectName(QStringLiteral("fwstall"));
    // Fires once per stall. Starting a running timer begins its interval again, so only a gap of
    // fwstallms between packets reaches fwstall_Action.
    fwstall_->setSingleShot(true);
    fwstall_->setInterval(fwstallms);
    connect(fwstall_, &QTimer::timeout, this, &mainwin::fwstall_Action);
}
