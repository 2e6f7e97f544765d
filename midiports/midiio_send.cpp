// Send path: every outgoing message leaves through outlong or outshort.
#include <QCheckBox>
#include <QScopedValueRollback>

#include "midiio.h"
#include "midisr.h"
#include "monitorlist.h"
#include "msgbox.h"
#include "qvkey.h"
#include "qvsr.h"

void midiio::outlong(MemoryBlock& message) {
    reportmidiok();
    if (isVisible()) eListout_->insertrow0(qvsr::hexline("Output: Long Data ", message, message.size()));
    if (miditest_->isChecked()) {
        MemoryBlock received = message;  // the decoder unpacks in place; the caller keeps its own
        midisr::parsemidi(received);
    } else {
        macoutlong(message);
    }
}

void midiio::macoutlong(MemoryBlock& message) {
    if (!moutopen_->lit || !macoutport_ || !maccurrentdest_) return;
    midikit::sysexsendrequest request(*macoutport_);
    request.Data = message;
    request.Destination = maccurrentdest_.get();
    request.Length = message.size();
    request.Send();
    if (request.Lasterror != 0) macmidierror(0, request.Lasterrortext);
}

void midiio::outshort(MemoryBlock& message) {
    if (isVisible()) eListout_->insertrow0(qvsr::hexline("Output: Short Data ", message, message.size()));
    if (miditest_->isChecked()) {
        MemoryBlock received = message;
        midisr::parsemidimb3(received);
    } else {
        outshort0(message);
    }
}

void midiio::outshort0(MemoryBlock& message) { macoutshort(message); }

void midiio::macoutshort(MemoryBlock& message) {
    midikit::packetlist list;
    if (!list.filllist({message})) msgbox(QStringLiteral("packs bad"), this);
    if (moutopen_->lit && macoutport_ && maccurrentdest_) macclient_->Send(*macoutport_, *maccurrentdest_, list);
}

void midiio::macmidierror(int kind) { macmidierror(kind, {}); }

void midiio::macmidierror(int kind, const std::string& why) {
    porterror(kind, macclient_ ? macclient_->lasterror : 0, why);
}

void midiio::porterror(int kind, int32_t code, const std::string& why) {
    // One port error box at a time: sends that fail while it is open (the revision poll goes on
    // inside its modal loop) would otherwise stack a new box every second.
    static bool showing = false;
    if (showing) return;
    const QScopedValueRollback<bool> guard(showing, true);
    std::string text = std::to_string(code);
    if (kind == 0)
        text += code == 1 ? ": Output In Use" : ": Output unknown";
    else
        text += code == 4 ? ": Input In Use" : ": Input unknown";
    if (!why.empty()) text += ": " + why;
    msgbox(QString::fromLatin1(text), this);
}
