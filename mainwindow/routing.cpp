/*
 * Turns the chosen selector rows into a routing value: a list of sentences, two captions and three
 * visibility flags. Both generations run the same three steps in a fixed order, which is also the
 * order of the rows shown: direction() starts the result, the generation adds its track arming
 * sentences, and timecode() appends the rest. The generations differ only in the arming step and
 * in how a Timecode Source row maps to a source. Nothing is kept between calls.
 */
#include "routing.h"

namespace tables {

namespace {

// What a Timecode Source row stands for; the two generations order the rows differently.
enum class source { none, vm, rs422, daw, ltc };

// A row outside 0 to 3, such as -1 for no choice, gives none, and timecode() then adds no lines.
source source0(int t) {
    switch (t) {
        case 0: return source::vm;
        case 1: return source::rs422;
        case 2: return source::daw;
        case 3: return source::ltc;
        default: return source::none;
    }
}

// Rows 2 and 4 both mean ltc. Row 0 is daw here but vm in source0(), so a row number must go
// through its own generation's function.
source source2(int t) {
    switch (t) {
        case 0: return source::daw;
        case 1: return source::rs422;
        case 2:
        case 4: return source::ltc;
        case 3: return source::vm;
        default: return source::none;
    }
}

// Direction line, group caption, visibility and Mode caption; the same in both generations.
routing direction(bool input) {
    // The three flags have no default value in the struct, so each has to be assigned before r is
    // returned.
    routing r;
    r.lines.push_back(input ? "RS422 Input" : "RS422 Output");
    r.rs422caption = input ? "RS-422 Input" : "RS-422 Output";
    r.devidvisible = input;
    r.ireclenvisible = !input;
    r.stopcmdvisible = !input;
    r.mode1caption = mode1caption(input ? 1 : 0);
    return r;
}

// Control and timecode lines, then the RS-422 position line on the output side.
void timecode(routing& r, source s, bool input) {
    auto add = [&r](const char* line) { r.lines.push_back(line); };
    switch (s) {
        case source::vm:
            add("VM Controlled by DAW");
            add("DAW follows VM");
            if (input) add("VM Controlled by RS422");
            add("LTC O/P follows VM");
            break;
        case source::rs422:
            add("DAW follows RS422");
            add("LTC O/P follows RS422");
            break;
        case source::daw:
            add("DAW controlled by RS422");
            add("LTC O/P follows DAW");
            break;
        case source::ltc:
            add("DAW follows LTC I/P");
            add("LTC O/P follows LTC I/P");
            break;
        case source::none: break;
    }
    // The position sentences belong to the output side only. With vm as source, input gives four
    // lines ending in the LTC one, while output drops the RS422 control line and adds the position
    // line.
    if (input) return;
    switch (s) {
        case source::vm: add("RS422 Position from VM"); break;
        case source::daw: add("RS422 Position from DAW"); break;
        case source::ltc: add("RS422 Position from LTC"); break;
        case source::rs422:
        case source::none: break;
    }
}

}  // namespace

// Any row but 1, so also -1, gets the output caption. The strings are static, which keeps the
// returned reference valid.
const std::string& mode1caption(int d) {
    static const std::string in = "RS422->Midi(USB)";
    static const std::string out = "Midi(USB) -> RS422";
    return d == 1 ? in : out;
}

routing describe0(int d, int i, int m, int t) {
    const bool input = d == 1;
    routing r = direction(input);
    if (input) {
        if (i == 0) r.lines.push_back("VM Track Arming from RS422");
        if (i == 2) r.lines.push_back("DAW Track Arming from RS422");
    }
    if (m == 0) r.lines.push_back("VM Track Arming from DAW");
    // Unlike rows 0 and 2, this one counts only for output. With d=0, m=1, t=0 the list is RS422
    // Output, this line, three vm lines and RS422 Position from VM.
    if (m == 1 && !input) r.lines.push_back("RS422 Track Arming from DAW");
    if (m == 2) r.lines.push_back("DAW Track arming from DAW");
    timecode(r, source0(t), input);
    return r;
}

routing describe2(int d, int t) {
    const bool input = d == 1;
    routing r = direction(input);
    r.lines.push_back(input ? "DAW Track Arming from RS422" : "RS422 Track Arming from DAW");
    timecode(r, source2(t), input);
    return r;
}

routing describe(generation g, int d, int i, int m, int t) {
    return g == generation::gen2 ? describe2(d, t) : describe0(d, i, m, t);
}

}  // namespace tables
