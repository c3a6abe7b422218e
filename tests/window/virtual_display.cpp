/*
 * Runs an Xvfb server as a child process and acts on its windows through one Xlib connection. The
 * constructor forks the server, learns its display number through a pipe and then connects; the
 * window methods all use that connection, so Started() has to be checked before them.
 * WaitForWindow gives the window id that the others take. Grab and ReadPngFile both fill an
 * RgbPicture, which lets Difference compare a window with a saved picture. Typing, resizing and
 * closing end with XSync: the server has then handled the requests, but the program under test may
 * not have reacted yet, so callers still wait for the effect.
 */
#include "tests/window/virtual_display.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <png.h>

#include <chrono>
#include <cstdlib>
#include <thread>

namespace plot::testing {
namespace {

using Clock = std::chrono::steady_clock;

constexpr int kStartWaitMs = 10000;

// The lowest set bit's place in a colour mask of an image.
int Shift(unsigned long mask) {
  int shift = 0;
  // For the mask 0xFF00 this counts to 8. A mask of 0 ends the loop at once; without that test it
  // would never end.
  while (mask && !(mask & 1)) {
    mask >>= 1;
    ++shift;
  }
  return shift;
}

// An X error (a window read while it changes size, say) fails that call
// only; Xlib's own handler would end the test.
int IgnoreError(Display*, XErrorEvent*) { return 0; }

}  // namespace

// Rows follow each other from the top without padding, three bytes a pixel: in a picture 10 wide,
// (2, 1) starts at byte 36. There is no bounds check, so callers keep x and y inside.
std::array<uint8_t, 3> RgbPicture::At(int x, int y) const {
  const std::size_t at = (static_cast<std::size_t>(y) * width + x) * 3;
  return {rgb[at], rgb[at + 1], rgb[at + 2]};
}

RgbPicture ReadPngFile(const std::string& path) {
  RgbPicture picture;
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return picture;
  // The format has to be set between the two read calls: PNG_IMAGE_SIZE depends on it, and libpng
  // converts whatever the file holds to it.
  image.format = PNG_FORMAT_RGB;
  std::vector<uint8_t> rgb(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) return picture;
  picture.width = static_cast<int>(image.width);
  picture.height = static_cast<int>(image.height);
  picture.rgb = std::move(rgb);
  return picture;
}

std::string Difference(const RgbPicture& whole, int x, int y, const RgbPicture& part) {
  // An empty part is refused, so that a PNG or window that could not be read never counts as
  // equal.
  if (part.width == 0 || x < 0 || y < 0 || x + part.width > whole.width || y + part.height > whole.height)
    return "the picture of " + std::to_string(part.width) + "x" + std::to_string(part.height) + " at " +
           std::to_string(x) + "," + std::to_string(y) + " is not inside the window's " + std::to_string(whole.width) +
           "x" + std::to_string(whole.height);
  auto text = [](const std::array<uint8_t, 3>& c) {
    return std::to_string(c[0]) + "," + std::to_string(c[1]) + "," + std::to_string(c[2]);
  };
  for (int py = 0; py < part.height; ++py)
    for (int px = 0; px < part.width; ++px)
      if (whole.At(x + px, y + py) != part.At(px, py))
        return "pixel " + std::to_string(px) + "," + std::to_string(py) + " is " + text(whole.At(x + px, y + py)) +
               " in the window, " + text(part.At(px, py)) + " in the picture";
  return {};
}

VirtualDisplay::VirtualDisplay(int width, int height) {
  int ready[2];
  if (::pipe(ready) != 0) {
    problem_ = "no pipe";
    return;
  }
  ::fcntl(ready[0], F_SETFD, FD_CLOEXEC);
  // Only the pipe's read end is closed on exec: Xvfb inherits the write end and gets its number as
  // -displayfd. The child also asks for SIGTERM at its parent's death, so a test that crashes
  // leaves no server behind.
  server_ = ::fork();
  if (server_ == 0) {
    ::prctl(PR_SET_PDEATHSIG, SIGTERM);
    const int nowhere = ::open("/dev/null", O_RDWR);
    for (int fd : {0, 1, 2}) ::dup2(nowhere, fd);
    const std::string fd = std::to_string(ready[1]);
    const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
    ::execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen.c_str(), "-nolisten", "tcp", "-noreset",
             static_cast<char*>(nullptr));
    ::_exit(127);
  }
  ::close(ready[1]);
  // Xvfb writes its display number when it is ready.
  std::string number;
  const auto deadline = Clock::now() + std::chrono::milliseconds(kStartWaitMs);
  // The number may arrive in pieces, so bytes are gathered up to the newline. Each poll lasts at
  // most 100 ms, which keeps the deadline checked while nothing arrives.
  while (number.find('\n') == std::string::npos && Clock::now() < deadline) {
    pollfd p{ready[0], POLLIN, 0};
    if (::poll(&p, 1, 100) <= 0) continue;
    char bytes[16];
    const ssize_t n = ::read(ready[0], bytes, sizeof bytes);
    // The parent has closed its own write end, so a server that exits gives end of file here, and
    // a missing Xvfb does not cost the whole wait.
    if (n <= 0) break;
    number.append(bytes, static_cast<std::size_t>(n));
  }
  ::close(ready[0]);
  if (number.find('\n') == std::string::npos) {
    problem_ = "Xvfb did not start (is the package xvfb installed?)";
    return;
  }
  name_ = ":" + number.substr(0, number.find('\n'));
  // The handler holds for the whole process, not just this connection.
  XSetErrorHandler(IgnoreError);
  display_ = XOpenDisplay(name_.c_str());
  if (!display_) problem_ = "cannot reach Xvfb on " + name_;
}

VirtualDisplay::~VirtualDisplay() {
  // The connection goes first: closing it after the server's end would be an I/O error, on which
  // Xlib exits the process.
  if (display_) XCloseDisplay(display_);
  // After a failed fork server_ is -1, and kill with -1 would signal every process it may.
  if (server_ > 0) {
    ::kill(server_, SIGTERM);
    int status = 0;
    ::waitpid(server_, &status, 0);
  }
}

unsigned long VirtualDisplay::WaitForWindow(pid_t pid, int timeoutMs) {
  const Atom pidAtom = XInternAtom(display_, "_NET_WM_PID", False);
  const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
  while (Clock::now() < deadline) {
    Window root, parent, *children = nullptr;
    unsigned int count = 0;
    Window found = 0;
    // Only direct children of the root are looked at. That is enough here, as no window manager is
    // started that would put windows inside frames.
    if (XQueryTree(display_, DefaultRootWindow(display_), &root, &parent, &children, &count)) {
      for (unsigned int i = 0; i < count && !found; ++i) {
        Atom type;
        int format;
        unsigned long items, left;
        unsigned char* data = nullptr;
        // Xlib hands back 32-bit properties as an array of longs, whatever the size of a long,
        // hence the cast to unsigned long.
        if (XGetWindowProperty(display_, children[i], pidAtom, 0, 1, False, XA_CARDINAL, &type, &format, &items, &left,
                               &data) == Success &&
            data && items == 1 && static_cast<pid_t>(*reinterpret_cast<unsigned long*>(data)) == pid) {
          XWindowAttributes attributes;
          // The process id can be set before the window is mapped; a window not yet viewable is
          // passed over and looked at again in the next round.
          if (XGetWindowAttributes(display_, children[i], &attributes) && attributes.map_state == IsViewable)
            found = children[i];
        }
        if (data) XFree(data);
      }
      if (children) XFree(children);
    }
    if (found) return found;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return 0;
}

void VirtualDisplay::Size(unsigned long window, int* width, int* height) {
  // Zeroed, so that a failed call gives a size of 0 by 0.
  XWindowAttributes attributes{};
  XGetWindowAttributes(display_, window, &attributes);
  *width = attributes.width;
  *height = attributes.height;
}

RgbPicture VirtualDisplay::Grab(unsigned long window) {
  int width = 0, height = 0;
  Size(window, &width, &height);
  return Grab(window, 0, 0, width, height);
}

RgbPicture VirtualDisplay::Grab(unsigned long window, int x, int y, int width, int height) {
  RgbPicture picture;
  XImage* image = XGetImage(display_, window, x, y, static_cast<unsigned>(width), static_cast<unsigned>(height),
                            AllPlanes, ZPixmap);
  // XGetImage fails when the region is not wholly inside the window and on the screen, for
  // instance if the window shrank after Size was asked. The empty picture lets a caller try again.
  if (!image) return picture;
  picture.width = width;
  picture.height = height;
  picture.rgb.resize(static_cast<std::size_t>(width) * height * 3);
  // With the masks FF0000, FF00 and FF the shifts are 16, 8 and 0, and the pixel 0000AA becomes 0,
  // 0, 170.
  const int red = Shift(image->red_mask), green = Shift(image->green_mask), blue = Shift(image->blue_mask);
  std::size_t at = 0;
  for (int py = 0; py < height; ++py) {
    for (int px = 0; px < width; ++px) {
      const unsigned long pixel = XGetPixel(image, px, py);
      picture.rgb[at++] = static_cast<uint8_t>((pixel & image->red_mask) >> red);
      picture.rgb[at++] = static_cast<uint8_t>((pixel & image->green_mask) >> green);
      picture.rgb[at++] = static_cast<uint8_t>((pixel & image->blue_mask) >> blue);
    }
  }
  XDestroyImage(image);
  return picture;
}

unsigned int VirtualDisplay::KeyCodeOf(const std::string& keysym) {
  const KeySym sym = XStringToKeysym(keysym.c_str());
  if (sym == NoSymbol) return 0;
  KeyCode code = XKeysymToKeycode(display_, sym);
  if (code != 0) return code;
  // A spare key (one with no symbols) is given the keysym.
  int low = 0, high = 0;
  XDisplayKeycodes(display_, &low, &high);
  int perCode = 0;
  KeySym* map = XGetKeyboardMapping(display_, static_cast<KeyCode>(low), high - low + 1, &perCode);
  for (int c = high; c >= low && code == 0; --c) {
    bool spare = true;
    // The map holds perCode symbols for each key, starting at key code low: with low 8 and perCode
    // 7, key 10 has entries 14 to 20. A key is spare only if all of them are empty.
    for (int i = 0; i < perCode; ++i) spare = spare && map[(c - low) * perCode + i] == NoSymbol;
    if (spare) code = static_cast<KeyCode>(c);
  }
  XFree(map);
  if (code == 0) return 0;
  // The symbol fills both the plain and the shifted place, so Shift does not change what the key
  // gives.
  KeySym both[2] = {sym, sym};
  XChangeKeyboardMapping(display_, code, 2, both, 1);
  XSync(display_, False);
  return code;
}

void VirtualDisplay::Type(unsigned long window, const std::string& keysym, const std::vector<std::string>& held) {
  XSetInputFocus(display_, window, RevertToParent, CurrentTime);
  std::vector<unsigned int> modifiers;
  modifiers.reserve(held.size());
  // All codes are looked up before the first press, because a lookup may change the keyboard's
  // mapping.
  for (const std::string& name : held) modifiers.push_back(KeyCodeOf(name));
  const unsigned int code = KeyCodeOf(keysym);
  for (unsigned int modifier : modifiers) XTestFakeKeyEvent(display_, modifier, True, CurrentTime);
  XTestFakeKeyEvent(display_, code, True, CurrentTime);
  XTestFakeKeyEvent(display_, code, False, CurrentTime);
  // Modifiers are released in the reverse order of their pressing, after the key itself, so none
  // stays held for the next call.
  for (auto it = modifiers.rbegin(); it != modifiers.rend(); ++it) XTestFakeKeyEvent(display_, *it, False, CurrentTime);
  XSync(display_, False);
}

void VirtualDisplay::Resize(unsigned long window, int width, int height) {
  XResizeWindow(display_, window, static_cast<unsigned>(width), static_cast<unsigned>(height));
  XSync(display_, False);
}

void VirtualDisplay::Close(unsigned long window) {
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = XInternAtom(display_, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(XInternAtom(display_, "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  // With an empty event mask the server sends the event to the client that created the window. It
  // is a request: the program itself decides how to end.
  XSendEvent(display_, window, False, NoEventMask, &event);
  XSync(display_, False);
}

}  // namespace plot::testing
