/*
 * Reads and writes whole files in binary mode, so that line ends and other bytes pass unchanged in
 * both directions.
 */
#include "FileContent.h"

#include <filesystem>
#include <fstream>
#include <sstream>

String FileContent(const String& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void PutFile(const String& path, const String& text) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << text;
}
