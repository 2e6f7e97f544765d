// MTC quarter-frame generator of the timecode key.
#include "midisr.h"
#include "tckey.h"

namespace {
// The number two caption characters spell (0 when they spell none).
int twodigits(const QString& caption, int at) {
    bool ok = false;
    const int v = caption.mid(at, 2).toInt(&ok);
    return ok && v >= 0 ? v : 0;
}
}  // namespace

void tckey::mtcgen() {
    MemoryBlock mb(2);
    const int n = ++mtcphase;
    if (n == 1) {
        frames = frames + 2;
        update();
    }
    if (n >= 8) mtcphase = 0;
    const int piece = n - 1;
    // Pieces 0/1 frames, 2/3 seconds, 4/5 minutes, 6/7 hours; even pieces the low nibble.
    static const int fieldat[4] = {9, 6, 3, 0};
    const int v = twodigits(caption, fieldat[(piece & 7) / 2]);
    int nibble = piece % 2 == 0 ? v % 16 : v / 16;
    if (piece == 7) nibble += 2 * midisr::qfstd;
    mb.setbyte(1, static_cast<uint8_t>((piece * 16 + nibble) & 0xFF));
    mb.setbyte(0, 0xF1);
    emit mtcout(mb);
}
