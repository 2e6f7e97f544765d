#pragma once
// Counts the paint events of the widgets it watches, together.
#include <QEvent>
#include <QObject>
#include <QWidget>
#include <initializer_list>

class paintcount : public QObject {
public:
    paintcount(std::initializer_list<QWidget*> watched) {
        for (QWidget* w : watched) w->installEventFilter(this);
    }
    explicit paintcount(QWidget* w) : paintcount({w}) {}
    int n = 0;

protected:
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint) ++n;
        return false;
    }
};
