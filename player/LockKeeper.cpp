#include "LockKeeper.h"

#include <SDL_syswm.h>

#if defined(VROOMLY_LOCK_X11)
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#endif

#include <algorithm>
#include <vector>

namespace vroomly::player {

#if defined(VROOMLY_LOCK_X11)
namespace {

class X11Keeper : public LockKeeper {
public:
    X11Keeper(SDL_Window* window, Display* display, Window xwindow)
        : _window(window), _display(display), _xwindow(xwindow), _root(DefaultRootWindow(display)) {
        _state = atom("_NET_WM_STATE");
        _fullscreen = atom("_NET_WM_STATE_FULLSCREEN");
        _above = atom("_NET_WM_STATE_ABOVE");
        _check = atom("_NET_SUPPORTING_WM_CHECK");
        _active = atom("_NET_ACTIVE_WINDOW");
    }

    std::string hold() override {
        // The renderer may have made the window anew since: its X window is looked up each time.
        SDL_SysWMinfo info;
        SDL_VERSION(&info.version);
        if (!SDL_GetWindowWMInfo(_window, &info) || info.subsystem != SDL_SYSWM_X11) return "";
        _xwindow = info.info.x11.window;
        std::string undone;
        auto note = [&undone](const char* what) { undone += (undone.empty() ? "" : ", ") + std::string(what); };
        SDL_Rect screen;
        if (SDL_GetDisplayBounds(std::max(0, SDL_GetWindowDisplayIndex(_window)), &screen) != 0) return "";
        const bool managed = !windows(_root, _check).empty();
        if (managed) {
            const std::vector<unsigned long> state = windows(_xwindow, _state);
            if (!contains(state, _fullscreen) || !contains(state, _above)) {
                note("its full screen and place above");
                requestState(_fullscreen, _above, 1);
            }
        }
        if (Window frame = coveredFrame()) {
            note("the window above it");
            if (managed) activate();
            XRaiseWindow(_display, frame);
        }
        int x = 0, y = 0;
        unsigned width = 0, height = 0;
        if (geometry(x, y, width, height) && (x != screen.x || y != screen.y || static_cast<int>(width) != screen.w ||
                                              static_cast<int>(height) != screen.h)) {
            note("its size and place");
            // A window manager that resized a full-screen window keeps it so until asked anew.
            if (managed) {
                requestState(_fullscreen, 0, 0);
                requestState(_fullscreen, _above, 1);
            }
            // Full screen has been asked for again where it went; a window manager that keeps it
            // but let the window be moved or resized, and no window manager at all, are shown the screen.
            XMoveResizeWindow(_display, _xwindow, screen.x, screen.y, static_cast<unsigned>(screen.w),
                              static_cast<unsigned>(screen.h));
        }
        Window focus = 0;
        int revert = 0;
        XGetInputFocus(_display, &focus, &revert);
        if (focus != _xwindow) {
            if (!managed) XRaiseWindow(_display, _xwindow);
            if (managed) activate();
            SDL_RaiseWindow(_window);
            SDL_SetWindowInputFocus(_window);
            if (undone.empty() && managed) note("its focus");
        }
        XFlush(_display);
        return undone;
    }

private:
    Atom atom(const char* name) { return XInternAtom(_display, name, False); }

    static bool contains(const std::vector<unsigned long>& list, unsigned long value) {
        for (unsigned long v : list)
            if (v == value) return true;
        return false;
    }

    // A property of 32-bit items (atoms or windows).
    std::vector<unsigned long> windows(Window of, Atom property) {
        Atom type = 0;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        std::vector<unsigned long> items;
        if (XGetWindowProperty(_display, of, property, 0, 4096, False, AnyPropertyType, &type, &format, &count, &after,
                               &data) == Success &&
            data && format == 32) {
            auto* values = reinterpret_cast<unsigned long*>(data);
            items.assign(values, values + count);
        }
        if (data) XFree(data);
        return items;
    }

    // The window on the screen that holds ours (its frame, or itself without a window manager)
    // when some other window shows above it; 0 when ours is on top.
    Window coveredFrame() {
        Window root = 0, parent = 0, *children = nullptr;
        unsigned count = 0;
        Window frame = _xwindow;
        for (;;) {
            if (!XQueryTree(_display, frame, &root, &parent, &children, &count)) return 0;
            if (children) XFree(children);
            if (parent == _root || parent == 0) break;
            frame = parent;
        }
        if (!XQueryTree(_display, _root, &root, &parent, &children, &count)) return 0;
        bool above = false, covered = false;
        for (unsigned i = 0; i < count && !covered; ++i) {  // bottom to top
            if (children[i] == frame) {
                above = true;
                continue;
            }
            XWindowAttributes attributes;
            covered = above && XGetWindowAttributes(_display, children[i], &attributes) &&
                      attributes.map_state == IsViewable && attributes.c_class == InputOutput && attributes.width > 1 &&
                      attributes.height > 1;
        }
        if (children) XFree(children);
        return covered ? frame : 0;
    }

    // Asked for as a pager asks, which window managers grant more readily than an application's
    // own request; the window is raised in its frame too.
    void activate() {
        XEvent event{};
        event.xclient.type = ClientMessage;
        event.xclient.window = _xwindow;
        event.xclient.message_type = _active;
        event.xclient.format = 32;
        event.xclient.data.l[0] = 2;
        event.xclient.data.l[1] = CurrentTime;
        XSendEvent(_display, _root, False, SubstructureRedirectMask | SubstructureNotifyMask, &event);
        XRaiseWindow(_display, _xwindow);
    }

    // Adds (1) or removes (0) up to two states.
    void requestState(Atom first, Atom second, long add) {
        XEvent event{};
        event.xclient.type = ClientMessage;
        event.xclient.window = _xwindow;
        event.xclient.message_type = _state;
        event.xclient.format = 32;
        event.xclient.data.l[0] = add;
        event.xclient.data.l[1] = static_cast<long>(first);
        event.xclient.data.l[2] = static_cast<long>(second);
        event.xclient.data.l[3] = 1;  // from an application
        XSendEvent(_display, _root, False, SubstructureRedirectMask | SubstructureNotifyMask, &event);
    }

    // The window's place on the screen and its size.
    bool geometry(int& x, int& y, unsigned& width, unsigned& height) {
        XWindowAttributes attributes;
        if (!XGetWindowAttributes(_display, _xwindow, &attributes)) return false;
        Window child = 0;
        if (!XTranslateCoordinates(_display, _xwindow, _root, 0, 0, &x, &y, &child)) return false;
        width = static_cast<unsigned>(attributes.width);
        height = static_cast<unsigned>(attributes.height);
        return true;
    }

    SDL_Window* _window;
    Display* _display;
    Window _xwindow, _root;
    Atom _state = 0, _fullscreen = 0, _above = 0, _check = 0, _active = 0;
};

}  // namespace
#endif

std::unique_ptr<LockKeeper> LockKeeper::attach(SDL_Window* window) {
#if defined(VROOMLY_LOCK_X11)
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11)
        return std::make_unique<X11Keeper>(window, info.info.x11.display, info.info.x11.window);
#else
    (void)window;
#endif
    return nullptr;
}

}  // namespace vroomly::player
