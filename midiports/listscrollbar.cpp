/*
 * Compares the bar's present look with the one last painted, and drops range changes that would
 * leave it the same.
 */
#include "listscrollbar.h"

#include <QStyle>
#include <QStyleOptionSlider>

listscrollbar::listscrollbar(Qt::Orientation orientation, QWidget* parent) : QScrollBar(orientation, parent) {}

listscrollbar::look listscrollbar::current() const {
    QStyleOptionSlider o;
    initStyleOption(&o);
    look l;
    l.slider = style()->subControlRect(QStyle::CC_ScrollBar, &o, QStyle::SC_ScrollBarSlider, this);
    l.atminimum = o.sliderValue == o.minimum;
    l.atmaximum = o.sliderValue == o.maximum;
    l.empty = o.minimum == o.maximum;
    return l;
}

void listscrollbar::sliderChange(SliderChange change) {
    // Only range changes may be skipped, and only after a first paint, because before that
    // painted_ holds no real look.
    if (change == SliderRangeChange && everpainted_ && current() == painted_) return;
    QScrollBar::sliderChange(change);
}

void listscrollbar::paintEvent(QPaintEvent* e) {
    QScrollBar::paintEvent(e);
    painted_ = current();
    everpainted_ = true;
}
