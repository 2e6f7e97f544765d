#pragma once
// What the MIDI ports window calls of the main window. The main window implements it and
// registers itself with midiio::setmainlink; until then calls are dropped.
#include <string>

class mainlink {
public:
    virtual ~mainlink() = default;
    virtual void setmidiok(bool ok) = 0;
    virtual void setfrqrev(bool on) = 0;
    virtual std::string mpoz_caption() = 0;
    virtual void rqallconfig() = 0;
};
