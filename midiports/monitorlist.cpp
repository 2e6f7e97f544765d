/*
 * Stores text lines in large character blocks and draws just the part of them that the viewport
 * can show. Additions reach the stored rows at once but are counted as pending and mark a frame
 * action; flush() then clears the counts, recomputes the scroll range and requests a repaint.
 * Painting and clicks leave pending rows out, turning a view position into a row index by adding
 * the pending top count. The index points into the blocks, so both are cleared together.
 */
#include "monitorlist.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyleOptionHeader>
#include <algorithm>
#include <cstring>
#include <stdexcept>

#include "keptlayouts.h"
#include "lineplace.h"
#include "listscrollbar.h"

namespace {

constexpr size_t blocksize = size_t(1) << 20;

// The smallest advance of any Latin-1 character in the font, at least one pixel.
qreal narrowestadvance(const QFont& font) {
    // Measures 256 characters, so the result is cached and renewed on a font change. The floor of
    // 1 keeps visiblepart() from dividing by zero.
    const QFontMetricsF m(font);
    qreal least = m.horizontalAdvance(QChar(char16_t(0)));
    for (char16_t c = 1; c < 256; ++c) least = std::min(least, m.horizontalAdvance(QChar(c)));
    return std::max<qreal>(least, 1);
}

// The list's heading row, drawn as a header section.
class headingrow : public QWidget {
public:
    headingrow(const QString& text, QWidget* parent) : QWidget(parent), text_(text) {}
    QSize sizeHint() const override {
        QStyleOptionHeader o;
        o.initFrom(this);
        o.text = text_;
        return style()->sizeFromContents(QStyle::CT_HeaderSection, &o, QSize(), this);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        QStyleOptionHeader o;
        o.initFrom(this);
        o.text = text_;
        o.position = QStyleOptionHeader::OnlyOneSection;
        o.orientation = Qt::Horizontal;
        style()->drawControl(QStyle::CE_Header, &o, &p, this);
    }

private:
    QString text_;
};

}  // namespace

// ---- rows -------------------------------------------------------------------------------

const char* monitorrows::store(std::string_view line) {
    // A line is never split: the rest of the old block is abandoned. With 100 bytes left, a
    // 150-byte line opens a new block and leaves 1048426 free; a line above blocksize gets a block
    // of its exact size. Earlier blocks stay put, so stored pointers remain valid.
    if (line.size() > left_) {
        const size_t n = std::max(blocksize, line.size());
        blocks_.push_back(std::make_unique<char[]>(n));
        free_ = blocks_.back().get();
        left_ = n;
    }
    char* at = free_;
    // An empty first line finds free_ still null, which must not reach memcpy.
    if (!line.empty()) std::memcpy(at, line.data(), line.size());
    free_ += line.size();
    left_ -= line.size();
    return at;
}

void monitorrows::pushnewest(std::string_view line) { index_.push_back({store(line), line.size()}); }
void monitorrows::pusholdest(std::string_view line) { index_.push_front({store(line), line.size()}); }

void monitorrows::clear() {
    std::deque<entry>().swap(index_);  // give the memory back
    blocks_.clear();
    free_ = nullptr;
    left_ = 0;
}

// ---- view -------------------------------------------------------------------------------

monitorlist::monitorlist(const QString& heading, QWidget* parent)
    : QAbstractScrollArea(parent), heading_(new headingrow(heading, this)) {
    setVerticalScrollBar(new listscrollbar(Qt::Vertical, this));
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setViewportMargins(0, heading_->sizeHint().height(), 0, 0);
    viewport()->setAutoFillBackground(true);
    viewport()->setBackgroundRole(QPalette::Base);
    narrowest_ = narrowestadvance(font());
    setrange();
}

void monitorlist::changeEvent(QEvent* e) {
    if (e->type() == QEvent::FontChange) narrowest_ = narrowestadvance(font());
    QAbstractScrollArea::changeEvent(e);
}

void monitorlist::insertrow0(std::string_view line) {
    rows_.pushnewest(line);
    // Hides the row from painting until flush(). selected_ counts from the oldest row, so a newer
    // one leaves it correct.
    ++pendingtop_;
    flush_.mark();
}

void monitorlist::addrow(std::string_view line) {
    rows_.pusholdest(line);
    // The new oldest row shifts every count from the bottom by one; 0 must stay 0, meaning no
    // selection.
    if (selected_) ++selected_;
    ++pendingbottom_;
    flush_.mark();
}

void monitorlist::deleteallrows() {
    rows_.clear();
    // A flush already marked then finds nothing pending and returns early.
    pendingtop_ = pendingbottom_ = selected_ = 0;
    setrange();
    viewport()->update();
}

std::string_view monitorlist::at(int i) const {
    if (i < 0 || static_cast<size_t>(i) >= rows_.size())
        throw std::out_of_range("row " + std::to_string(i) + " outside a list of " + std::to_string(rows_.size()));
    return rows_.newest(static_cast<size_t>(i));
}

std::string monitorlist::row(int i) const { return std::string(at(i)); }

QString monitorlist::visibletext(int i) const { return visiblepart(at(i)); }

// The characters past the cut lie beyond the right edge; twice the count that fills the width
// leaves room for kerning, which can draw characters closer than their advances.
QString monitorlist::visiblepart(std::string_view text) const {
    // For a width of 300 and a narrowest advance of 3, fits is 101 and at most 202 characters are
    // kept.
    const size_t fits = static_cast<size_t>(viewport()->width() / narrowest_) + 1;
    const size_t n = std::min(text.size(), 2 * fits);
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(n));
}

void monitorlist::flush() {
    if (!pendingtop_ && !pendingbottom_) return;
    // Must come before setrange(), which subtracts these counts.
    pendingtop_ = pendingbottom_ = 0;
    setrange();
    viewport()->update();
}

int monitorlist::rowheight() const { return fontMetrics().height() + 2; }

void monitorlist::setrange() {
    // With 100 rows, 3 of them pending, and a page of 20, the scroll maximum is 77.
    const int shown = static_cast<int>(rows_.size() - pendingtop_ - pendingbottom_);
    const int page = std::max(1, viewport()->height() / rowheight());
    verticalScrollBar()->setRange(0, std::max(0, shown - page));
    verticalScrollBar()->setPageStep(page);
    verticalScrollBar()->setSingleStep(1);
}

void monitorlist::resizeEvent(QResizeEvent* e) {
    QAbstractScrollArea::resizeEvent(e);
    const QRect v = viewport()->geometry();
    // Places the heading in the top margin reserved by the constructor, just above the viewport.
    heading_->setGeometry(v.left(), v.top() - heading_->sizeHint().height(), v.width(),
                          heading_->sizeHint().height());
    setrange();
}

void monitorlist::paintEvent(QPaintEvent*) {
    QPainter p(viewport());
    const int h = rowheight();
    // Each row's text is centred in its row and cut by the viewport's right edge. It is drawn
    // from the kept layouts of its pieces (the label, each byte, each field of a position), so
    // that a row never seen before is not shaped whole.
    const QFontMetricsF m(font());
    const qreal baseline = centredlinetop(m, h) + m.ascent();
    const size_t shown = rows_.size() - pendingtop_ - pendingbottom_;
    size_t v = static_cast<size_t>(verticalScrollBar()->value());
    for (int y = 0; v < shown && y < viewport()->height(); ++v, y += h) {
        // With 10 rows, 2 pending on top and the scroll value 0, the first line drawn is r = 2,
        // which is selected when selected_ is 8.
        const size_t r = v + pendingtop_;
        const std::string_view text = rows_.newest(r);
        const QRect cell(0, y, viewport()->width(), h);
        const bool isselected = selected_ == rows_.size() - r;
        if (isselected) p.fillRect(cell, palette().highlight());
        p.setPen(palette().color(isselected ? QPalette::HighlightedText : QPalette::Text));
        drawkept(p, QPointF(3, y + baseline), visiblepart(text), font());
    }
}

void monitorlist::mousePressEvent(QMouseEvent* e) {
    const size_t shown = rows_.size() - pendingtop_ - pendingbottom_;
    const int v = verticalScrollBar()->value() + e->position().toPoint().y() / rowheight();
    // A click below the last shown row keeps the current selection.
    if (v < 0 || static_cast<size_t>(v) >= shown) return;
    selected_ = rows_.size() - (static_cast<size_t>(v) + pendingtop_);
    viewport()->update();
}
