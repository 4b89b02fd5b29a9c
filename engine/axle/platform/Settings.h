#pragma once
// Stored settings: bool and integer values by key, kept across launches in one
// JSON file. Every set writes the whole file at once (a temporary file of this
// process's own, path + ".tmp-" + pid, in the same folder; fsync; rename), so a
// crash leaves either the old or the new file, never a mix, and two processes
// sharing the file each leave one complete version. A damaged file is moved aside to path + ".damaged", reported in the
// log, and the values start on their defaults. Without a path, values live in memory.
// Only a regular file (or a path with nothing there yet) is read, replaced or moved aside: a
// device, FIFO, socket or folder is left alone, and so is a file without write permission
// (its values are read); either is reported and the values then live in memory. A symbolic
// link is followed: its target is the file written in place.

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <variant>

namespace axle {

class Settings {
public:
    static Settings* getInstance();

    // Drops the values held and loads the file at `path` (a missing file gives defaults).
    // "" keeps values in memory only.
    void setPath(const std::string& path);
    const std::string& getPath() const { return _path; }
    // True when `path` can hold settings: nothing there yet, or (through any symbolic links) a
    // regular file that can be read. Otherwise `reason` says what is there ("a FIFO",
    // "Permission denied", "a loop of symbolic links"). Never opens anything but a regular file.
    static bool isUsablePath(const std::string& path, std::string& reason);
    // False when the file is left alone (not a regular file, or read-only): values live in memory.
    bool isWritable() const { return _writable; }

    // The default when the key is absent or holds the other type (or an integer that does not fit).
    bool getBool(const std::string& key, bool defaultValue = false) const;
    int getInteger(const std::string& key, int defaultValue = 0) const;
    // Stores the value, writes the file and tells the observers.
    void setBool(const std::string& key, bool value);
    void setInteger(const std::string& key, int value);
    // Writes the file now; false (with a log line) when it could not be written.
    bool flush();

    // Called after every set with the key and the value as text ("true", "false", "42").
    using Observer = std::function<void(const std::string& key, const std::string& value)>;
    int addObserver(Observer observer);
    void removeObserver(int id);

private:
    using Stored = std::variant<bool, std::int64_t>;
    Settings() = default;
    void load();
    void set(const std::string& key, Stored value, const std::string& text);

    std::string _path;
    std::string _target;  // the file written: the path with its symbolic links followed
    bool _writable = true;
    std::map<std::string, Stored> _values;
    std::map<int, Observer> _observers;
    int _nextObserver = 1;
};

}  // namespace axle
