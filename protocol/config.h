#pragma once
// Settings store: 128 key/value pairs in "porlenk.ini" in the application's folder.
#include <string>

namespace config {

// A window whose position is stored under its title.
class poswindow {
public:
    virtual ~poswindow() = default;
    virtual std::string title() const = 0;
    virtual int left() const = 0;
    virtual int top() const = 0;
    virtual void setleft(int v) = 0;
    virtual void settop(int v) = 0;
};

extern std::string parray[256];
extern std::string filename;
extern bool cfound;

// The folder bare file names resolve in (the executable's folder; tests use a temporary one).
// Before setappfolder it is the current directory.
void setappfolder(const std::string& folder);
std::string appfolder();
std::string appfile(const std::string& name);

// Empty table, no file name, cfound false, application folder back to the current directory.
void reset();
// Loads the file when it is a regular file; a link, folder, FIFO or device in its place counts as
// no file (and says so on standard error).
void initconfig(const std::string& name);
int findconfig(const std::string& key);
std::string getstring(const std::string& key);
int getint(const std::string& key);
void putconfig(const std::string& key, const std::string& value);
void putconfig(const std::string& key, int value);
// Writes a new temporary file beside the file and renames it over the file: the old file stays
// whole when a write fails, and a failure says so on standard error.
void saveconfig();
void getwindowpoz(poswindow& w);
void putwindowpoz(const poswindow& w);

}  // namespace config
