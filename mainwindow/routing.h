#pragma once
// Routing description: sentences, RS-422 group caption and selector visibility from the chosen
// rows of RS422 Direction (d), the two Record Cmds selectors (i: RS-422 box, m: USB Midi box) and
// Timecode Source (t). Every input is a row index, -1 when no row is chosen.
#include <string>
#include <vector>

#include "optiontables.h"

namespace tables {

struct routing {
    std::vector<std::string> lines;  // rows of the description list, in order
    std::string rs422caption;        // caption of the RS-422 group box
    bool devidvisible;
    bool ireclenvisible;
    bool stopcmdvisible;
    std::string mode1caption;        // caption of the second Mode radio
};

// Generation 2 reads neither i nor m.
routing describe(generation g, int d, int i, int m, int t);
routing describe0(int d, int i, int m, int t);
routing describe2(int d, int t);

// Caption of the second Mode radio for direction row d.
const std::string& mode1caption(int d);

}  // namespace tables
