#pragma once
// Rows that each Mode radio sets in the configuration selectors.
#include <vector>

#include "optiontables.h"

namespace tables {

struct rowset {
    selector id;
    int row;
};

// Rows to set, in order (each set sends its own write), for Mode radio `radio` (0..2) with the
// RS422 Direction row d (1: "Input-Device"; any other value, -1 included, is the output side).
// A radio index outside 0..2 sets nothing.
std::vector<rowset> moderows(generation g, int radio, int d);

}  // namespace tables
