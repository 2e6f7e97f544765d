/*
 * Chooses the selector rows behind a Mode radio; mode2config sets them in the order returned.
 */
#include "modes.h"

namespace tables {

std::vector<rowset> moderows(generation g, int radio, int d) {
    using S = selector;
    const bool input = d == 1;
    if (g == generation::gen0) {
        switch (radio) {
            case 0: return {{S::tcsource, 0}};
            case 1: return {{S::tcsource, input ? 2 : 1}};
            case 2: return {{S::tcsource, 3}};
            default: return {};
        }
    }
    // The generations number their sources differently: Virtual Mcn is row 0 in gen0 but row 3
    // here, and LTC Reader is 3 there and 2 here.
    switch (radio) {
        case 0: return {{S::onpoz, 1}, {S::miditc, 0}, {S::tcsource, 3}};
        case 1:
            if (input) return {{S::tcsource, 0}, {S::onpoz, 0}, {S::miditc, 1}};
            return {{S::onpoz, 1}, {S::miditc, 0}, {S::tcsource, 1}};
        case 2: return {{S::onpoz, 1}, {S::miditc, 0}, {S::tcsource, 2}};
        default: return {};
    }
}

}  // namespace tables
