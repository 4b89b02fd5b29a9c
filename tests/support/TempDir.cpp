/*
 * Makes a uniquely named folder, writes files into it byte for byte, and deletes the tree on
 * destruction.
 */
#include "TempDir.h"

#include <stdlib.h>

#include <fstream>
#include <iterator>
#include <stdexcept>

namespace axle::testing {

TempDir::TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "vroomly-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed for " + pattern);
    // mkdtemp has put the real name into pattern in place.
    _path = pattern;
}

TempDir::~TempDir() {
    std::error_code ec;
    // Passing ec keeps a failed removal from throwing here.
    std::filesystem::remove_all(_path, ec);
}

std::string TempDir::write(const std::string& name, const std::string& text) const {
    std::string full = file(name);
    std::filesystem::create_directories(std::filesystem::path(full).parent_path());
    // The temporary stream closes at the semicolon, flushing before the return.
    std::ofstream(full, std::ios::binary) << text;
    return full;
}

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace axle::testing
