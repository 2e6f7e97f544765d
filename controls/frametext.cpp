/*
 * Defers a label's text changes to the next pass.
 */
#include "frametext.h"

#include <QLabel>

frametext::frametext(QLabel* label) : label_(label), text_(label->text()) {}

void frametext::settext(const QString& s) {
    // Compares with the latest text, which the label may not show yet.
    if (s == text_) return;
    text_ = s;
    mark();
}

void frametext::show() { label_->setText(text_); }
