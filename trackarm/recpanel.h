#pragma once
// Record-key panel: shows and edits one track-arm bitmap through 24 track keys, seven
// auxiliary keys and the Arm All / Edit Off / Edit On row, and holds the Edit On state.
// It sends nothing itself: every change is raised to the owner as one of four signals
// (direct connections), and the owner builds messages with the message operations.
#include <QWidget>
#include <cstdint>
#include <string>
#include <vector>

#include "memoryblock.h"

class qvkey;

class recpanel : public QWidget {
    Q_OBJECT
public:
    static constexpr int tracks = 24;
    static constexpr int auxkeys = 7;
    static constexpr int bitmaplength = 10;

    // Created at the class's own layout (32, 32, 352 x 133); the owner then sets geometry,
    // showarec and showonoff and calls Event_Open.
    explicit recpanel(QWidget* parent = nullptr);

    int32_t bank1 = 0;  // track key i stands for bitmap bit 8 + bank1 + i
    // The arm bitmap: bit n in element n div 8 (auxiliary keys in element 0, tracks from bit 8).
    std::vector<uint8_t> reccmd = std::vector<uint8_t>(bitmaplength, 0);
    bool showarec = true;   // show the auxiliary row
    bool showonoff = true;  // show the Arm All / Edit Off / Edit On row
    bool editonf = false;   // Edit On state; selects the response field

    // Keys
    qvkey* qvk(int i) const;    // 0 to 23
    qvkey* areck(int i) const;  // 0 to 6: "A1" "A2" "A3" "A4" "V" "A" "I"
    qvkey* ArmAll() const { return ArmAll_; }
    qvkey* Editoff() const { return Editoff_; }
    qvkey* editon() const { return editon_; }

    // Press handlers (the click position is not used)
    bool qvk_MouseDown(int index, int x, int y);
    bool areck_MouseDown(int index, int x, int y);
    bool ArmAll_MouseDown(int x, int y);
    bool Editoff_MouseDown(int x, int y);
    bool editon_MouseDown(int x, int y);

    void Event_Open();
    void alignsize();   // lays the keys out for the current size; clears bitmap elements 0 to 8
    void updrectally(); // track and auxiliary lights from the bitmap
    void Editonoff(bool b);  // sets the Edit state and raises newediton / neweditoff
    void Edittally(bool b);  // sets the Edit state without an event
    void setwidth(int32_t w);
    void setheight(int32_t h);
    void setwh(int32_t w, int32_t h);

    // Messages (recpanel_messages.cpp)
    MemoryBlock buildmidicmd() const;    // MMC WRITE Track Record Ready, 14 bytes
    MemoryBlock buildmiditally() const;  // MMC response 4E (Edit On) or 4F, 12 bytes
    void parserecmb(const MemoryBlock& mb);  // bitmap elements 0 to 3 from bytes 0 to 3
    void setreccmd(const std::vector<uint8_t>& bytes, int32_t n);
    std::string buildcmd() const;                       // 9-pin track-select command
    void parsereccmd(const std::vector<uint8_t>& bytes);  // 9-pin track-select command in
    void parserectally(const std::vector<uint8_t>& bytes);  // 9-pin track-select tally in
    std::string buildrectally(uint8_t t) const;          // 9-pin track-select tally

signals:
    void newkey(recpanel* panel);
    void neweditoff(recpanel* panel);
    void newediton(recpanel* panel);
    void newtally(recpanel* panel);

private:
    MemoryBlock buildmidi(bool response) const;

    std::vector<qvkey*> qvk_;
    std::vector<qvkey*> areck_;
    qvkey* ArmAll_ = nullptr;
    qvkey* Editoff_ = nullptr;
    qvkey* editon_ = nullptr;
};
