/*
 * Shares text with other X11 programs through a background thread that owns the selection and
 * answers their requests. The first setText with a display starts that thread; later ones replace
 * the text and raise claim, so the thread takes the selection again. getText returns the stored
 * text while this process owns or is about to claim the selection, and otherwise asks the present
 * owner over a short-lived connection of its own. The mutex guards the text, while atomic flags
 * carry ownership, claims and the stop signal between threads.
 */
#include "platform/linux/X11Clipboard.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <poll.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <vector>

namespace {

// Xlib's default error handler ends the process; a requestor window that vanished mid-transfer must
// not do that. Errors on the clipboard's own connections are ignored, others go to the handler that
// was installed before.
std::mutex handlerLock;
std::vector<Display*> clipboardDisplays;
XErrorHandler previousHandler = nullptr;

int onXError(Display* dpy, XErrorEvent* error) {
    {
        // The lock covers just the search and is free again before the previous handler runs,
        // which may take long or end the process.
        std::lock_guard<std::mutex> guard(handlerLock);
        if (std::find(clipboardDisplays.begin(), clipboardDisplays.end(), dpy) != clipboardDisplays.end()) {
            return 0;
        }
    }
    return previousHandler ? previousHandler(dpy, error) : 0;
}

Display* openDisplay(const std::string& name) {
    static std::once_flag once;
    // Installed once for the process: a second call would get onXError back as the previous
    // handler, and forwarding an error would then never end.
    std::call_once(once, [] { previousHandler = XSetErrorHandler(onXError); });
    Display* dpy = XOpenDisplay(name.c_str());
    if (dpy) {
        std::lock_guard<std::mutex> guard(handlerLock);
        clipboardDisplays.push_back(dpy);
    }
    return dpy;
}

void closeDisplay(Display* dpy) {
    // Closing still handles outstanding errors, so the connection leaves the list afterwards; the
    // other order would send those errors to the previous handler.
    XCloseDisplay(dpy);
    std::lock_guard<std::mutex> guard(handlerLock);
    clipboardDisplays.erase(std::remove(clipboardDisplays.begin(), clipboardDisplays.end(), dpy),
                            clipboardDisplays.end());
}

bool waitForEvent(Display* display, int timeoutMs) {
    // Events that Xlib has already read sit in its own queue, where poll cannot see them, so the
    // queue is checked first. After poll it is checked again, because readable bytes need not make
    // up an event.
    if (XPending(display) > 0) return true;
    pollfd fd{ConnectionNumber(display), POLLIN, 0};
    return ::poll(&fd, 1, timeoutMs) > 0 && XPending(display) > 0;
}

}  // namespace

X11Clipboard::X11Clipboard(const char* displayName) {
    const char* name = displayName ? displayName : std::getenv("DISPLAY");
    if (!name || !*name) return;
    // Tries the display once; the name is kept only if that works, and an empty name selects the
    // in-process clipboard.
    Display* probe = openDisplay(name);
    if (!probe) return;
    closeDisplay(probe);
    display = name;
}

X11Clipboard::~X11Clipboard() {
    stopping = true;
    // The thread uses this object's members, so it must end first. It checks stopping between
    // waits of at most 50 ms.
    if (server.joinable()) server.join();
}

void X11Clipboard::setText(const std::string& value) {
    if (value.empty()) return;
    std::lock_guard<std::mutex> guard(lock);
    text = value;
    if (display.empty()) return;
    // Raised after the text is stored, so the thread never claims the selection for a text that is
    // not there yet.
    claim = true;
    if (!server.joinable()) server = std::thread([this] { serve(); });
}

std::string X11Clipboard::getText() {
    // claim covers the time between setText and the thread's turn, when another program's older
    // text would still be returned.
    if (display.empty() || owner || claim) {
        std::lock_guard<std::mutex> guard(lock);
        return text;
    }
    std::string answer = requestText("UTF8_STRING");
    // Owners that do not offer UTF-8 may still offer the older STRING type. Each request waits
    // about a second at most.
    if (answer.empty()) answer = requestText("STRING");
    return answer;
}

std::string X11Clipboard::requestText(const char* targetName) {
    Display* dpy = openDisplay(display);
    if (!dpy) return {};
    const Atom clipboard = XInternAtom(dpy, "CLIPBOARD", False);
    const Atom target = XInternAtom(dpy, targetName, False);
    const Atom property = XInternAtom(dpy, "ZENTRI_CLIPBOARD", False);
    const Atom incr = XInternAtom(dpy, "INCR", False);
    std::string answer;
    if (XGetSelectionOwner(dpy, clipboard) != None) {
        // The window is never shown; it exists to receive the property in which the owner puts the
        // text.
        const Window window = XCreateSimpleWindow(dpy, DefaultRootWindow(dpy), 0, 0, 1, 1, 0, 0, 0);
        XConvertSelection(dpy, clipboard, target, property, window, CurrentTime);
        XFlush(dpy);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(1000);
        bool done = false;
        while (!done && std::chrono::steady_clock::now() < deadline) {
            if (!waitForEvent(dpy, 50)) continue;
            XEvent event;
            XNextEvent(dpy, &event);
            if (event.type != SelectionNotify || event.xselection.requestor != window) continue;
            done = true;
            // The owner answered but could not give this type, so the answer stays empty.
            if (event.xselection.property == None) break;
            Atom type = None;
            int format = 0;
            unsigned long count = 0;
            unsigned long remaining = 0;
            unsigned char* data = nullptr;
            // The length counts units of 4 bytes: 1L << 24 of them allow 64 MiB. True deletes the
            // property once it has been read to its end.
            if (XGetWindowProperty(dpy, window, property, 0, 1L << 24, True, AnyPropertyType, &type, &format,
                                   &count, &remaining, &data) == Success &&
                data) {
                // INCR announces a transfer in pieces, not text, so such an answer is left empty.
                if (type != incr && format == 8) answer.assign(reinterpret_cast<char*>(data), count);
                XFree(data);
            }
        }
        XDestroyWindow(dpy, window);
    }
    closeDisplay(dpy);
    return answer;
}

void X11Clipboard::serve() {
    Display* dpy = openDisplay(display);
    if (!dpy) return;
    const Window window = XCreateSimpleWindow(dpy, DefaultRootWindow(dpy), 0, 0, 1, 1, 0, 0, 0);
    const Atom clipboard = XInternAtom(dpy, "CLIPBOARD", False);
    const Atom targets = XInternAtom(dpy, "TARGETS", False);
    const Atom utf8 = XInternAtom(dpy, "UTF8_STRING", False);
    // The request size also counts units of 4 bytes. With 65535 units the limit is 65535 * 4 - 256
    // = 261884 bytes, which leaves room for the request's own header.
    const size_t maxBytes = static_cast<size_t>(XMaxRequestSize(dpy)) * 4 - 256;
    while (!stopping) {
        // Reading and clearing in one step keeps a setText that arrives during the claim: it
        // raises the flag again for the next round.
        if (claim.exchange(false)) {
            XSetSelectionOwner(dpy, clipboard, window, CurrentTime);
            // XSetSelectionOwner reports no result, so the server is asked who owns the selection
            // now.
            owner = XGetSelectionOwner(dpy, clipboard) == window;
            XFlush(dpy);
        }
        if (!waitForEvent(dpy, 50)) continue;
        XEvent event;
        XNextEvent(dpy, &event);
        if (event.type == SelectionClear) {
            owner = false;
            continue;
        }
        if (event.type != SelectionRequest) continue;
        const XSelectionRequestEvent& request = event.xselectionrequest;
        XSelectionEvent reply{};
        reply.type = SelectionNotify;
        reply.display = dpy;
        reply.requestor = request.requestor;
        reply.selection = request.selection;
        reply.target = request.target;
        reply.time = request.time;
        // None tells the requestor that it was refused; it is replaced only once the data has been
        // written.
        reply.property = None;
        // Old clients may name no property; the ICCCM convention is then to use the target as the
        // property.
        const Atom property = request.property != None ? request.property : request.target;
        if (owner && request.selection == clipboard) {
            // TARGETS asks which types can be had, so the answer is a list of atoms and not the
            // text.
            if (request.target == targets) {
                Atom offered[] = {targets, utf8, XA_STRING};
                XChangeProperty(dpy, request.requestor, property, XA_ATOM, 32, PropModeReplace,
                                reinterpret_cast<unsigned char*>(offered), 3);
                reply.property = property;
            } else if (request.target == utf8 || request.target == XA_STRING) {
                std::string value;
                {
                    // Copied under the lock, so setText does not wait while the data goes to the X
                    // server.
                    std::lock_guard<std::mutex> guard(lock);
                    value = text;
                }
                if (value.size() <= maxBytes) {
                    XChangeProperty(dpy, request.requestor, property, request.target, 8, PropModeReplace,
                                    reinterpret_cast<const unsigned char*>(value.data()),
                                    static_cast<int>(value.size()));
                    reply.property = property;
                }
            }
        }
        // Refusals are sent too, or the requestor would wait until its own timeout.
        XSendEvent(dpy, request.requestor, False, NoEventMask, reinterpret_cast<XEvent*>(&reply));
        XFlush(dpy);
    }
    owner = false;
    XDestroyWindow(dpy, window);
    closeDisplay(dpy);
}
