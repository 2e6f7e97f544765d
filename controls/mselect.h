#pragma once
// Configuration selector: a group box with a combo box whose row index is one configuration
// byte's value. Every change of row (a user's pick, also of the row already chosen, and every
// change of the row index made through mcombo's setters) runs Cb1_Change exactly once, which
// writes the byte through midisr::setconfig (nothing while midisr::update is set) and then
// raises action1.
#include <QComboBox>
#include <QGroupBox>
#include <QImage>
#include <QStringList>
#include <QStyle>
#include <QWidget>
#include <cstdint>
#include <string>
#include <vector>

#include "drawncache.h"

// The selector's combo box. Set the row in code with setListIndex (or this class's
// setCurrentIndex, which is the same): each call reports one change, even to the row already
// chosen. AddRow never changes the row (an empty list keeps -1); DeleteAllRows leaves no row
// chosen and reports that as a change when a row was chosen. QComboBox's own setters, reached
// through a QComboBox pointer, do not report.
class mcombo : public QComboBox {
    Q_OBJECT
public:
    explicit mcombo(QWidget* parent = nullptr);
    int ListIndex() const { return currentIndex(); }
    void setListIndex(int i);
    void setCurrentIndex(int i) { setListIndex(i); }
    void AddRow(const QString& text);
    void DeleteAllRows();
    // True when the list holds exactly these rows, in this order. Answered from the rows that
    // AddRow and DeleteAllRows made; a change to the model's rows made any other way forgets
    // them (then false until DeleteAllRows).
    bool hasrows(const std::vector<std::string>& rows) const;
    // Leaves the list holding exactly the rows of this table, as DeleteAllRows and an AddRow per
    // row would. A list last loaded from this same table, with its rows unchanged since, keeps
    // them without comparing; so does a list whose rows hasrows finds equal. The table must
    // live as long as the list (the option tables do). False when the rows were kept.
    bool LoadRows(const std::vector<std::string>& table);
signals:
    // One per change of row; the selector's handler is bound to it.
    void Change();

protected:
    // Shown, the list fills its ground with what its boxes show behind it (taken again when
    // it moves or its state or style changes), so that a change of row repaints the list
    // alone, not the boxes and the window under it.
    void showEvent(QShowEvent* e) override;
    void moveEvent(QMoveEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void changeEvent(QEvent* e) override;
    void paintEvent(QPaintEvent* e) override;

private:
    void modelchanged();
    void takeground();

    QStringList rows_;        // the rows as AddRow and DeleteAllRows left them
    bool rowsknown_ = true;   // false once the model changed behind them
    bool incode_ = false;     // inside AddRow or DeleteAllRows
    // The table LoadRows last left the rows of; null once the rows changed in any other way.
    const std::vector<std::string>* table_ = nullptr;
    QImage ground_;  // none while hidden

    // What decides the list's drawing over its ground: a list that flips between a few rows
    // (a reply that drops the row, the next one that sets it again) copies its drawings.
    struct look {
        QStyle::State state;
        QStyle::SubControls active;
        Qt::LayoutDirection direction;
        QRect rect;
        QString text, placeholder;
        bool norow, frame;
        QSize iconsize;
        qint64 palette, ground, icon;
        QFont font;
        const QStyle* style;
        bool operator==(const look& o) const {
            return state == o.state && active == o.active && direction == o.direction && rect == o.rect &&
                   text == o.text && placeholder == o.placeholder && norow == o.norow && frame == o.frame &&
                   iconsize == o.iconsize && palette == o.palette && ground == o.ground && icon == o.icon &&
                   style == o.style && font == o.font;
        }
        friend size_t qHash(const look& l, size_t seed = 0) {
            return qHashMulti(seed, int(l.state), l.rect.width(), l.rect.height(), l.text, l.norow, l.palette,
                              l.ground);
        }
    };
    drawncache<look> drawn_{64 << 10};
};

class mselect : public QWidget {
    Q_OBJECT
public:
    explicit mselect(QWidget* parent = nullptr);

    uint8_t Type = 5;    // configuration block written
    uint8_t offset = 0;  // byte offset written
    bool fupdate = false;

    QGroupBox* GB1() const { return gb1_; }
    mcombo* Cb1() const { return cb1_; }

    void Cb1_Change();
    void setwidth(int32_t w);
    void setenabled(bool b);

signals:
    void action1();

private:
    QGroupBox* gb1_;
    mcombo* cb1_;
};
