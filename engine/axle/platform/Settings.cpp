/*
 * Keeps bool and integer settings in memory and mirrors them in a JSON file. Choosing a path drops
 * the old values and loads the new file: links are followed, the file's kind and access are
 * checked, and its values are taken, or a damaged file is moved aside. Each change is stored,
 * written out as a whole new file that is renamed over the old one, and then announced to the
 * observers. A file that cannot be used turns writing off until the next setPath, while reads and
 * changes go on in memory; an empty path means memory only.
 */
#include "axle/platform/Settings.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <limits>
#include <nlohmann/json.hpp>

#include "axle/platform/Log.h"

namespace axle {
namespace {

namespace fs = std::filesystem;

constexpr auto kInt64Max = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());

// One temporary name per process: two games sharing the file never write into one temporary file.
const std::string kTempMark = ".tmp-";
// "settings.json" in process 4321 gives "settings.json.tmp-4321". It sits in the same folder as
// the file because rename cannot cross file systems.
std::string tempPathFor(const std::string& path) { return path + kTempMark + std::to_string(::getpid()); }

// Temporary files left by processes that are gone were never renamed: those writes did not happen.
// A live process's temporary file is its write in progress and stays.
void removeAbandonedTemps(const std::string& path) {
    fs::path file(path);
    // A bare file name has an empty parent path, which directory_iterator cannot open, so "."
    // stands in for it.
    fs::path folder = file.parent_path().empty() ? fs::path(".") : file.parent_path();
    const std::string prefix = file.filename().string() + kTempMark;
    std::error_code ec;
    fs::remove(path + ".tmp", ec);  // the single name of earlier versions
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::string name = it->path().filename().string();
        if (!name.starts_with(prefix)) continue;
        std::string digits = name.substr(prefix.size());
        // Only names that tempPathFor could have made are considered. The limit of nine digits
        // keeps std::stol from throwing and the number within a 32-bit pid.
        if (digits.empty() || digits.find_first_not_of("0123456789") != std::string::npos || digits.size() > 9)
            continue;
        pid_t owner = static_cast<pid_t>(std::stol(digits));
        // Signal 0 sends nothing and only tests for the process; an error other than ESRCH, such
        // as EPERM, means that it exists. Our own pid counts as gone: a write here finishes before
        // it returns, so a file with our number found while loading was left by an earlier process
        // that had the same pid.
        bool ownerAlive = owner != ::getpid() && (::kill(owner, 0) == 0 || errno != ESRCH);
        if (ownerAlive) continue;
        std::error_code removeError;
        fs::remove(it->path(), removeError);
    }
}

bool writeAll(int fd, const std::string& data) {
    const char* p = data.data();
    std::size_t left = data.size();
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        // A signal may interrupt the call before anything is written, so it is simply tried again.
        // A short write is no error either: p and left move on by n and the loop writes the rest.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    return true;
}

// The rename is only durable once the folder entry itself reaches the disk.
void syncFolder(const fs::path& folder) {
    int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// Writes a complete temporary file, flushes it to disk and only then renames it over the path.
// Readers therefore see the old contents or the new ones, never a mixture, and a failure before
// the rename leaves the old file untouched. On failure, error holds the reason and the temporary
// file is removed.
bool writeAtomically(const std::string& path, const std::string& data, std::string& error) {
    fs::path folder = fs::path(path).parent_path();
    std::error_code ec;
    // The result is not checked here because a folder that could not be made shows up as a failure
    // of the open below.
    if (!folder.empty()) fs::create_directories(folder, ec);
    const std::string temp = tempPathFor(path);
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = std::strerror(errno);
        return false;
    }
    bool ok = writeAll(fd, data) && ::fsync(fd) == 0;
    // errno is read at once, since the close and unlink that follow may overwrite it.
    if (!ok) error = std::strerror(errno);
    // close can report a late write error, which must stop the rename. An earlier error is kept,
    // as it is the real cause.
    if (::close(fd) != 0 && ok) {
        ok = false;
        error = std::strerror(errno);
    }
    if (ok && ::rename(temp.c_str(), path.c_str()) != 0) {
        ok = false;
        error = std::strerror(errno);
    }
    if (!ok) {
        ::unlink(temp.c_str());
        return false;
    }
    syncFolder(folder);
    return true;
}

// What a file of this mode is, for a message; "" for a regular file.
std::string kindOf(mode_t mode) {
    if (S_ISREG(mode)) return "";
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISCHR(mode)) return "a character device";
    if (S_ISBLK(mode)) return "a block device";
    if (S_ISFIFO(mode)) return "a FIFO";
    if (S_ISSOCK(mode)) return "a socket";
    return "not a regular file";
}

// The path with its symbolic links followed, each one's target taken from its own folder
// (a dangling link gives the file it would make); false with `reason` on a loop or an error.
bool followLinks(const std::string& path, std::string& target, std::string& reason) {
    fs::path at(path);
    // The limit on hops is what ends a loop of links.
    for (int hops = 0; hops < 40; ++hops) {
        struct stat st {};
        // lstat looks at the link itself, where stat would follow it. ENOENT is a success here:
        // the path, or the target of a dangling link, is where a new file would go.
        if (::lstat(at.c_str(), &st) != 0) {
            if (errno == ENOENT) {
                target = at.string();
                return true;
            }
            reason = std::strerror(errno);
            return false;
        }
        if (!S_ISLNK(st.st_mode)) {
            target = at.string();
            return true;
        }
        std::error_code ec;
        fs::path next = fs::read_symlink(at, ec);
        if (ec) {
            reason = ec.message();
            return false;
        }
        // A relative target counts from the link's folder, not the working directory: /a/s.json
        // linking to ../b/s.json gives /a/../b/s.json.
        at = next.is_absolute() ? next : at.parent_path() / next;
    }
    reason = "a loop of symbolic links";
    return false;
}

// Reads a regular file without ever blocking on anything else; false with `reason`.
bool readRegular(const std::string& path, std::string& text, std::string& reason) {
    // O_NONBLOCK makes the open return at once on a FIFO that has no writer, and O_NOCTTY keeps a
    // terminal from becoming the controlling one. The kind is then checked on the open descriptor,
    // so the file checked is the file read.
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        reason = std::strerror(errno);
        return false;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        reason = S_ISREG(st.st_mode) ? std::strerror(errno) : kindOf(st.st_mode);
        ::close(fd);
        return false;
    }
    text.clear();
    char buffer[8192];
    for (;;) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            reason = std::strerror(errno);
            ::close(fd);
            return false;
        }
        if (n == 0) break;
        text.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return true;
}

// Fills `values` from the file text; false when it is not a settings file.
bool parseSettings(const std::string& text, std::map<std::string, std::variant<bool, std::int64_t>>& values,
                   std::string& reason) {
    // The last argument turns exceptions off; a syntax error gives a discarded value instead.
    nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded()) {
        reason = "not valid JSON";
        return false;
    }
    if (!doc.is_object()) {
        reason = "not a JSON object";
        return false;
    }
    for (const auto& [key, value] : doc.items()) {
        // The library also counts unsigned numbers as integers, so 9223372036854775808, one above
        // the int64 maximum, would pass the test below and change its value in the conversion. It
        // is refused instead.
        const bool tooLarge = value.is_number_unsigned() && value.get<std::uint64_t>() > kInt64Max;
        if (value.is_boolean()) {
            values[key] = value.get<bool>();
        } else if (value.is_number_integer() && !tooLarge) {
            values[key] = value.get<std::int64_t>();
        } else {
            // Entries read before this one are already in values, so the caller has to clear the
            // map on failure.
            reason = "value of \"" + key + "\" is neither a bool nor an integer";
            return false;
        }
    }
    return true;
}

}  // namespace

Settings* Settings::getInstance() {
    static Settings instance;
    return &instance;
}

// Tests a path without changing anything on disk. A missing file is usable, since the first write
// creates it; an existing one must be a regular file that can be read to its end. Its contents are
// not parsed, so a damaged settings file passes.
bool Settings::isUsablePath(const std::string& path, std::string& reason) {
    std::string target;
    if (!followLinks(path, target, reason)) return false;
    struct stat st {};
    if (::stat(target.c_str(), &st) != 0) {
        if (errno == ENOENT) return true;
        reason = std::strerror(errno);
        return false;
    }
    reason = kindOf(st.st_mode);
    if (!reason.empty()) return false;
    std::string text;
    return readRegular(target, text, reason);
}

// Everything held for the previous path is forgotten first, so no value leaks from one file into
// another. Observers are not told about the values that load brings in.
void Settings::setPath(const std::string& path) {
    _path = path;
    _target = path;
    _writable = true;
    _values.clear();
    load();
}

// Each exit that gives up on the file clears _writable, which keeps flush from ever replacing it.
// A missing file leaves _writable set, so the first change creates it. Messages name _path, as the
// user gave it, while the work is done on _target, the end of its links.
void Settings::load() {
    if (_path.empty()) return;
    std::string reason;
    if (!followLinks(_path, _target, reason)) {
        _writable = false;
        log::error("Settings file %s cannot be used (%s); it is left alone and values are kept in memory only",
                   _path.c_str(), reason.c_str());
        return;
    }
    struct stat st {};
    if (::stat(_target.c_str(), &st) != 0) {
        if (errno == ENOENT) {
            removeAbandonedTemps(_target);
            return;
        }
        _writable = false;
        log::error("Settings file %s cannot be used (%s); it is left alone and values are kept in memory only",
                   _path.c_str(), std::strerror(errno));
        return;
    }
    if (!S_ISREG(st.st_mode)) {
        _writable = false;
        log::error("Settings file %s is %s, not a file; it is left alone and values are kept in memory only",
                   _path.c_str(), kindOf(st.st_mode).c_str());
        return;
    }
    removeAbandonedTemps(_target);
    // A file its owner made read-only stays as it is, even for a user who could write it anyway.
    const bool readOnly = (st.st_mode & 0222) == 0 || ::access(_target.c_str(), W_OK) != 0;
    std::string text;
    if (!readRegular(_target, text, reason)) {
        _writable = false;
        log::error("Settings file %s cannot be read (%s); it is left alone and values are kept in memory only",
                   _path.c_str(), reason.c_str());
        return;
    }
    bool parsed = parseSettings(text, _values, reason);
    if (readOnly) {
        _writable = false;
        // parseSettings may have stopped halfway; defaults are better than part of a damaged file.
        if (!parsed) _values.clear();
        log::error("Settings file %s is read-only%s%s%s; it is left alone and changes are kept in memory only",
                   _path.c_str(), parsed ? "" : " and damaged (", parsed ? "" : reason.c_str(), parsed ? "" : ")");
        return;
    }
    if (parsed) return;
    // The file is writable but damaged: the partial values go, and the rename keeps the contents
    // for inspection, replacing an earlier .damaged file. _writable stays set, so the next change
    // writes a new settings file.
    _values.clear();
    std::error_code ec;
    const std::string aside = _target + ".damaged";
    fs::rename(_target, aside, ec);
    if (ec)
        log::error("Settings file %s is damaged (%s) and could not be moved aside (%s); starting on defaults",
                   _path.c_str(), reason.c_str(), ec.message().c_str());
    else
        log::error("Settings file %s is damaged (%s); kept it as %s and started on defaults", _path.c_str(),
                   reason.c_str(), aside.c_str());
}

bool Settings::getBool(const std::string& key, bool defaultValue) const {
    auto it = _values.find(key);
    if (it == _values.end()) return defaultValue;
    const bool* b = std::get_if<bool>(&it->second);
    // A key stored as an integer is not converted: 1 does not read as true but gives the default.
    return b ? *b : defaultValue;
}

int Settings::getInteger(const std::string& key, int defaultValue) const {
    auto it = _values.find(key);
    if (it == _values.end()) return defaultValue;
    const std::int64_t* n = std::get_if<std::int64_t>(&it->second);
    // The file may hold 64-bit numbers. 3000000000 does not fit an int, so the caller gets the
    // default, while the stored value stays as it is and is written back unchanged.
    if (!n || *n < std::numeric_limits<int>::min() || *n > std::numeric_limits<int>::max()) return defaultValue;
    return static_cast<int>(*n);
}

void Settings::setBool(const std::string& key, bool value) { set(key, value, value ? "true" : "false"); }

void Settings::setInteger(const std::string& key, int value) {
    set(key, static_cast<std::int64_t>(value), std::to_string(value));
}

// The value counts from the moment it is in the map: a failed write does not undo it, and
// observers are told either way, even when the value is the same as before. They run after the
// store, so a getter called from one sees the new value.
void Settings::set(const std::string& key, Stored value, const std::string& text) {
    _values[key] = value;
    flush();
    // Copy so an observer may remove itself while being called.
    auto observers = _observers;
    for (auto& [id, observer] : observers) observer(key, text);
}

bool Settings::flush() {
    // Without a path there is nothing to write, which counts as success.
    if (_path.empty()) return true;
    // Said once, when the file was found unusable.
    if (!_writable) return false;
    nlohmann::json doc = nlohmann::json::object();
    // Writes the whole map, including keys that came from the file and were never asked for, so
    // they survive a rewrite.
    for (const auto& entry : _values) {
        const std::string& key = entry.first;
        // The visitor passes on the held type, so a bool is written as true or false and not as 1
        // or 0, and parseSettings reads back the same type.
        std::visit([&doc, &key](auto v) { doc[key] = v; }, entry.second);
    }
    std::string error;
    // Goes to _target because a rename onto _path would replace a symbolic link with a plain file.
    // A failure leaves _writable set, so the next change tries again.
    if (writeAtomically(_target, doc.dump(2) + "\n", error)) return true;
    log::error("Settings file %s could not be written (%s); values are kept in memory only", _path.c_str(),
               error.c_str());
    return false;
}

// Ids count up and are not handed out again after a removal, so an old id cannot remove a newer
// observer.
int Settings::addObserver(Observer observer) {
    int id = _nextObserver++;
    _observers.emplace(id, std::move(observer));
    return id;
}

void Settings::removeObserver(int id) { _observers.erase(id); }

}  // namespace axle
