#pragma once
// LED row: one byte as eight square push-keys (bit 0 leftmost) in a group box whose title
// repeats the byte in hexadecimal; a click toggles a bit while mousenab is set.
#include <QGroupBox>
#include <QString>
#include <QWidget>
#include <cstdint>

#include "qvkey.h"

class led8h : public QWidget {
    Q_OBJECT
public:
    explicit led8h(QWidget* parent = nullptr);

    QString caption;        // title prefix, ends with " = $" after setcaption
    uint8_t databyte = 0;
    bool mousenab = true;

    QGroupBox* gb() const { return gb_; }
    qvkey* bit(int i) const;  // 0 to 7

    void display(uint8_t v);        // raises action(v) on every call
    void setcaption(const QString& s);
    bool testout();
    bool bit_MouseDown(qvkey* key, int x, int y);

    // Lays the keys out from the current width; runs when the row is first shown, and owners
    // that place the row before showing it may call it after setting its size.
    void Event_Open();

signals:
    void action(uint8_t v);

protected:
    void showEvent(QShowEvent*) override;

private:
    QGroupBox* gb_;
    qvkey* bits_[8];
    bool opened_ = false;
};
