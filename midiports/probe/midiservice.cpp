// Prints the MIDI service the program would use here, chosen the same way: "alsa" when the ALSA
// sequencer opens, "jack" when a JACK server runs, "none" otherwise. The scripts and the test
// fixture ask it before they start a JACK server of their own.
#include <cstdio>

#include "midiservice.h"

int main() {
    const auto api = midikit::chooseapi();
    std::puts(!api ? "none" : *api == RtMidi::LINUX_ALSA ? "alsa" : "jack");
    return 0;
}
