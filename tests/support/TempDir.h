#pragma once
// A fresh folder under the system's temporary directory, removed with everything in it.

#include <filesystem>
#include <string>

namespace axle::testing {

class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return _path; }
    std::string file(const std::string& name) const { return (_path / name).string(); }
    // Writes `text` to the named file (made or replaced) and returns its full path.
    std::string write(const std::string& name, const std::string& text) const;

private:
    std::filesystem::path _path;
};

// The whole content of a file; "" when it cannot be read.
std::string readFile(const std::string& path);

}  // namespace axle::testing
