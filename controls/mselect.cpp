/*
 * Turns a row choice into a configuration write and paints the list from kept drawings. A pick or
 * a setter raises Change, which runs Cb1_Change at once: it writes the byte, then tells the owner.
 * Beside the model, the list holds its own copy of the rows and the address of the last table, so
 * that reloading equal rows costs little; model signals that arrive outside its own edits drop
 * both. Painting needs a ground, taken while the list is visible.
 */
#include "mselect.h"

#include <QEvent>
#include <QPaintEvent>
#include <QPainter>

#include "ground.h"
#include "keyfont.h"
#include "midisr.h"

mcombo::mcombo(QWidget* parent) : QComboBox(parent) {
    // A user's pick raises activated, also for the row already chosen; changes made through
    // this class's setters report themselves.
    connect(this, &QComboBox::activated, this, [this] { emit Change(); });
    QAbstractItemModel* m = model();
    connect(m, &QAbstractItemModel::rowsInserted, this, &mcombo::modelchanged);
    connect(m, &QAbstractItemModel::rowsRemoved, this, &mcombo::modelchanged);
    connect(m, &QAbstractItemModel::rowsMoved, this, &mcombo::modelchanged);
    connect(m, &QAbstractItemModel::dataChanged, this, &mcombo::modelchanged);
    connect(m, &QAbstractItemModel::layoutChanged, this, &mcombo::modelchanged);
    connect(m, &QAbstractItemModel::modelReset, this, &mcombo::modelchanged);
}

void mcombo::takeground() {
    ground_ = isVisible() ? groundbehind(*this) : QImage();
    // Opaque tells Qt to paint nothing behind the list, so it may be set only while there is a
    // ground to fill those pixels.
    setAttribute(Qt::WA_OpaquePaintEvent, !ground_.isNull());
}

void mcombo::showEvent(QShowEvent* e) {
    takeground();
    QComboBox::showEvent(e);
}

void mcombo::moveEvent(QMoveEvent* e) {
    takeground();
    QComboBox::moveEvent(e);
}

void mcombo::resizeEvent(QResizeEvent* e) {
    takeground();
    QComboBox::resizeEvent(e);
}

void mcombo::changeEvent(QEvent* e) {
    if (e->type() == QEvent::EnabledChange || e->type() == QEvent::PaletteChange ||
        e->type() == QEvent::StyleChange)
        takeground();
    QComboBox::changeEvent(e);
}

void mcombo::paintEvent(QPaintEvent* e) {
    if (ground_.isNull() || isEditable()) {
        QComboBox::paintEvent(e);
        return;
    }
    QPainter p(this);
    const QImage::Format format = drawncache<look>::surface(p);
    QStyleOptionComboBox o;
    initStyleOption(&o);
    // The cache keys change with a new ground, palette or icon, so drawings made over the old ones
    // no longer match.
    const look l{o.state,
                 o.activeSubControls,
                 o.direction,
                 o.rect,
                 o.currentText,
                 placeholderText(),
                 currentIndex() < 0,
                 o.frame,
                 o.iconSize,
                 palette().cacheKey(),
                 ground_.cacheKey(),
                 o.currentIcon.cacheKey(),
                 font(),
                 style()};
    if (format != QImage::Format_Invalid) {
        const QImage kept = drawn_.find(l, format);
        if (!kept.isNull()) {
            p.drawImage(0, 0, kept);
            return;
        }
    }
    p.drawImage(0, 0, ground_);
    // The base class opens its own painter on this widget, and a widget takes one at a time; p
    // starts again below to keep the result.
    p.end();
    QComboBox::paintEvent(e);
    if (format != QImage::Format_Invalid) {
        p.begin(this);
        drawn_.keepfrom(p, e->region(), l, size());
    }
}

void mcombo::modelchanged() {
    // addItem and clear raise the model's signals before they return; without this test the list's
    // own edits would count as foreign ones.
    if (incode_) return;
    rowsknown_ = false;
    table_ = nullptr;
}

void mcombo::setListIndex(int i) {
    QComboBox::setCurrentIndex(i);
    emit Change();
}

void mcombo::AddRow(const QString& text) {
    const int keep = currentIndex();
    incode_ = true;
    addItem(text);
    incode_ = false;
    rows_.append(text);
    table_ = nullptr;
    // An empty list keeps no row chosen, as before the row was added.
    QComboBox::setCurrentIndex(keep);
}

void mcombo::DeleteAllRows() {
    const bool hadrow = currentIndex() != -1;
    incode_ = true;
    clear();
    incode_ = false;
    rows_.clear();
    rowsknown_ = true;
    table_ = nullptr;
    // Raised last, when the list is already empty: the handler reads row -1, writes no byte and
    // still raises action1.
    if (hadrow) emit Change();
}

bool mcombo::hasrows(const std::vector<std::string>& rows) const {
    if (!rowsknown_ || rows_.size() != qsizetype(rows.size())) return false;
    for (qsizetype i = 0; i < rows_.size(); ++i) {
        const std::string& r = rows[size_t(i)];
        // Compared as Latin-1, the same reading LoadRows uses to make the rows.
        if (rows_[i] != QLatin1String(r.data(), qsizetype(r.size()))) return false;
    }
    return true;
}

bool mcombo::LoadRows(const std::vector<std::string>& table) {
    // Only the address is compared, so a table must not change its contents after it was loaded.
    if (table_ == &table) return false;
    const bool rebuild = !hasrows(table);
    if (rebuild) {
        // A rebuild ends with no row chosen, because AddRow restores -1 each time; the caller sets
        // the row afterwards. Kept rows leave the choice as it was.
        DeleteAllRows();
        for (const std::string& row : table) AddRow(QString::fromLatin1(row));
    }
    table_ = &table;
    return rebuild;
}

mselect::mselect(QWidget* parent) : QWidget(parent) {
    setGeometry(32, 32, 100, 40);
    setFocusPolicy(Qt::NoFocus);
    gb1_ = new QGroupBox(QStringLiteral("Untitled"), this);
    gb1_->setGeometry(0, 0, 100, 40);
    gb1_->setFont(keyfont(QStringLiteral("System"), 12));
    cb1_ = new mcombo(gb1_);
    cb1_->setGeometry(2, 15, 92, 16);
    cb1_->setFont(keyfont(QStringLiteral("System"), 12));
    // Direct, so the byte is written and action1 raised before setListIndex returns.
    connect(cb1_, &mcombo::Change, this, &mselect::Cb1_Change, Qt::DirectConnection);
}

void mselect::Cb1_Change() {
    const int v = cb1_->ListIndex();
    // Only a chosen row that is a MIDI data byte is written; the event goes to the owner anyway.
    if (v >= 0 && v <= 127) midisr::setconfig(Type, offset, static_cast<uint8_t>(v));
    emit action1();
}

void mselect::setwidth(int32_t w) {
    resize(w, height());
    gb1_->resize(width(), gb1_->height());
    // With w = 100 the list becomes 92 wide and, placed at 4 below, leaves 4 pixels on either
    // side.
    cb1_->resize(gb1_->width() - 8, cb1_->height());
    resize(width(), 40);
    gb1_->setGeometry(0, 0, gb1_->width(), height());
    gb1_->setFont(keyfont(QStringLiteral("System"), 12));
    cb1_->setGeometry(4, 15, cb1_->width(), 16);
    cb1_->setFont(keyfont(QStringLiteral("System"), 12));
}

void mselect::setenabled(bool b) { cb1_->setEnabled(b); }
