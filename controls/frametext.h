#pragma once
// A label whose text changes with traffic: settext() keeps the latest text at once and the
// next frame pass (framepass.h) puts it on the label, so many changes within a frame cost
// one paint. text() is the latest text, shown or not.
#include <QString>

#include "framepass.h"

class QLabel;

class frametext : public framepass::item {
public:
    explicit frametext(QLabel* label);
    void settext(const QString& s);
    const QString& text() const { return text_; }
    QLabel* label() const { return label_; }

private:
    void show() override;
    QLabel* label_;
    QString text_;
};
