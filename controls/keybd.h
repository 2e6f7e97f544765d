#pragma once
// The modal timecode keypad window "Keyboard". A caller sets poz's caption, calls ShowModal
// (which returns when OK, Abort, Return or Escape hides the window; timers and MIDI input go on
// meanwhile), then reads kvalid and poz()->caption. The window stores its position in the
// settings store when the application quits, and restores it when it is created.
#include <QDialog>
#include <QPushButton>
#include <QString>
#include <cstdint>

#include "qvkey.h"

class keybd : public QDialog {
    Q_OBJECT
public:
    // The single instance, created (hidden) on first use.
    static keybd& instance();
    // The instance, or nullptr when none exists.
    static keybd* existing();

    bool kvalid = true;
    int32_t cursor = 0;

    qvkey* poz() const { return poz_; }
    QPushButton* numk(int i) const;  // 0 to 9
    QPushButton* decpoz() const { return decpoz_; }
    QPushButton* BevelButton4() const { return reset_; }
    QPushButton* incpoz() const { return incpoz_; }
    QPushButton* BevelButton6() const { return left_; }
    QPushButton* BevelButton7() const { return right_; }
    qvkey* kabort() const { return kabort_; }
    qvkey* kok() const { return kok_; }

    // Shows the window modally; returns when it hides itself.
    void ShowModal();

    void inckursor();
    void deckursor();
    void addkey(const QString& text);
    void incpoz1();
    void decpoz1();
    void Reset();
    void kdown(const QString& key);

    void Event_Activate();
    void Event_Close();  // stores the position and writes the settings file

    ~keybd() override;

protected:
    bool event(QEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    keybd();
    void Event_Open();
    void leave(bool valid);

    qvkey* poz_;
    QPushButton* numk_[10];
    QPushButton* decpoz_;
    QPushButton* reset_;
    QPushButton* incpoz_;
    QPushButton* left_;
    QPushButton* right_;
    qvkey* kabort_;
    qvkey* kok_;
};
