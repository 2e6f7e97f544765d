// Creation of the main window, its Open event (the program's working state, in its fixed order)
// and its close event, which ends the program.
#include <QApplication>
#include <QCloseEvent>
#include <QGroupBox>
#include <QListWidget>
#include <QTimer>

#include "config.h"
#include "framepass.h"
#include "led8h.h"
#include "mainwin.h"
#include "midiio.h"
#include "midisr.h"
#include "mselect.h"
#include "qvkey.h"
#include "tckey.h"

namespace {
mainwin* theinstance = nullptr;
}

mainwin& mainwin::instance() {
    if (!theinstance) {
        theinstance = new mainwin();
        theinstance->AddMenuHandlers();
        theinstance->Event_Open();
        theinstance->show();
    }
    return *theinstance;
}

mainwin::mainwin() {
    setAttribute(Qt::WA_DeleteOnClose, false);
    // Replies and timecode change this window thousands of times a second: it paints once a frame.
    framepass::throttle(*this);
    // The ports window reaches this window's services through the link from its creation on.
    midiio::setmainlink(this);
    Layout();
    CreateControls();
}

void mainwin::Event_Open() {
    using tables::selector;
    setWidth(widthto(gb1_));
    gpin_->setcaption(QStringLiteral("GPIO Input"));
    gpout_->setcaption(QStringLiteral("GPIO Output"));
    gpin_->mousenab = false;
    showmidi_->setcolor(QStringLiteral("red"));
    setmidiok(false);
    midisr::init();
    config::initconfig("porlenk.ini");
    midisr::update = true;
    mpoz_->init();
    locatek_->setcaption(QStringLiteral("Locate"));
    kcmd_[0]->setcaption(QStringLiteral(">"));
    kcmd_[1]->setcaption(QStringLiteral("[]"));
    kcmd_[2]->setcaption(QStringLiteral("<"));

    // Selectors in their order: width, place where given, caption. The USB Midi and RS-422
    // columns stack at the row pitch of Midi ID from its top.
    struct slot {
        selector id;
        int column;  // 0 as laid out, 1 USB Midi column, 2 RS-422 column
        int row;     // rows below y0; -1 keeps the laid-out top
    };
    const slot order[] = {
        {selector::rs422dir, 0, -1},  {selector::reference, 0, -1}, {selector::gpio, 0, -1},
        {selector::statkod, 0, -1},   {selector::vidrate1, 0, -1},  {selector::tcgstd, 0, -1},
        {selector::tcsource, 0, -1},  {selector::midiid, 0, -1},    {selector::onpoz, 1, 1},
        {selector::miditc, 1, 2},     {selector::tallyrq, 1, 3},    {selector::rxlocate, 1, 4},
        {selector::mreccmd, 1, 5},    {selector::mprotocol, 1, 6},  {selector::mmididrv, 1, 7},
        {selector::connector, 0, 0},  {selector::devid, 2, 1},      {selector::ireccmd, 2, 2},
        {selector::ireclen, 2, 3},    {selector::stopcmd, 2, 4},
    };
    int h = 0, y0 = 0, usbleft = 0, rs422left = 0;
    for (const slot& s : order) {
        mselect* m = sel(s.id);
        m->setwidth(s.id == selector::rs422dir ? Desc_->width() : 110);
        if (s.id == selector::midiid) {
            h = m->height();
            y0 = topof(m);
            usbleft = leftof(m);
            rs422left = leftof(sel(selector::connector));
        }
        if (s.row >= 0) {
            const int left = s.column == 1 ? usbleft : s.column == 2 ? rs422left : leftof(m);
            movetowindow(m, left, y0 + s.row * h);
        }
        m->GB1()->setTitle(QString::fromStdString(tables::caption(s.id)));
        if (s.id == selector::mreccmd || s.id == selector::ireccmd) m->setVisible(true);
    }

    Setrev0();
    midiio::instance().setvisible(true);
    masterbox_->resize(masterbox_->width(), topof(reference()) - topof(masterbox_) + 8 +
                                                2 * reference()->height());
    midisr::update = false;
    Timer1_->start();
}

void mainwin::Event_Close() { QCoreApplication::exit(0); }

void mainwin::closeEvent(QCloseEvent* e) {
    e->accept();
    Event_Close();
}
