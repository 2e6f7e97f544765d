// The firmware image and PDF manual choosers: file dialogs and document opening through the host.
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include "config.h"
#include "host.h"
#include "qvsr.h"

namespace qvsr {

namespace {
// The user's Documents folder, else the home folder, else the current directory.
std::string documentsfolder() {
    const char* home = std::getenv("HOME");
    if (!home || !*home) return config::appfolder();
    std::error_code ec;
    std::string documents = std::string(home) + "/Documents";
    return std::filesystem::is_directory(documents, ec) ? documents : std::string(home);
}
}  // namespace

std::string openbinfile() {
    return midisr::gethost().openfiledialog("Select a Bin file", documentsfolder(), "binary", "bin");
}

void openpdffile() {
    host& h = midisr::gethost();
    std::string chosen = h.openfiledialog("Select a pdf file", config::appfolder(), "PDFfile", "pdf");
    std::error_code ec;
    if (!chosen.empty() && std::filesystem::exists(chosen, ec)) h.opendocument(chosen);
}

}  // namespace qvsr
