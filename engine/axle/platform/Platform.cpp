/*
 * Works out the player's language, and records the addresses the game opens, launching xdg-open
 * for them when that is enabled. A language override wins over the environment, whose locale name
 * is reduced to its leading letters and looked up in a table. Opening an address first records it,
 * then tells the observers, and only then may start a child process, whose pid is kept until it is
 * reaped. All of it shares one function-local state.
 */
#include "axle/platform/Platform.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <map>
#include <optional>
#include <utility>

#include "axle/platform/Log.h"

extern char** environ;

namespace axle {
namespace {

struct PlatformState {
    std::optional<LanguageType> language;
    std::vector<std::string> openedURLs;
    std::map<int, Platform::URLObserver> observers;
    int nextObserver = 1;
    bool desktopOpener = false;
    bool linksOut = true;
    // Children started and not yet reaped. Each pid must reach waitpid, or the ended process stays
    // behind as a zombie.
    std::vector<pid_t> openers;
};

PlatformState& state() {
    static PlatformState s;
    return s;
}

std::string environmentLocale() {
    // An empty variable counts as unset and the search goes on: LANGUAGE="" with LANG=de_DE.UTF-8
    // gives "de_DE.UTF-8", and LANGUAGE="ru:en" gives "ru".
    for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        if (value && *value) {
            std::string locale = value;
            // LANGUAGE is a list of preferences: the first counts.
            return locale.substr(0, locale.find(':'));
        }
    }
    return {};
}

// RFC 3986: scheme = ALPHA *( ALPHA / DIGIT / "+" / "-" / "." ), then ":" and something.
bool isAbsoluteAddress(const std::string& url) {
    std::size_t colon = url.find(':');
    // Turns down text without a colon, an empty scheme (":x") and a scheme with nothing after it
    // ("mailto:").
    if (colon == std::string::npos || colon == 0 || colon + 1 == url.size()) return false;
    if (!std::isalpha(static_cast<unsigned char>(url[0]))) return false;
    for (std::size_t i = 1; i < colon; ++i) {
        unsigned char c = static_cast<unsigned char>(url[i]);
        if (!std::isalnum(c) && c != '+' && c != '-' && c != '.') return false;
    }
    return true;
}

void reapFinishedOpeners(PlatformState& s, bool block) {
    std::vector<pid_t> running;
    for (pid_t pid : s.openers) {
        pid_t done;
        do {
            done = ::waitpid(pid, nullptr, block ? 0 : WNOHANG);
        } while (done < 0 && errno == EINTR);
        // Zero means the child is still running, which happens only with WNOHANG. A reaped pid, or
        // one that waitpid reports as an error, drops out of the list, so a blocking pass leaves
        // it empty.
        if (done == 0) running.push_back(pid);
    }
    s.openers = std::move(running);
}

bool startDesktopOpener(PlatformState& s, const std::string& url) {
    if (!isAbsoluteAddress(url)) {
        log::error("Not opening \"%s\": not an absolute address", url.c_str());
        return false;
    }
    // Collects openers that have ended since the last call, so they do not pile up in a long
    // session.
    reapFinishedOpeners(s, false);
    std::string program = "xdg-open";
    std::string argument = url;
    char* argv[] = {program.data(), argument.data(), nullptr};
    pid_t pid = 0;
    // argv takes writable char pointers, hence the local string copies above. posix_spawnp returns
    // its error number instead of setting errno.
    int error = ::posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ);
    if (error != 0) {
        log::error("Could not start xdg-open for %s: %s", url.c_str(), std::strerror(error));
        return false;
    }
    s.openers.push_back(pid);
    return true;
}

}  // namespace

LanguageType Platform::getCurrentLanguage() {
    const PlatformState& s = state();
    return s.language ? *s.language : languageFromLocale(environmentLocale());
}

void Platform::setLanguage(LanguageType language) { state().language = language; }

void Platform::useSystemLanguage() { state().language.reset(); }

LanguageType Platform::languageFromLocale(const std::string& locale) {
    static const std::map<std::string, LanguageType> codes = {
        {"en", LanguageType::English},  {"zh", LanguageType::Chinese},   {"fr", LanguageType::French},
        {"it", LanguageType::Italian},  {"de", LanguageType::German},    {"es", LanguageType::Spanish},
        {"nl", LanguageType::Dutch},    {"ru", LanguageType::Russian},   {"pt", LanguageType::Portuguese},
        {"pl", LanguageType::Polish},   {"uk", LanguageType::Ukrainian}, {"tr", LanguageType::Turkish},
        {"ja", LanguageType::Japanese},
    };
    std::string code;
    // Stops at the first character that is not a letter and lowercases the rest: "pt_BR.UTF-8"
    // becomes "pt". "C" becomes "c", which is not in the table and so falls back to English.
    for (char c : locale) {
        if (!std::isalpha(static_cast<unsigned char>(c))) break;
        code += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    auto it = codes.find(code);
    return it == codes.end() ? LanguageType::English : it->second;
}

bool Platform::openURL(const std::string& url) {
    PlatformState& s = state();
    // Recording comes before the address check, so an address that startDesktopOpener refuses is
    // still listed and still reaches the observers.
    s.openedURLs.push_back(url);
    // Copy so an observer may remove itself while being called.
    auto observers = s.observers;
    for (auto& [id, observer] : observers) observer(url);
    return s.desktopOpener ? startDesktopOpener(s, url) : true;
}

const std::vector<std::string>& Platform::getOpenedURLs() { return state().openedURLs; }

void Platform::clearOpenedURLs() { state().openedURLs.clear(); }

int Platform::addURLObserver(URLObserver observer) {
    PlatformState& s = state();
    int id = s.nextObserver++;
    s.observers.emplace(id, std::move(observer));
    return id;
}

void Platform::removeURLObserver(int id) { state().observers.erase(id); }

void Platform::setDesktopOpenerEnabled(bool enabled) { state().desktopOpener = enabled; }

void Platform::setLinksOutOffered(bool offered) { state().linksOut = offered; }

bool Platform::areLinksOutOffered() { return state().linksOut; }

void Platform::waitForOpeners() { reapFinishedOpeners(state(), true); }

}  // namespace axle
