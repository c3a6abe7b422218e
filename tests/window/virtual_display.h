#pragma once

#include <sys/types.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

// An X server of a test's own (Xvfb) on a free display, and what a test does
// with a window on it as a user and a window manager would: find it, read
// its pixels back, type keys (XTest), resize and close it.
typedef struct _XDisplay Display;  // NOLINT(bugprone-reserved-identifier): the X library's own name

namespace plot::testing {

// Pixels read back from a window or a PNG file: red, green and blue a pixel.
struct RgbPicture {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgb;
  std::array<uint8_t, 3> At(int x, int y) const;
};

// A PNG file read back (an empty picture when it cannot be read).
RgbPicture ReadPngFile(const std::string& path);
// Where `part` differs from the region of `whole` at (x, y): "" when it
// is the same, else the first differing pixel.
std::string Difference(const RgbPicture& whole, int x, int y, const RgbPicture& part);

class VirtualDisplay {
 public:
  // Starts Xvfb with a screen of the size given; Started() tells whether it came up.
  explicit VirtualDisplay(int width = 1920, int height = 1080);
  ~VirtualDisplay();
  VirtualDisplay(const VirtualDisplay&) = delete;
  VirtualDisplay& operator=(const VirtualDisplay&) = delete;

  bool Started() const { return display_ != nullptr; }
  // Why it did not come up.
  const std::string& Problem() const { return problem_; }
  // The display's name for DISPLAY (":N").
  const std::string& Name() const { return name_; }

  // The top-level window of a process (its _NET_WM_PID), once it is shown;
  // 0 when none comes within timeoutMs.
  unsigned long WaitForWindow(pid_t pid, int timeoutMs = 10000);
  // The window's size in pixels.
  void Size(unsigned long window, int* width, int* height);
  // The window's pixels (or a part of them).
  RgbPicture Grab(unsigned long window);
  RgbPicture Grab(unsigned long window, int x, int y, int width, int height);

  // Types a key on the X server's keyboard with the window focused: the
  // keysym's name ("Up", "F9", "a", "eacute", ...) and the modifier keys held
  // ("Shift_L", "Control_L"). A keysym the keyboard has no key for is given
  // a spare key first.
  void Type(unsigned long window, const std::string& keysym, const std::vector<std::string>& held = {});
  // Sets the window's size, as a user dragging its frame does.
  void Resize(unsigned long window, int width, int height);
  // Asks the window to close, as its frame's close button does.
  void Close(unsigned long window);

 private:
  unsigned int KeyCodeOf(const std::string& keysym);

  pid_t server_ = -1;
  std::string name_;
  std::string problem_;
  Display* display_ = nullptr;
};

}  // namespace plot::testing
