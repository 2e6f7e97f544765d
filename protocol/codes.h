#pragma once
// Codes of the private system-exclusive protocol: byte 3 of F0 7E id code n ... F7.
#include <cstdint>

namespace midisr {

// Commands and requests sent to the unit (cmd7e, rqconfig, setconfig, midi8bit).
constexpr uint8_t resetunit = 0x03;      // reset the unit
constexpr uint8_t fwpacket = 0x04;       // one firmware packet; one without data ends the download
constexpr uint8_t wrunitconfig = 0x05;   // write a byte of the unit configuration block
constexpr uint8_t wrifconfig = 0x06;     // write a byte of the interface configuration block
constexpr uint8_t configwritten = 0x07;  // sent after every configuration write
constexpr uint8_t enterdownload = 0x09;  // enter firmware download mode
constexpr uint8_t wrgpout0 = 0x0A;       // set the GPIO outputs, generation-0 firmware
constexpr uint8_t wrgpout2 = 0x0C;       // set the GPIO outputs, generation-2 firmware
constexpr uint8_t wrmidiconfig0 = 0x0C;  // write a byte of the MIDI block, generation-0 firmware
constexpr uint8_t wrmidiconfig2 = 0x0D;  // write a byte of the MIDI block, generation-2 firmware
constexpr uint8_t rqrevision = 0x11;     // request the revisions
constexpr uint8_t rqgpin = 0x14;         // request the GPIO inputs
constexpr uint8_t rqunitconfig = 0x15;   // read the unit configuration block from an offset
constexpr uint8_t rqifconfig = 0x16;     // read the interface configuration block from an offset
constexpr uint8_t rqmidiconfig0 = 0x1C;  // read the MIDI block, generation-0 firmware
constexpr uint8_t rqmidiconfig2 = 0x20;  // read the MIDI block, generation-2 firmware

// What the unit sends: a reply carries its request's code plus 0x10.
constexpr uint8_t replyto(uint8_t request) { return static_cast<uint8_t>(request + 0x10); }
constexpr uint8_t revisionreply = replyto(rqrevision);
constexpr uint8_t gpinreply = replyto(rqgpin);
constexpr uint8_t unitconfigreply = replyto(rqunitconfig);
constexpr uint8_t ifconfigreply = replyto(rqifconfig);
constexpr uint8_t midiconfig0reply = replyto(rqmidiconfig0);
constexpr uint8_t midiconfig2reply = replyto(rqmidiconfig2);
// Reports of the unit's own accord.
constexpr uint8_t syncerror = 0x27;
constexpr uint8_t systemstatus = 0x28;
constexpr uint8_t errormessage = 0x29;
constexpr uint8_t rs422status = 0x2A;
constexpr uint8_t rs422recrdy = 0x2B;
constexpr uint8_t midirecrdy = 0x2D;
constexpr uint8_t gpinreport = 0x2F;     // the GPIO inputs, as gpinreply
constexpr uint8_t nak = 0x7E;            // negative acknowledgement
constexpr uint8_t ack = 0x7F;            // acknowledgement: the next firmware packet may go

}  // namespace midisr
