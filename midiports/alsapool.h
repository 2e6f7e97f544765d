#pragma once
// How much room a client of the ALSA sequencer has left in its input, asked of the kernel
// directly: alsa-lib only asks about its own client. Kept apart from the alsa-lib headers,
// whose types clash with the kernel's.
namespace midikit {

// Free cells in the input of client on the sequencer opened as fd; -1 when that client has no
// such input (a kernel client, whose events go straight to its driver) or cannot be asked.
int alsainputfree(int fd, int client);

}  // namespace midikit
