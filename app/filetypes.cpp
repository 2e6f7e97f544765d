#include "filetypes.h"

namespace FileTypes {

filetype pText;

void _Initialize() { pText = filetype{"text", {}, "TEXT", "R*ch"}; }

}  // namespace FileTypes
