// Firmware download: choose and check the image, then send it in packets of up to 28 bytes,
// one per acknowledgement from the unit, and the empty end packet.
#include <filesystem>
#include <system_error>

#include "midisr.h"
#include "qvsr.h"

namespace midisr {

namespace {

bool atend() { return !stream || stream->peek() == std::char_traits<char>::eof(); }

// Not armed: no image is kept open.
void disarm() {
    downfw = false;
    stream.reset();
}

}  // namespace

void initdownfware() {
    sentlen = 0;
    std::string chosen = qvsr::openbinfile();
    if (chosen.empty()) {
        disarm();
        return;
    }
    host& h = gethost();
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::path path(chosen);
    uintmax_t length = fs::file_size(path, ec);
    if (!ec && length != static_cast<uintmax_t>(h.pb1_maximum())) {
        disarm();
        h.msgbox("Incorrect file length!");
        return;
    }
    auto image = std::make_unique<std::ifstream>(path, std::ios::binary);
    if (ec || !image->is_open()) {
        disarm();
        h.msgbox("Cannot open the firmware file: " + chosen);
        return;
    }
    h.Desc_deleteallrows();
    h.Desc_addrow(fs::absolute(path, ec).string());
    h.Desc_addrow(path.filename().string());
    stream = std::move(image);
    downfw = true;
}

void binsend() {
    host& h = gethost();
    MemoryBlock mb(40);
    mb.setbyte(3, fwpacket);
    mb.setbyte(4, 0);
    if (atend()) {
        disarm();
        h.KReset_setenabled(true);
        h.Flagfinished();
        h.Downcount_settext("Finished");
    } else {
        int n = 0;
        for (int i = 0; i < 28 && !atend(); ++i) {
            mb.setbyte(i + i / 7 + 5, static_cast<uint8_t>(stream->get()));
            mb.setbyte(4, static_cast<uint8_t>(++n));
        }
        sentlen += n;
        h.Downcount_settext(std::to_string(sentlen));
        h.pb1_setvalue(sentlen);
    }
    midi8bit(mb);
}

}  // namespace midisr
