/*
 * Holds the text file type, blank until Initialize fills it.
 */
#include "filetypes.h"

namespace FileTypes {

filetype pText;

void Initialize() { pText = filetype{"text", {}, "TEXT", "R*ch"}; }

}  // namespace FileTypes
