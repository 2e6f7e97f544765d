// Traffic monitor: the three lists, the MTC display and counters, the log file, test sender.
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <cctype>
#include <cstdio>
#include <cerrno>
#include <cstring>
#include <fstream>

#include "config.h"
#include "mainlink.h"
#include "midiio.h"
#include "monitorlist.h"
#include "msgbox.h"
#include "qvsr.h"
#include "winkit.h"

namespace {
// Upper case, no leading zeros.
std::string hex(int32_t v) {
    // Nine characters hold the eight digits of any 32-bit value and the terminator. The cast
    // prints a negative value as its bit pattern, so -1 gives FFFFFFFF.
    char digits[9];
    std::snprintf(digits, sizeof digits, "%X", static_cast<uint32_t>(v));
    return digits;
}

// A token of the test string as one byte: "" is 0; otherwise one or two hexadecimal digits.
bool hexbyte(std::string_view token, uint8_t& out) {
    // The limit of two digits keeps v at 255 or less, so the narrowing at the end loses nothing.
    // "7f" goes 7, then 7 * 16 + 15 = 127. When false is returned, out is untouched.
    if (token.size() > 2) return false;
    unsigned v = 0;
    for (char ch : token) {
        if (!std::isxdigit(static_cast<unsigned char>(ch))) return false;
        v = v * 16 + static_cast<unsigned>(std::isdigit(static_cast<unsigned char>(ch))
                                               ? ch - '0'
                                               : std::tolower(static_cast<unsigned char>(ch)) - 'a' + 10);
    }
    out = static_cast<uint8_t>(v);
    return true;
}
}  // namespace

// isHidden looks at the widget's own flag, so the list still counts as shown while the window
// around it is closed.
bool midiio::eListin_visible() const { return !eListin_->isHidden(); }
void midiio::eListin_insertrow0(const std::string& line) { eListin_->insertrow0(line); }
bool midiio::mtcbox_visible() const { return !mtcbox_->isHidden(); }
int midiio::allmtc_listindex() const { return allmtc_->currentIndex(); }
bool midiio::mtccapture_value() const { return mtccapture_->isChecked(); }
void midiio::mtcstr_settext(int index, const std::string& text) {
    // A negative index turns into a huge size_t, so at() throws for it just as for one past the
    // end.
    mtcstr_.at(static_cast<size_t>(index))->settext(QString::fromLatin1(text));
}

// The log row is a decimal running number, then both values in hexadecimal, received first:
// pointerr(26, 25) as the first error starts the row with "1 1A:19 - ". The caption is left off
// when there is no main link.
void midiio::pointerr(int received, int expected) {
    ++pointerror;
    errpnt_->settext(QString::number(pointerror));
    ++errcount;
    std::string line = std::to_string(errcount) + ' ' + hex(received) + ':' + hex(expected) + " - ";
    if (getmainlink()) line += getmainlink()->mpoz_caption();
    errlist_->insertrow0(line);
}

void midiio::Secerr() {
    ++secerror;
    errsec_->settext(QString::number(secerror));
}

void midiio::Frmerr() {
    ++frmerror;
    errfrm_->settext(QString::number(frmerror));
}

// errcount restarts with the counters, so the next error row is numbered 1 again. The lost-data
// totals shown by kinfo_Action are kept by the lister and stay as they are.
void midiio::kclear_Action() {
    eListin_->deleteallrows();
    eListout_->deleteallrows();
    errlist_->deleteallrows();
    frmerror = secerror = pointerror = 0;
    errpnt_->settext(QStringLiteral("0"));
    errsec_->settext(QStringLiteral("0"));
    errfrm_->settext(QStringLiteral("0"));
    errcount = 0;
    for (auto& t : mtcstr_) t->settext(QStringLiteral("00"));
}

void midiio::kinfo_Action() {
    msgbox(QString::fromLatin1(std::to_string(winkit::lister::DataLost()) + " data blocks lost and " +
                               std::to_string(winkit::lister::EventsLost()) + " events lost."),
           this);
}

void midiio::PushButton1_Action() {
    const std::string path = config::appfile("midiio.txt");
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    if (f) {
        f << "***************** Midi In ***********************\n";
        for (int i = 0; i < eListin_->rowcount(); ++i) f << eListin_->row(i) << '\n';
        f << "***************** Midi Out ***********************\n";
        for (int i = 0; i < eListout_->rowcount(); ++i) f << eListout_->row(i) << '\n';
        // Closing writes out what is still buffered, so the test of f below also catches a failure
        // that shows up only then, such as a full disk. It covers a failed open as well.
        f.close();
    }
    if (!f) msgbox(QString::fromLocal8Bit("Couldn't write " + path + ": " + std::strerror(errno)), this);
}

void midiio::mtccapture_Action() {
    const bool on = mtccapture_->isChecked();
    mtcbox_->setVisible(on);
    allmtc_->setVisible(on);
}

// The whole string is converted before anything leaves, so one bad token stops the entire message.
// The result goes through outlong whatever its length, and with the test box checked it is decoded
// as if received instead of sent.
void midiio::sendmidi_Action() {
    const QByteArray text = midistring_->text().toLatin1();
    // The view points into text, which therefore has to stay alive until the loop is done.
    std::string_view rest(text.constData(), static_cast<size_t>(text.size()));
    if (rest.empty()) return;
    MemoryBlock message;
    while (!rest.empty()) {
        // splitspace2 must shorten rest on every pass, as nothing else here does and the loop ends
        // only when rest is empty.
        const std::string_view token = qvsr::splitspace2(rest);
        uint8_t b = 0;
        if (!hexbyte(token, b)) {
            msgbox(QString::fromLatin1("\"" + std::string(token) +
                                       "\" is not a hexadecimal byte (00 to ff); nothing was sent."),
                   this);
            return;
        }
        message.setsize(message.size() + 1);
        message.setbyte(message.size() - 1, b);
    }
    outlong(message);
}
