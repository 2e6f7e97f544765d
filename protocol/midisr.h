#pragma once
// The protocol engine: builds the messages sent to the unit and decodes what comes back.
// Module of plain functions with module-level state; event thread only.
#include <cstdint>
#include <istream>
#include <memory>
#include <string>

#include "codes.h"
#include "host.h"
#include "memoryblock.h"

namespace midisr {

// Module state, with the start values of reset().
extern uint8_t midistd;     // 0x20: 25 fps type bits in the hours byte
extern uint8_t midiidbyte;  // 0x7F: device ID of every message sent
extern bool update;         // True: configuration writes are not sent
extern int32_t sentlen;     // firmware bytes sent
extern bool downfw;         // firmware download armed
extern int32_t mtcindex;
extern int32_t mtclast;
extern int32_t lastfrm;
extern int32_t lastsec;
extern int32_t qfstd;       // MTC rate code of the last complete cycle (2)
extern int32_t rqmconfig;   // request code of the MIDI configuration block (28 or 32)
extern int32_t qff, qfs, qfm, qfh;
extern MemoryBlock sysxmb;  // reassembly buffer (empty until init)
extern int32_t sysxlen;
extern std::unique_ptr<std::istream> stream;  // armed firmware image, read whole when chosen

// Start values of every module property (program start; tests call it between cases).
void reset();

// System-exclusive requests and packing
void cmd7e(uint8_t cmd);
void rqconfig(uint8_t code, uint8_t offset);
void setconfig(uint8_t block, uint8_t offset, uint8_t value);
void midi8bit(MemoryBlock& mb);
void h82m7(MemoryBlock& mb, int32_t start, int32_t size);
void m7h8(MemoryBlock& mb, int32_t size, int32_t source, int32_t dest);
void m72h8(MemoryBlock& mb);

// MMC and full-frame senders
void midicmd1(int32_t code);
void krvsplay();
void midilocate(const std::string& tc);
void midifulltc(const std::string& tc);

// Input dispatch and reassembly
void parsemidimb3(MemoryBlock& packet);
void parsemidi(MemoryBlock& packet);
void parsesyscommon(MemoryBlock& packet);
void sysxstart(MemoryBlock& packet);
void sysxdata(MemoryBlock& packet);
void parsemidistr(const std::string& msg);
void init();

// Reply decoder and MTC quarter frames
void parsesysx(MemoryBlock& mb, int32_t count);
void parseMTC(uint8_t b);

// Firmware download
void initdownfware();
void binsend();

// Track bitmap conversion between the 9-pin image and MMC
void p2midi(const MemoryBlock& image, MemoryBlock& msg, bool response);
void midi2p2(const MemoryBlock& msg, MemoryBlock& result);

}  // namespace midisr
