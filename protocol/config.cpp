// Settings store: 128 key/value pairs, loaded from and written whole to one text file.
#include "config.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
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
    std::ifstream in(appfile(name), std::ios::binary);
    std::string line;
    for (int i = 0; i < entries && in && std::getline(in, line); ++i) {
        // Any line end: LF, CR LF, or more CRs from a file edited on another system.
        while (!line.empty() && line.back() == '\r') line.pop_back();
        parray[i] = line;
    }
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
    const std::string temporary = target + ".tmp";
    int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) return;
    bool written = writeall(fd, text) && ::fsync(fd) == 0;
    written = ::close(fd) == 0 && written;
    if (!written || std::rename(temporary.c_str(), target.c_str()) != 0) std::remove(temporary.c_str());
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
