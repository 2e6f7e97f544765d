#pragma once
// Timecode key: a push-key showing a position (25 fps) as HH:MM:SS:FF, with a simulated tape
// transport, sixteen 9-pin status bytes, an MTC quarter-frame generator and 9-pin operations.
#include <QString>
#include <cstdint>
#include <string>
#include <vector>

#include "memoryblock.h"
#include "qvkey.h"

class tckey : public qvkey {
    Q_OBJECT
public:
    explicit tckey(QWidget* parent = nullptr);

    int32_t tcstd = 0;
    double frames = 0;
    int32_t speed = 0;      // hundredths of a frame per step: 100 play, 3000 wind, 0 halted
    int32_t tally = 0;      // transport command code of the current state, 0 before any
    bool record = false;
    bool tallychange = true;
    bool statuschange = true;
    QString statstr = QStringLiteral("\"\"\"\"");
    bool cued = false;
    QString lastloc = QStringLiteral("00:00:00:00");
    int32_t mtcphase = 0;   // next quarter-frame piece, 0 to 7

    static constexpr int statuslength = 16;
    // Status byte i (0 to 15); any other index throws OutOfBoundsException.
    uint8_t status(int i) const;
    void setstatus(int i, uint8_t v);

    // Transport and position
    void setframes(double v);
    void update();                      // caption from frames, always draws
    void setpoz(const QString& tc);
    void adjpoz();                      // one step; raises tcchange when moving
    void init();                        // lit, "00:00:00:00", no drawing
    void cmdin(int32_t code);
    void updstatusarray();
    void Locate();                      // modal keypad; goes to the typed time on OK
    void mmclocate(const MemoryBlock& mb);  // throws OutOfBoundsException when under 11 bytes
    void mtcgen();                      // next quarter frame, raised as mtcout

    // 9-pin operations. Messages are byte arrays as received (checksum not examined); replies
    // are strings of 8-bit bytes without checksum. Reads past a message's end or past status
    // byte 15 throw OutOfBoundsException.
    void setstd(int32_t v);
    void inc();
    void dec();
    void settally(int32_t v);
    void parsepoztally(const std::vector<uint8_t>& msg);
    void parsestatus(const std::vector<uint8_t>& msg);
    std::string buildpoztally(uint8_t b);
    std::string buildstatustally(uint8_t b);
    void rec2status(const std::vector<uint8_t>& a);
    void setrecord(bool b);
    void s9in2x(const std::vector<uint8_t>& msg);

signals:
    void tcchange(const QString& tc);
    void mtcout(const MemoryBlock& mb);

private:
    uint8_t statusarray_[statuslength] = {};
};
