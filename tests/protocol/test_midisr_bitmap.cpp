// Track-arm bitmap <-> MMC track bitmap, with the WRITE command and response framing.
#include "enginefixture.h"

using testbytes::hex;
using testbytes::mb;

namespace {

// Runs p2midi on an image given in hex. The block starts at 20 bytes while the expected messages
// take 9 to 17, so the comparison holds only if p2midi resizes the block to the message it wrote.
std::string tommc(const std::string& image, bool response) {
    MemoryBlock msg(20);
    midisr::p2midi(mb(image), msg, response);
    return hex(msg);
}

// Decodes into a 16-byte block that must keep its size. Only the first nine bytes carry data, one
// for the keys and eight for tracks 1-64, so the other seven have to stay zero and are checked
// here rather than in each case.
std::string fromMmc(const std::string& message) {
    MemoryBlock result(16);
    midisr::midi2p2(mb(message), result);
    EXPECT_EQ(result.size(), 16);
    for (int i = 9; i < 16; ++i) EXPECT_EQ(result.byte(i), 0);
    MemoryBlock head(result.data(), 9);
    return hex(head);
}

}  // namespace

TEST_F(EngineTest, ImageToMmcCommandAndResponse) {
    struct Case {
        std::string image;
        bool response;
        std::string message;
    };
    // The low nibble n of byte 0 counts the bytes used from byte 2 on: the keys, then eight tracks
    // a byte. The MMC count is n + 1, at most 0A, because the bitmap holds seven bits a byte.
    // Track t is bit t + 4 there: track 9 is bit 13, which is byte 1 bit 6, hence 40. A command's
    // outer count is two more than the inner one, 07 around 05.
    const Case cases[] = {
        {"04 00 01 00 00 00", false, "F0 7F 7F 06 40 07 4F 05 08 00 00 00 00 F7"},          // A1
        {"04 00 00 01 00 00", false, "F0 7F 7F 06 40 07 4F 05 20 00 00 00 00 F7"},          // track 1
        {"04 00 00 00 01 00", true, "F0 7F 7F 07 4F 05 00 40 00 00 00 F7"},                 // track 9
        {"04 00 00 00 00 80", true, "F0 7F 7F 07 4F 05 00 00 00 00 01 F7"},                 // track 24
        {"04 00 68 00 00 00", true, "F0 7F 7F 07 4F 05 00 00 00 00 00 F7"},                 // keys without MMC bit
        {"04 00 17 FF FF FF", true, "F0 7F 7F 07 4F 05 7D 7F 7F 7F 01 F7"},
        {"44 00 17 FF FF FF", true, "F0 7F 7F 07 4F 05 7D 7F 7F 7F 01 F7"},                 // high nibble ignored
        {"00 00 17 FF", false, "F0 7F 7F 06 40 04 4F 02 1D 00 F7"},                          // n 0 as 1
        {"01 00 17 FF", true, "F0 7F 7F 07 4F 02 1D 00 F7"},
        {"02 00 00 FF FF", true, "F0 7F 7F 07 4F 03 60 3F 00 F7"},                          // tracks 1-8 only
        {"03 00 00 00 FF FF", false, "F0 7F 7F 06 40 06 4F 04 00 40 7F 00 F7"},             // tracks 9-16 only
        {"04 00 01", false, "F0 7F 7F 06 40 07 4F 05 08 00 00 00 00 F7"},                   // short image: 0s
        {"09 00 00 00 00 00 00 00 00 00 80 FF", true, "F0 7F 7F 07 4F 0A 00 00 00 00 00 00 00 00 00 20 F7"},  // track 64
        {"0F 00 00 00 00 00 00 00 00 00 00 FF FF FF", true, "F0 7F 7F 07 4F 0A 00 00 00 00 00 00 00 00 00 00 F7"},
    };
    for (const auto& c : cases) EXPECT_EQ(tommc(c.image, c.response), c.message) << c.image;
}

TEST_F(EngineTest, MmcToImageBitmap) {
    // The field code after 07 is not compared: 4E and 62 decode just like 4F. In the 62 case
    // bitmap byte 9 holds bits 63 to 69, so tracks 59-64 land in bits 2 to 7 of the last image
    // byte, giving FC.
    const std::pair<std::string, std::string> cases[] = {
        {"F0 7F 7F 07 4F 05 7F 7F 7F 7F 01 F7", "17 FF FF FF 00 00 00 00 00"},
        {"F0 7F 7F 06 40 07 4F 05 7F 7F 7F 7F 01 F7", "17 FF FF FF 00 00 00 00 00"},
        {"F0 7F 7F 07 4E 05 02 40 00 00 01 F7", "00 00 01 80 00 00 00 00 00"},
        {"F0 7F 7F 07 4F 02 20 00 F7", "00 01 00 00 00 00 00 00 00"},  // F7 not read as bits
        {"F0 7F 7F 09 4F 02 20 00 F7", "00 01 00 00 00 00 00 00 00"},  // not 06: a response
        {"F0 7F 7F 07 62 0B 00 00 00 00 00 00 00 00 00 7F 7F F7", "00 00 00 00 00 00 00 00 FC"},  // past 64 ignored
        {"F0 7F 7F 07 4F 05 7F 7F", "17 FF 01 00 00 00 00 00 00"},  // count beyond the buffer: 0s
        {"F0 7F", "00 00 00 00 00 00 00 00 00"},
    };
    for (const auto& [message, bitmap] : cases) EXPECT_EQ(fromMmc(message), bitmap) << message;
}

TEST_F(EngineTest, PanelMessagesRoundTrip) {
    for (int v = 0; v < 256; v += 17) {
        uint8_t a = static_cast<uint8_t>(v), b = static_cast<uint8_t>(255 - v), c = static_cast<uint8_t>(v * 5);
        // With n = 4 only bytes 2 to 5 belong to the bitmap. The two FF bytes after them would
        // show up in the zero check below if p2midi read too far.
        MemoryBlock image{0x04, 0x00, a, b, c, static_cast<uint8_t>(c ^ 0x5A), 0xFF, 0xFF, 0, 0, 0, 0};
        for (bool response : {false, true}) {
            MemoryBlock msg(20), back(16);
            midisr::p2midi(image, msg, response);
            midisr::midi2p2(msg, back);
            // Only the key bits in 17 have an MMC counterpart, so the others are lost on the way,
            // while track bytes return whole.
            EXPECT_EQ(back.byte(0), a & 0x17);
            EXPECT_EQ(back.byte(1), b);
            EXPECT_EQ(back.byte(2), c);
            EXPECT_EQ(back.byte(3), c ^ 0x5A);
            for (int i = 4; i < 16; ++i) EXPECT_EQ(back.byte(i), 0);
        }
    }
}
