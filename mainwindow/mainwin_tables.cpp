// The option tables, mode radios and routing description applied to the window's selectors.
#include <QGroupBox>
#include <QListWidget>
#include <QRadioButton>

#include "mainwin.h"
#include "midisr.h"
#include "modes.h"
#include "mselect.h"
#include "routing.h"

void mainwin::Setrev0() { loadtables(tables::generation::gen0); }
void mainwin::Setrev2() { loadtables(tables::generation::gen2); }

// Rebuilds the rows of every selector the generation uses with the update flag raised, so
// that nothing is sent; the flag is lowered afterwards, whoever had raised it. A selector
// that already holds the table's rows keeps them (a revision reply reloads the same table
// each time, which then costs no comparison of rows) and only gets the chosen row a rebuild
// would leave.
void mainwin::loadtables(tables::generation g) {
    const tables::generationtable& t = tables::optiontable(g);
    frev2 = t.frev2;
    midisr::update = true;
    midisr::rqmconfig = t.rqmconfig;
    for (const tables::selectorload& l : t.loads) {
        mselect* s = sel(l.id);
        if (l.vis == tables::visibility::hide) {
            s->setVisible(false);
            continue;
        }
        if (l.vis == tables::visibility::show) s->setVisible(true);
        mcombo* cb = s->Cb1();
        if (!cb->LoadRows(l.rows) && l.startrow < 0 && cb->ListIndex() != -1) {
            // The rows are already the table's: only the chosen row goes, as a rebuild drops it.
            cb->setListIndex(-1);
        }
        if (l.startrow >= 0) cb->setListIndex(l.startrow);
        s->Type = l.type;
        s->offset = l.offset;
    }
    midisr::update = false;
}

int mainwin::rowof(tables::selector s) const { return sel(s)->Cb1()->ListIndex(); }

// The mode's rows are set with the update flag as it stands (lowered), so each one is sent.
void mainwin::mode2config() {
    using tables::selector;
    const int d = umode == 1 ? rowof(selector::rs422dir) : -1;
    for (const tables::rowset& r : tables::moderows(tables::generationof(frev2), umode, d))
        sel(r.id)->Cb1()->setListIndex(r.row);
    Upddesc();
}

void mainwin::Upddesc() {
    if (frev2)
        upddesc2();
    else
        upddesc0();
    Mode2update();
}

void mainwin::upddesc0() {
    using tables::selector;
    applyrouting(tables::describe0(rowof(selector::rs422dir), rowof(selector::ireccmd),
                                   rowof(selector::mreccmd), rowof(selector::tcsource)));
}

void mainwin::upddesc2() {
    using tables::selector;
    applyrouting(tables::describe2(rowof(selector::rs422dir), rowof(selector::tcsource)));
}

namespace {
bool shows(const QListWidget* l, const std::vector<std::string>& lines) {
    if (l->count() != int(lines.size())) return false;
    for (int i = 0; i < l->count(); ++i)
        if (l->item(i)->text() != QLatin1String(lines[size_t(i)].data(), qsizetype(lines[size_t(i)].size())))
            return false;
    return true;
}
}  // namespace

// A list that already shows these lines keeps them (a configuration reply usually describes the
// same routing again) and loses only what the rebuild would reset: chosen line and scrolling.
void mainwin::applyrouting(const tables::routing& r) {
    if (shows(Desc_, r.lines)) {
        Desc_->selectionModel()->clear();
        Desc_->scrollToTop();
    } else {
        Desc_->clear();
        for (const std::string& line : r.lines) Desc_->addItem(QString::fromLatin1(line));
    }
    rs422box_->setTitle(QString::fromLatin1(r.rs422caption));
    devid()->setVisible(r.devidvisible);
    ireclen()->setVisible(r.ireclenvisible);
    stopcmd()->setVisible(r.stopcmdvisible);
}

void mainwin::Mode2update() {
    Mode_[1]->setText(
        QString::fromStdString(tables::mode1caption(rowof(tables::selector::rs422dir))));
}
