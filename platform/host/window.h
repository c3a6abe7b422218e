#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/host/key_decoder.h"
#include "platform/machine.h"

struct SDL_Window;
struct SDL_Surface;
union SDL_Event;

// The window presenter: the machine's display in a desktop window of its
// own (SDL2): the screen's picture (screen_picture.h) at a whole scale,
// centred in the window; the keys typed there as
// the PC's key values, and the beep as a tone or a flash. Only the window's
// host program links it.
namespace plot {

// What the user did in the window.
struct WindowInput {
  std::string keys;        // PC key values
  bool interrupt = false;  // Ctrl-C
  bool closed = false;     // the window was closed
};

class WindowPresenter {
 public:
  using Clock = std::chrono::steady_clock;

  WindowPresenter();
  ~WindowPresenter();
  WindowPresenter(const WindowPresenter&) = delete;
  WindowPresenter& operator=(const WindowPresenter&) = delete;

  // Opens the window, hidden until its first frame, at the largest whole
  // scale that fits the desktop. False with the reason in *error.
  bool Open(std::string* error);
  // The tone for the beep; without an audio device the beep flashes the
  // picture instead.
  void OpenSound();
  void Close();

  // Brings the window up to date with the machine: only the parts of the
  // picture that changed are drawn and sent.
  void Render(const MachineState& machine);
  void Beep();

  // Waits for the window's events (at most timeoutMs; -1 for no limit) and
  // takes them: keys and a close into *input, a new size or an uncovered
  // window drawn anew. Returns early when another thread calls Wake.
  void WaitAndTake(int timeoutMs, WindowInput* input);
  // Wakes WaitAndTake; safe from any thread once the window is open.
  static void Wake();
  // Milliseconds until the presenter has more to draw (a flash to end), or
  // -1 for nothing.
  int DueInMs() const;

  int Scale() const { return scale_; }

 private:
  void Take(const SDL_Event& event, WindowInput* input);
  void TypeKey(const std::string& terminalBytes, WindowInput* input);
  void TypeKeypad(char digit, uint16_t modifiers, WindowInput* input);
  void Resized(int width, int height);
  struct PixelRect {
    int x, y, w, h;
  };
  // Draws columns [col0, col1) of rows [row0, row1) of the picture drawn_
  // into the window's surface; the window's pixels that changed are added
  // to *rects.
  void Draw(int row0, int row1, int col0, int col1, std::vector<PixelRect>* rects);
  void DrawAll();
  void Send(const std::vector<PixelRect>& rects);
  bool UseSurface();

  SDL_Window* window_ = nullptr;
  SDL_Surface* surface_ = nullptr;  // the window's, or null when it must be taken again
  SDL_Surface* shadow_ = nullptr;   // the picture, for a window surface of another pixel size
  uint32_t audio_ = 0;
  std::vector<int16_t> tone_;
  bool shown_ = false;  // the window is on the desktop
  bool full_ = true;    // the whole window is to be drawn
  int scale_ = 1;
  int originX_ = 0;
  int originY_ = 0;
  int width_ = 0;
  int height_ = 0;
  uint32_t palette_[16] = {};     // the PC's colours as the surface's pixels
  std::vector<uint8_t> picture_;  // the frame being drawn
  std::vector<uint8_t> drawn_;    // the picture the window shows
  bool havePicture_ = false;
  bool flashing_ = false;
  Clock::time_point flashEnds_;
  KeyDecoder decoder_;
  std::string keypadText_;  // the keypad digit just typed, whose text is not typed again
};

}  // namespace plot
