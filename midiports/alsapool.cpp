/*
 * Queries the kernel for one client's event pool; a failed ioctl or an input pool of size zero
 * both give -1.
 */
#include "alsapool.h"

#include <sound/asequencer.h>
#include <sys/ioctl.h>

#include <cstring>

namespace midikit {

int alsainputfree(int fd, int client) {
    snd_seq_client_pool pool;
    std::memset(&pool, 0, sizeof pool);
    pool.client = client;
    if (ioctl(fd, SNDRV_SEQ_IOCTL_GET_CLIENT_POOL, &pool) != 0 || pool.input_pool <= 0) return -1;
    return pool.input_free;
}

}  // namespace midikit
