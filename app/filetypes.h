#pragma once
// The application's file-type set: one text type, built at start-up.
#include <string>
#include <vector>

struct filetype {
    std::string Name;
    std::vector<std::string> extensions;
    std::string MacType;
    std::string MacCreator;
};

namespace FileTypes {
extern filetype pText;
void Initialize();
}  // namespace FileTypes
