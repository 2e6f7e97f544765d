// Settings store: 128 key/value pairs, loaded from and written whole to one text file.
#include "config.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

#include "qvsr.h"

namespace config {

std::string parray[256];
std::string filename;
bool cfound = false;

namespace {
constexpr int pairs = 128;
constexpr int entries = 2 * pairs;
std::string folder;  // empty: the current directory

bool sameignoringcase(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

bool writeall(int fd, const std::string& s) {
    const char* p = s.data();
    size_t left = s.size();
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        p += n;
        left -= static_cast<size_t>(n);
    }
    return true;
}

// The settings file when it is a regular file (not a link, a FIFO or a device), opened for
// reading; -1 when there is none or it cannot be opened. Anything else in its place is named
// on standard error once and not read.
int openregular(const std::string& path) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0) return -1;
    if (S_ISREG(st.st_mode)) {
        // Checked again on what was opened, in case the name was replaced meanwhile.
        const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) return -1;
        if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) return fd;
        ::close(fd);
    }
    std::fprintf(stderr, "Settings not read: %s is a link or not a regular file\n", path.c_str());
    return -1;
}

// A new, empty file beside target, under a name that nothing had: an existing file or link of
// that name is never opened. Its permissions are those of any new file (0666 less the umask).
int createnew(const std::string& target, std::string& path) {
    static unsigned serial = 0;
    for (int tries = 0; tries < 100; ++tries) {
        path = target + ".tmp" + std::to_string(::getpid()) + "-" + std::to_string(serial++);
        const int fd =
            ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
}

// At quit there is no window left to show it in: one line on standard error.
void storefailed(const std::string& target) {
    std::fprintf(stderr, "Settings not stored in %s: %s\n", target.c_str(), std::strerror(errno));
}
}  // namespace

void setappfolder(const std::string& f) { folder = f; }

std::string appfolder() {
    if (!folder.empty()) return folder;
    std::error_code ec;
    std::string here = std::filesystem::current_path(ec).string();
    return ec ? std::string(".") : here;
}

std::string appfile(const std::string& name) { return folder.empty() ? name : folder + "/" + name; }

void reset() {
    for (auto& e : parray) e.clear();
    filename.clear();
    cfound = false;
    folder.clear();
}

void initconfig(const std::string& name) {
    for (auto& e : parray) e.clear();
    filename = name;
    const std::string path = appfile(name);
    const int fd = openregular(path);
    if (fd < 0) return;
    int i = 0;
    std::string line;
    auto take = [&] {
        // Any line end: LF, CR LF, or more CRs from a file edited on another system.
        while (!line.empty() && line.back() == '\r') line.pop_back();
        parray[i++] = line;
        line.clear();
    };
    char chunk[4096];
    ssize_t n = 0;
    while (i < entries && ((n = ::read(fd, chunk, sizeof chunk)) > 0 || (n < 0 && errno == EINTR)))
        for (ssize_t k = 0; k < n && i < entries; ++k) {
            if (chunk[k] == '\n')
                take();
            else
                line += chunk[k];
        }
    if (i < entries && !line.empty()) take();  // a last line without its end
    ::close(fd);
}

int findconfig(const std::string& key) {
    cfound = false;
    for (int i = 0; i < pairs; ++i) {
        if (parray[2 * i].empty()) return i;
        if (sameignoringcase(parray[2 * i], key)) {
            cfound = true;
            return i;
        }
    }
    return 0;
}

std::string getstring(const std::string& key) {
    int i = findconfig(key);
    return cfound ? parray[2 * i + 1] : std::string();
}

int getint(const std::string& key) { return qvsr::val(getstring(key)); }

void putconfig(const std::string& key, const std::string& value) {
    int i = findconfig(key);
    parray[2 * i] = key;
    parray[2 * i + 1] = value;
    saveconfig();
}

void putconfig(const std::string& key, int value) { putconfig(key, std::to_string(value)); }

void saveconfig() {
    if (filename.empty()) return;  // never loaded: there is no file to write
    std::string text;
    for (const auto& e : parray) text += e + "\n";

    // A whole new file first, synced, then renamed over the old one: a failure or crash at any
    // point leaves either the old file or the new one, never a part of either.
    const std::string target = appfile(filename);
    std::string temporary;
    const int fd = createnew(target, temporary);
    if (fd < 0) {
        storefailed(target);
        return;
    }
    bool written = writeall(fd, text) && ::fsync(fd) == 0;
    written = ::close(fd) == 0 && written;
    if (!written || std::rename(temporary.c_str(), target.c_str()) != 0) {
        storefailed(target);
        std::remove(temporary.c_str());
    }
}

void getwindowpoz(poswindow& w) {
    int v = getint(w.title() + "_left");
    if (cfound) w.setleft(v);
    v = getint(w.title() + "_top");
    if (cfound) w.settop(v);
}

void putwindowpoz(const poswindow& w) {
    putconfig(w.title() + "_left", w.left());
    putconfig(w.title() + "_top", w.top());
}

}  // namespace config
