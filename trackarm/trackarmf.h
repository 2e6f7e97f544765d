#pragma once
// The track-arm window "TrackArm Cmds": tests MMC track arming from both sides. recpanel1 is an
// MMC controller (its keys send track-arm writes, record strobe and exit), recpanel2 and rpoz
// a simulated MMC device (it answers with track record responses, and a 100 ms timer moves
// its transport and sends the position as MTC). One instance, created hidden on first
// reference; it works while hidden, and a closed one is created anew on the next reference.
#include <QString>
#include <QWidget>
#include <string>

#include "memoryblock.h"

class QCheckBox;
class QLabel;
class QPushButton;
class QTimer;
class qvkey;
class recpanel;
class tckey;

class trackarmf : public QWidget {
    Q_OBJECT
public:
    // The open window, created hidden (with a fresh transport and timer) when none is open.
    static trackarmf& instance();
    // The open window, or nullptr when none is open.
    static trackarmf* existing();

    ~trackarmf() override;

    // Controls, by their names.
    recpanel* recpanel1() const { return recpanel1_; }
    recpanel* recpanel2() const { return recpanel2_; }
    QLabel* StaticText1() const { return StaticText1_; }
    QLabel* StaticText2() const { return StaticText2_; }
    QCheckBox* CheckBox1() const { return CheckBox1_; }
    qvkey* rkey(int i) const;  // 0 "Stop", 1 "Play", 2 "Locate"
    tckey* rpoz() const { return rpoz_; }
    QTimer* Timer1() const { return Timer1_; }
    QCheckBox* mtcf() const { return mtcf_; }
    QPushButton* BevelButton1() const { return BevelButton1_; }

    // Event handlers.
    void recpanel1_newediton();
    void recpanel1_neweditoff();
    void recpanel1_newkey();
    void recpanel2_newkey();
    void recpanel2_neweditoff();
    void recpanel2_newediton();
    void recpanel2_newtally();
    bool rkey_MouseDown(int index, int x, int y);
    void rpoz_tcchange(const QString& text);
    void rpoz_mtcout(const MemoryBlock& block);
    void Timer1_Action();
    void BevelButton1_Action();

    // Received MMC commands (F0 7F dd 06 ...) and responses (F0 7F dd 07 ...), whole; the buffer
    // may run past the message's end byte. Each returns the text for the input monitor and has
    // sent its response before it returns.
    std::string Mmccmd(MemoryBlock& mb);
    std::string Mmctally(MemoryBlock& mb);

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    trackarmf();
    void Event_Open();
    void sendtally();  // recpanel2's track record response

    recpanel* recpanel1_;
    recpanel* recpanel2_;
    QLabel* StaticText1_;
    QLabel* StaticText2_;
    QCheckBox* CheckBox1_;
    qvkey* rkey_[3];
    tckey* rpoz_;
    QTimer* Timer1_;
    QCheckBox* mtcf_;
    QPushButton* BevelButton1_;
};
