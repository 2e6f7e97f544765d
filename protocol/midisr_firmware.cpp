// Firmware download: choose and check the image, then send it in packets of up to 28 bytes,
// one per acknowledgement from the unit, and the empty end packet.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <sstream>
#include <system_error>

#include "midisr.h"
#include "qvsr.h"

namespace midisr {

namespace {

enum class imageread { ok, wronglength, unreadable };

// Reads the whole image once, when it is chosen, so that what goes out is exactly what was
// checked. Only a regular file is taken: opening a FIFO or a device could wait for good. The
// open does not wait either, in case the file was replaced by such a one after the check.
imageread readimage(const std::string& path, size_t length, std::string& bytes) {
    struct stat st;
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return imageread::unreadable;
    if (static_cast<uintmax_t>(st.st_size) != length) return imageread::wronglength;
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return imageread::unreadable;
    imageread result = imageread::unreadable;
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
        // One byte more than required shows a file that grew since the check.
        bytes.assign(length + 1, '\0');
        size_t got = 0;
        ssize_t n = 1;
        while (got < bytes.size() && n != 0) {
            n = ::read(fd, &bytes[got], bytes.size() - got);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) break;
            got += static_cast<size_t>(n);
        }
        bytes.resize(got);
        if (n >= 0) result = got == length ? imageread::ok : imageread::wronglength;
    }
    ::close(fd);
    return result;
}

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
    std::string bytes;
    switch (readimage(chosen, static_cast<size_t>(std::max(h.pb1_maximum(), 0)), bytes)) {
    case imageread::wronglength:
        disarm();
        h.msgbox("Incorrect file length!");
        return;
    case imageread::unreadable:
        disarm();
        h.msgbox("Cannot read the firmware file: " + chosen);
        return;
    case imageread::ok: break;
    }
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::path path(chosen);
    h.Desc_deleteallrows();
    h.Desc_addrow(fs::absolute(path, ec).string());
    h.Desc_addrow(path.filename().string());
    stream = std::make_unique<std::istringstream>(std::move(bytes), std::ios::binary);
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
