#pragma once
// A one-column traffic list with a heading and no row limit, newest row on top. The rows are
// kept oldest first as 8-bit text packed into large blocks, 16 bytes of bookkeeping a row, and
// the list paints only the rows it shows: adding a row costs the same however many there are.
// Of a row it paints only the start that its width can show, so a long row paints as fast.
// The view catches up with new rows at the next frame pass (framepass.h), so a burst of traffic
// does not stall the window; rowcount() and row() see every row at once. Click selects one row.
#include <QAbstractScrollArea>
#include <cstddef>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "framepass.h"

// The rows' text: row 0 the newest. Appending at either end does not move the others.
class monitorrows {
public:
    void pushnewest(std::string_view line);
    void pusholdest(std::string_view line);
    void clear();
    size_t size() const { return index_.size(); }
    std::string_view newest(size_t r) const {  // r = 0 is the newest row
        const entry& e = index_[index_.size() - 1 - r];
        return {e.text, e.length};
    }

private:
    struct entry {
        const char* text;
        size_t length;
    };
    const char* store(std::string_view line);
    std::deque<entry> index_;  // oldest first
    std::vector<std::unique_ptr<char[]>> blocks_;
    char* free_ = nullptr;  // unused part of the last block
    size_t left_ = 0;
};

class monitorlist : public QAbstractScrollArea {
    Q_OBJECT
public:
    explicit monitorlist(const QString& heading, QWidget* parent = nullptr);
    void insertrow0(std::string_view line);
    void addrow(std::string_view line);  // at the bottom
    void deleteallrows();
    int rowcount() const { return static_cast<int>(rows_.size()); }
    std::string row(int i) const;  // i = 0 the top row; outside the list throws std::out_of_range
    // The start of row i that painting draws: at most twice what the list's width shows in the
    // font's narrowest character, so a row of any length costs the same to paint.
    QString visibletext(int i) const;
    void flush();                  // shows the rows added since the last flush now

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    void mousePressEvent(QMouseEvent* e) override;
    void changeEvent(QEvent* e) override;

private:
    int rowheight() const;
    void setrange();
    std::string_view at(int i) const;  // as row(i), without copying
    QString visiblepart(std::string_view text) const;
    QWidget* heading_;
    monitorrows rows_;
    size_t pendingtop_ = 0;     // newest rows the view has not been told of
    size_t pendingbottom_ = 0;  // likewise, oldest
    size_t selected_ = 0;       // the selected row counted from the oldest, plus 1; 0 for none
    qreal narrowest_ = 1;       // the font's narrowest advance of the 256 characters a row holds
    framepass::action flush_{[this] { flush(); }};
};
