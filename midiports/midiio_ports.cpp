// Port discovery, opening and input of the active back end.
#include <QComboBox>
#include <QCoreApplication>

#include "mainlink.h"
#include "midiio.h"
#include "midisr.h"
#include "monitorlist.h"
#include "msgbox.h"
#include "qvkey.h"

namespace {
// The name the program's MIDI client shows to other programs.
const char* const clientname = "CoreMIDI";

std::string cfstring(const std::optional<std::string>& s) { return s.value_or(std::string()); }
}  // namespace

// Called from inputport::drain on the event thread, not on the MIDI service's thread, with one
// packet in the list at a time. outshort feeds the same decoder in test mode.
void mymacmidiport::Event_Read(const midikit::endpoint&, midikit::packetlist& packets) {
    for (int i = 0; i < packets.count(); ++i) midisr::parsemidimb3(packets.item(i));
}

void midiio::Refreshmidi() { macrefreshmidi(); }

void midiio::macrefreshmidi() {
    // The old ports are still alive when the old client goes. They share ownership of its RtMidi
    // objects and service, so these last until the ports are replaced below.
    macclient_ = std::make_unique<midikit::client>();
    macclient_->Init(clientname);
    // Init leaves the handle at 0 when it finds no usable service, when the RtMidi objects can't
    // be made, or when the service is already lost.
    if (macclient_->handle() == 0) {
        msgbox(QStringLiteral("Couldn't create a MIDI Client..."), this);
        // Queued, so that it also ends a program whose event loop has not started yet.
        QMetaObject::invokeMethod(QCoreApplication::instance(), &QCoreApplication::quit,
                                  Qt::QueuedConnection);
        return;
    }
    macoutport_ = std::make_unique<midikit::outputport>();
    macclient_->CreateOutputPort("outport", *macoutport_);
    if (macclient_->lasterror != 0)
        msgbox(QStringLiteral("MidiClient MBS Init failed: ") + QString::number(macclient_->lasterror), this);
    macsetupdestinations();
    macinport_ = std::make_unique<mymacmidiport>();
    macclient_->CreateInputPort("inport", *macinport_);
    if (macclient_->lasterror != 0)
        msgbox(QStringLiteral("MidiClient MBS Init failed: ") + QString::number(macclient_->lasterror), this);
    macsetupsources();
    // A direction that is open stays open on the new ports.
    if (minopen_->lit && maccurrentsource_) macinport_->ConnectSource(*maccurrentsource_);
    if (moutopen_->lit && maccurrentdest_) macoutport_->route(*maccurrentdest_);
}

namespace {
// Fills the box and the list in step: row i of the box is list[i], which macopenmidiin and
// macopenmidiout rely on. Sorting or filtering one without the other would open the wrong device.
template <class Get>
void fill(QComboBox* box, std::vector<midikit::endpoint>& list, int count, Get get,
          const std::function<std::string(const midikit::endpoint&)>& device) {
    list.clear();
    box->clear();
    for (int i = 0; i < count; ++i) {
        midikit::endpoint e = get(i);
        std::string row = cfstring(e.model) + ":" + cfstring(e.name);
        // An endpoint without connection ids gives an empty device name, and the row stays at two
        // parts: model "Synth" and name "Port 1" give "Synth:Port 1".
        const std::string d = device(e);
        if (!d.empty()) row += ":" + d;
        box->addItem(QString::fromLatin1(row));
        list.push_back(std::move(e));
    }
    // An empty box gets -1, the value macminopen and macmoutopen take as nothing selected.
    box->setCurrentIndex(count > 0 ? 0 : -1);
}
}  // namespace

void midiio::macsetupdestinations() {
    fill(MidiOut_, macrealDestinations_, macclient_->NumberOfDestinations(),
         [this](int i) { return macclient_->GetDestination(i); },
         [this](const midikit::endpoint& e) { return macgetdevicenames(e); });
}

void midiio::macsetupsources() {
    fill(midiin_, macrealsources_, macclient_->NumberOfSources(),
         [this](int i) { return macclient_->GetSource(i); },
         [this](const midikit::endpoint& e) { return macgetdevicenames(e); });
}

// The ids stored in the endpoint are tried in order, and the first one the client can name wins.
// This client's FindObjectByUniqueID finds none, so the result is empty for now.
std::string midiio::macgetdevicenames(const midikit::endpoint& e) {
    return midikit::connecteddevicename(
        e, [this](int32_t id) { return macclient_->FindObjectByUniqueID(id); });
}

bool midiio::minopen_MouseDown(int, int) {
    macminopen();
    reportmidiok();
    return true;
}

bool midiio::moutopen_MouseDown(int, int) {
    macmoutopen();
    reportmidiok();
    return true;
}

void midiio::krefresk_Action() {
    Refreshmidi();
    if (mainlink* l = getmainlink()) l->setfrqrev(true);
}

// The lamp is the open state, and a click toggles it. The box is locked while the lamp is lit, so
// the user can't pick another device under an open connection.
void midiio::macminopen() {
    if (minopen_->lit) {
        // Disconnecting has to come before the reset, because it compares the stored endpoint with
        // the connected one. It also throws away packets still queued.
        if (maccurrentsource_ && macinport_) macinport_->DisconnectSource(*maccurrentsource_);
        maccurrentsource_.reset();
        minopen_->setlit(false);
    } else if (midiin_->currentIndex() < 0) {
        msgbox(QStringLiteral("Please select an input device."), this);
    } else {
        minopen_->setlit(macopenmidiin());
    }
    midiin_->setEnabled(!minopen_->lit);
}

void midiio::macmoutopen() {
    if (moutopen_->lit) {
        // Closing just forgets the destination. The port keeps its route, but macoutlong and
        // macoutshort send nothing without a lit lamp and a destination, and reopening the same
        // device finds the route ready.
        moutopen_->setlit(false);
        maccurrentdest_.reset();
    } else if (MidiOut_->currentIndex() < 0) {
        msgbox(QStringLiteral("Please select an output device."), this);
    } else {
        moutopen_->setlit(macopenmidiout(MidiOut_->currentIndex()));
    }
    MidiOut_->setEnabled(!moutopen_->lit);
}

bool midiio::macopenmidiin() {
    const int row = midiin_->currentIndex();
    if (row < 0 || row >= static_cast<int>(macrealsources_.size()) || !macinport_) {
        maccurrentsource_.reset();
        midiin_->setEnabled(true);
        return false;
    }
    // A copy, because a refresh clears macrealsources_ and then needs this endpoint to reconnect.
    maccurrentsource_ = std::make_unique<midikit::endpoint>(macrealsources_[static_cast<size_t>(row)]);
    macinport_->ConnectSource(*maccurrentsource_);
    // The number is 0 when the source was connected and negative when it was not, for example -1
    // when the port has disappeared since the list was filled.
    eListin_->insertrow0("inport.connectSource " + std::to_string(macinport_->lasterror));
    return true;
}

bool midiio::macopenmidiout(int row) {
    if (row < 0 || row >= static_cast<int>(macrealDestinations_.size()) || !macoutport_) {
        maccurrentdest_.reset();
        MidiOut_->setEnabled(true);
        return false;
    }
    // Also a copy that survives a refresh. macoutlong hands a plain pointer to it to the send
    // request, so it must not be reset while a send is running.
    maccurrentdest_ = std::make_unique<midikit::endpoint>(macrealDestinations_[static_cast<size_t>(row)]);
    // Routed now rather than at the first send: the service may drop what is sent right
    // after a new connection.
    macoutport_->route(*maccurrentdest_);
    eListout_->insertrow0("outport.connectSource " + std::to_string(macoutport_->lasterror));
    return true;
}
