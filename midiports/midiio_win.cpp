// The second back end: devices by index and name, events raised at the lister's idle call.
#include <QComboBox>
#include <QString>

#include "config.h"
#include "mainlink.h"
#include "midiio.h"
#include "midiio_win.h"
#include "midisr.h"
#include "monitorlist.h"
#include "msgbox.h"
#include "qvkey.h"

namespace {
// The unsigned cast shows a negative code as its eight-digit bit pattern: -1 becomes FFFFFFFF, and
// 10 becomes A.
std::string hex(int32_t v) { return QString::number(static_cast<uint32_t>(v), 16).toUpper().toStdString(); }

void append(monitorlist* list, const std::string& line) {
    // A device without a list still works; its events are just not logged.
    if (list) list->addrow(line);
}

bool sameName(const std::string& a, const std::string& b) {
    return QString::fromLatin1(a).compare(QString::fromLatin1(b), Qt::CaseInsensitive) == 0;
}
}  // namespace

// ---- device events ----------------------------------------------------------------------

void mywinmidiinput::Event_DeviceLongError(int32_t value, const std::string& data) {
    append(list, "Input: Long Error " + hex(value) + " " + winkit::EncodingToHex(data));
}

void mywinmidiinput::Event_DeviceLongData(int32_t, const std::string& data) { midisr::parsemidistr(data); }

void mywinmidiinput::Event_DeviceError(int32_t v1, int32_t v2, int32_t v3, int32_t v4) {
    // v1 is written last, after v2, v3 and v4.
    append(list, "Input: Error " + hex(v2) + " " + hex(v3) + " " + hex(v4) + " " + hex(v1));
}

void mywinmidiinput::Event_DeviceOpen() {
    append(list, "Input: Open");
    // The input lamp is lit from this event, not by winminopen, which ignores the result of
    // winopenmidiin. An open that raises no event leaves the lamp dark.
    midiio::instance().minopened();
}

void mywinmidiinput::Event_DeviceClose() {
    append(list, "Input: Closed");
    midiio::instance().minclosed();
}

void mywinmidiinput::Event_DeviceData(int32_t, int32_t v2, int32_t v3, int32_t v4) {
    // The casts keep the low eight bits of each value, and v1 is not used. The block has three
    // bytes whatever the status byte is, so a shorter message arrives with its spare values
    // attached.
    MemoryBlock b{static_cast<uint8_t>(v2), static_cast<uint8_t>(v3), static_cast<uint8_t>(v4)};
    midisr::parsemidi(b);
}

void mywinmidioutput::Event_DevicePositionCallback() { append(list, "Output: Position Callback"); }

void mywinmidioutput::Event_DeviceDataSent() {}

void mywinmidioutput::Event_DeviceOpen() {
    append(list, "Output: Open");
    midiio::instance().moutopened();
}

void mywinmidioutput::Event_DeviceClose() {
    append(list, "Output: Close");
    midiio::instance().moutclosed();
}

// ---- window side --------------------------------------------------------------------------

void midiio::winRefreshmidi() {
    // Row 0 is the "Select" entry, so here index 0 means nothing chosen, where the other back end
    // uses -1. Device i therefore stands at row i + 1, and opening goes by name to avoid that
    // offset.
    for (QComboBox* box : {midiin_, MidiOut_}) {
        box->clear();
        box->addItem(QStringLiteral("Select"));
        box->setCurrentIndex(0);
    }
    windevice = std::make_unique<winkit::lister>();
    for (int i = 0; i < windevice->NumberOfMidiInputDevices(); ++i)
        midiin_->addItem(QString::fromLatin1(windevice->InputDevice(i)));
    for (int i = 0; i < windevice->NumberOfMidiOutputDevices(); ++i)
        MidiOut_->addItem(QString::fromLatin1(windevice->OutputDevice(i)));
}

void midiio::winminopen() {
    if (minopen_->lit) {
        if (wininput_) wininput_->Close();
        minopen_->setlit(false);
    } else if (midiin_->currentIndex() == 0) {
        msgbox(QStringLiteral("Please select an input device."), this);
    } else {
        winopenmidiin(midiin_->currentText().toLatin1().toStdString());
    }
}

void midiio::winmoutopen() {
    if (moutopen_->lit) {
        if (winOutput_) winOutput_->Close();
        moutopen_->setlit(false);
    } else if (MidiOut_->currentIndex() == 0) {
        msgbox(QStringLiteral("Please select an output device."), this);
    } else {
        winopenmidiout(MidiOut_->currentText().toLatin1().toStdString());
    }
}

// Looks the device up by name in the current lister, ignoring case; of two devices with the same
// name the first is taken. An unknown name, or no lister yet, returns false without a message.
bool midiio::winopenmidiin(const std::string& name) {
    if (!windevice) return false;
    int found = -1;
    for (int i = 0; i < windevice->NumberOfMidiInputDevices() && found < 0; ++i)
        if (sameName(windevice->InputDevice(i), name)) found = i;
    if (found < 0) return false;
    wininput_ = std::make_unique<mywinmidiinput>();
    // Set before Open, so that the events of opening already reach the list.
    wininput_->list = eListin_;
    wininput_->Open(found, 0x10000);
    if (wininput_->Lasterror != 0) {
        // windeviceerror reads the code from wininput_, so the failed device has to stay in place
        // until it has been reported.
        windeviceerror(1);
        return false;
    }
    wininput_->Start();
    if (wininput_->Lasterror != 0) {
        windeviceerror(1);
        return false;
    }
    // Stored only after both Open and Start succeeded, so a device that failed does not replace
    // the last working name.
    config::putconfig("midiin", name);
    return true;
}

bool midiio::winopenmidiout(const std::string& name) {
    if (!windevice) return false;
    int found = -1;
    for (int i = 0; i < windevice->NumberOfMidiOutputDevices() && found < 0; ++i)
        if (sameName(windevice->OutputDevice(i), name)) found = i;
    if (found < 0) return false;
    winOutput_ = std::make_unique<mywinmidioutput>();
    // As for the input, the list must be there before Open raises its events.
    winOutput_->list = eListout_;
    winOutput_->Open(found);
    if (winOutput_->Lasterror != 0) {
        windeviceerror(0);
        return false;
    }
    config::putconfig("midiout", name);
    return true;
}

void midiio::winoutlong(MemoryBlock& block) {
    if (!moutopen_->lit || !winOutput_) return;
    winOutput_->SendData(block.bytes());
    if (winOutput_->Lasterror != 0) {
        // Reported before closing, while Lasterror still belongs to the failed send. Then both
        // directions are closed and both lamps go dark, not just the output.
        windeviceerror(0);
        winOutput_->Close();
        moutopen_->setlit(false);
        if (wininput_) wininput_->Close();
        minopen_->setlit(false);
    }
}

void midiio::winoutshort(MemoryBlock& block) {
    if (!moutopen_->lit || !winOutput_) return;
    // A shorter block (a quarter frame has two bytes) gives 0 for the missing bytes; the
    // device sends as many bytes as the status byte calls for.
    auto at = [&block](int i) { return i < block.size() ? block.byte(i) : 0; };
    // The quarter frame F1 23 goes out as F1, 23, 0.
    winOutput_->SendMessage(at(0), at(1), at(2));
    if (winOutput_->Lasterror != 0) {
        msgbox(QString::number(winOutput_->Lasterror), this);
        winOutput_->Close();
        if (wininput_) wininput_->Close();
    }
}

// Kind 0 means the output and anything else the input, as in porterror, which words the message:
// kind 0 with code 1 reads "1: Output In Use", kind 1 with code 4 "4: Input In Use". A missing
// device reports code 0.
void midiio::windeviceerror(int kind) {
    int32_t code = 0;
    if (kind == 0 && winOutput_) code = winOutput_->Lasterror;
    if (kind != 0 && wininput_) code = wininput_->Lasterror;
    porterror(kind, code);
}

void midiio::minopened() {
    minopen_->setlit(true);
    // The configuration is requested once both directions are open, by whichever opens second. If
    // the input opens first, the output lamp is still dark and nothing is asked; moutopened then
    // finds the input lit and asks. Reopening one side while the other is lit asks again.
    if (moutopen_->lit && getmainlink()) getmainlink()->rqallconfig();
}

void midiio::moutopened() {
    moutopen_->setlit(true);
    if (minopen_->lit && getmainlink()) getmainlink()->rqallconfig();
}

// winminopen may already have cleared the lamp; this also covers a close that did not start with a
// click.
void midiio::minclosed() { minopen_->setlit(false); }

void midiio::moutclosed() { moutopen_->setlit(false); }
