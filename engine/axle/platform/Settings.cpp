#include "axle/platform/Settings.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <nlohmann/json.hpp>

#include "axle/platform/Log.h"

namespace axle {
namespace {

namespace fs = std::filesystem;

constexpr auto kInt64Max = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());

// One temporary name per process: two games sharing the file never write into one temporary file.
const std::string kTempMark = ".tmp-";
std::string tempPathFor(const std::string& path) { return path + kTempMark + std::to_string(::getpid()); }

// Temporary files left by processes that are gone were never renamed: those writes did not happen.
// A live process's temporary file is its write in progress and stays.
void removeAbandonedTemps(const std::string& path) {
    fs::path file(path);
    fs::path folder = file.parent_path().empty() ? fs::path(".") : file.parent_path();
    const std::string prefix = file.filename().string() + kTempMark;
    std::error_code ec;
    fs::remove(path + ".tmp", ec);  // the single name of earlier versions
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::string name = it->path().filename().string();
        if (!name.starts_with(prefix)) continue;
        std::string digits = name.substr(prefix.size());
        if (digits.empty() || digits.find_first_not_of("0123456789") != std::string::npos || digits.size() > 9)
            continue;
        pid_t owner = static_cast<pid_t>(std::stol(digits));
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

bool writeAtomically(const std::string& path, const std::string& data, std::string& error) {
    fs::path folder = fs::path(path).parent_path();
    std::error_code ec;
    if (!folder.empty()) fs::create_directories(folder, ec);
    const std::string temp = tempPathFor(path);
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = std::strerror(errno);
        return false;
    }
    bool ok = writeAll(fd, data) && ::fsync(fd) == 0;
    if (!ok) error = std::strerror(errno);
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

// Fills `values` from the file text; false when it is not a settings file.
bool parseSettings(const std::string& text, std::map<std::string, std::variant<bool, std::int64_t>>& values,
                   std::string& reason) {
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
        const bool tooLarge = value.is_number_unsigned() && value.get<std::uint64_t>() > kInt64Max;
        if (value.is_boolean()) {
            values[key] = value.get<bool>();
        } else if (value.is_number_integer() && !tooLarge) {
            values[key] = value.get<std::int64_t>();
        } else {
            reason = "value of \"" + key + "\" is neither a bool nor an integer";
            return false;
        }
    }
    return true;
}

// A path that names something other than a file (the null device, a folder) is no settings
// file: it is never moved aside or replaced, and the values live in memory.
bool isNotAFile(const std::string& path) {
    std::error_code ec;
    return fs::exists(path, ec) && !fs::is_regular_file(path, ec);
}

}  // namespace

Settings* Settings::getInstance() {
    static Settings instance;
    return &instance;
}

void Settings::setPath(const std::string& path) {
    _path = path;
    _values.clear();
    load();
}

void Settings::load() {
    if (_path.empty()) return;
    if (isNotAFile(_path)) {
        log::info("Settings path %s is not a file; values are kept in memory only", _path.c_str());
        return;
    }
    std::error_code ec;
    removeAbandonedTemps(_path);
    if (!fs::exists(_path, ec)) return;

    std::string reason;
    std::ifstream in(_path, std::ios::binary);
    if (!in) {
        reason = std::strerror(errno);
    } else {
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (in.bad())
            reason = "read error";
        else if (parseSettings(text, _values, reason))
            return;
    }
    _values.clear();
    const std::string aside = _path + ".damaged";
    fs::rename(_path, aside, ec);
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
    return b ? *b : defaultValue;
}

int Settings::getInteger(const std::string& key, int defaultValue) const {
    auto it = _values.find(key);
    if (it == _values.end()) return defaultValue;
    const std::int64_t* n = std::get_if<std::int64_t>(&it->second);
    if (!n || *n < std::numeric_limits<int>::min() || *n > std::numeric_limits<int>::max()) return defaultValue;
    return static_cast<int>(*n);
}

void Settings::setBool(const std::string& key, bool value) { set(key, value, value ? "true" : "false"); }

void Settings::setInteger(const std::string& key, int value) {
    set(key, static_cast<std::int64_t>(value), std::to_string(value));
}

void Settings::set(const std::string& key, Stored value, const std::string& text) {
    _values[key] = value;
    flush();
    // Copy so an observer may remove itself while being called.
    auto observers = _observers;
    for (auto& [id, observer] : observers) observer(key, text);
}

bool Settings::flush() {
    if (_path.empty() || isNotAFile(_path)) return true;
    nlohmann::json doc = nlohmann::json::object();
    for (const auto& entry : _values) {
        const std::string& key = entry.first;
        std::visit([&doc, &key](auto v) { doc[key] = v; }, entry.second);
    }
    std::string error;
    if (writeAtomically(_path, doc.dump(2) + "\n", error)) return true;
    log::error("Settings file %s could not be written (%s); values are kept in memory only", _path.c_str(),
               error.c_str());
    return false;
}

int Settings::addObserver(Observer observer) {
    int id = _nextObserver++;
    _observers.emplace(id, std::move(observer));
    return id;
}

void Settings::removeObserver(int id) { _observers.erase(id); }

}  // namespace axle
