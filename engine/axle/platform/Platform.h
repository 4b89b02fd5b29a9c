#pragma once
// Services of the device: its language and opening an address. Main thread only.

#include <functional>
#include <string>
#include <vector>

namespace axle {

// Stable language codes, as the game compares them.
enum class LanguageType {
    English = 0,
    Chinese = 1,
    French = 2,
    Italian = 3,
    German = 4,
    Spanish = 5,
    Dutch = 6,
    Russian = 7,
    Portuguese = 8,
    Polish = 9,
    Ukrainian = 10,
    Turkish = 11,
    Japanese = 12
};

class Platform {
public:
    // The language set with setLanguage, else the one the environment names (LANGUAGE,
    // LC_ALL, LC_MESSAGES, LANG, first one set). Languages without a code report English.
    static LanguageType getCurrentLanguage();
    static void setLanguage(LanguageType language);
    // Forgets setLanguage: the environment decides again.
    static void useSystemLanguage();
    // "ru_RU.UTF-8" gives Russian; "C", "POSIX", "" and unknown languages give English.
    static LanguageType languageFromLocale(const std::string& locale);

    // Records the address and tells the observers. With the desktop opener on, also starts
    // xdg-open with the address as its single argument (no shell); it then returns whether
    // the opener started, and refuses anything but an absolute address ("scheme:...").
    static bool openURL(const std::string& url);
    // Every address asked for since the start (or the last clear), in order.
    static const std::vector<std::string>& getOpenedURLs();
    static void clearOpenedURLs();
    using URLObserver = std::function<void(const std::string& url)>;
    static int addURLObserver(URLObserver observer);
    static void removeURLObserver(int id);

    // Off by default; only the desktop player turns it on.
    static void setDesktopOpenerEnabled(bool enabled);
    // Blocks until every opener started so far has exited (tests, shutdown).
    static void waitForOpeners();

    // Whether the game offers its ways out to other pages (rating, more games). On by default;
    // a host that keeps a child in the game (the desktop player's lock) turns it off.
    static void setLinksOutOffered(bool offered);
    static bool areLinksOutOffered();
};

}  // namespace axle
