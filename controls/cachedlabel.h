#pragma once
// A one-line plain-text label for the few distinct texts it shows again and again (the MTC
// labels' hexadecimal bytes, the revision captions): each text is laid out once, kept, and
// drawn again where and as QLabel draws it. Anything else (disabled, a frame, a margin or
// indent, rich or multi-line text, another alignment, right to left) is drawn by QLabel itself.
#include <QLabel>

class cachedlabel : public QLabel {
public:
    using QLabel::QLabel;

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    bool plain() const;
};
