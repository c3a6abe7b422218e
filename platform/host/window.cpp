#include "platform/host/window.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <cstring>

#include "platform/host/pc_palette.h"
#include "platform/host/screen_picture.h"

namespace plot {
namespace {

constexpr const char* kTitle = "The Plot Planner";
// The beep: the PC speaker's 800 Hz for a quarter of a second, or a flash
// of the picture where there is no sound.
constexpr int kToneHz = 800;
constexpr int kToneMs = 250;
constexpr int kSampleRate = 22050;
constexpr int16_t kToneLevel = 4000;
constexpr int kFlashMs = 150;

std::atomic<uint32_t> g_wakeEvent{0};

// The words an xterm sends for a key that types no text, so that the
// terminal's own decoder gives the window's keys the very PC key values it
// gives a terminal's. Keys the PC's keyboard had no value for give nothing.
std::string TerminalBytesOfKey(const SDL_Keysym& key) {
  const bool shift = (key.mod & KMOD_SHIFT) != 0;
  const bool ctrl = (key.mod & KMOD_CTRL) != 0;
  const bool alt = (key.mod & KMOD_ALT) != 0;
  auto arrow = [](bool shifted, char final) { return std::string(shifted ? "\x1b[1;2" : "\x1b[") + final; };
  if (key.scancode == SDL_SCANCODE_KP_ENTER) return "\r";
  switch (key.sym) {
    case SDLK_UP: return arrow(shift, 'A');
    case SDLK_DOWN: return arrow(shift, 'B');
    case SDLK_RIGHT: return arrow(shift, 'C');
    case SDLK_LEFT: return arrow(shift, 'D');
    case SDLK_ESCAPE: return "\x1b";
    case SDLK_BACKSPACE: return "\x7f";
    case SDLK_RETURN:
    case SDLK_RETURN2: return "\r";
    case SDLK_TAB: return shift ? "\x1b[Z" : "\t";
    default: break;
  }
  if (key.sym >= SDLK_F1 && key.sym <= SDLK_F12) {
    static const char* const kFunctionKeys[] = {"\x1bOP",   "\x1bOQ",   "\x1bOR",   "\x1bOS",   "\x1b[15~", "\x1b[17~",
                                                "\x1b[18~", "\x1b[19~", "\x1b[20~", "\x1b[21~", "\x1b[23~", "\x1b[24~"};
    return shift || ctrl || alt ? "" : kFunctionKeys[key.sym - SDLK_F1];
  }
  // Ctrl and a letter: its control code (Ctrl-C stops the system).
  if (ctrl && !alt && key.sym >= SDLK_a && key.sym <= SDLK_z)
    return std::string(1, static_cast<char>(key.sym - SDLK_a + 1));
  return {};
}

// The digit of a keypad key (KP_0 to KP_9), or 0.
char KeypadDigit(SDL_Scancode scancode) {
  if (scancode == SDL_SCANCODE_KP_0) return '0';
  if (scancode >= SDL_SCANCODE_KP_1 && scancode <= SDL_SCANCODE_KP_9)
    return static_cast<char>('1' + (scancode - SDL_SCANCODE_KP_1));
  return 0;
}

std::vector<int16_t> Tone() {
  std::vector<int16_t> samples(static_cast<std::size_t>(kSampleRate * kToneMs / 1000));
  const int halfWave = kSampleRate / kToneHz / 2;
  for (std::size_t i = 0; i < samples.size(); ++i)
    samples[i] = (static_cast<int>(i) / halfWave) % 2 == 0 ? kToneLevel : static_cast<int16_t>(-kToneLevel);
  return samples;
}

}  // namespace

WindowPresenter::WindowPresenter() : picture_(kPicturePixels), drawn_(kPicturePixels) {}

WindowPresenter::~WindowPresenter() { Close(); }

bool WindowPresenter::Open(std::string* error) {
  // The host handles the signals itself; the desktop's screen saver and
  // compositor are left as the user has them.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
  SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
  // The picture is made here pixel for pixel: it goes to the window as it
  // is, not through a texture of a renderer.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    *error = std::string("cannot open the window: ") + SDL_GetError();
    return false;
  }
  g_wakeEvent = SDL_RegisterEvents(1);
  SDL_Rect area{0, 0, kPictureWidth, kPictureHeight};
  if (SDL_GetDisplayUsableBounds(0, &area) != 0) SDL_GetDisplayBounds(0, &area);
  scale_ = FittingScale(area.w, area.h);
  window_ = SDL_CreateWindow(kTitle, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kPictureWidth * scale_,
                             kPictureHeight * scale_, SDL_WINDOW_RESIZABLE | SDL_WINDOW_HIDDEN);
  if (!window_) {
    *error = std::string("cannot open the window: ") + SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return false;
  }
  SDL_SetWindowMinimumSize(window_, kPictureWidth, kPictureHeight);
  SDL_StartTextInput();
  return true;
}

void WindowPresenter::OpenSound() {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return;
  SDL_AudioSpec want{};
  want.freq = kSampleRate;
  want.format = AUDIO_S16SYS;
  want.channels = 1;
  want.samples = 512;
  SDL_AudioSpec have{};
  audio_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (audio_ == 0) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return;
  }
  tone_ = Tone();
  SDL_PauseAudioDevice(audio_, 0);
}

void WindowPresenter::Close() {
  if (audio_ != 0) SDL_CloseAudioDevice(audio_);
  audio_ = 0;
  if (shadow_) SDL_FreeSurface(shadow_);
  shadow_ = nullptr;
  if (window_) {
    SDL_DestroyWindow(window_);
    SDL_Quit();
  }
  window_ = nullptr;
  surface_ = nullptr;
}

// Takes the window's surface when it is new (the window opened or changed
// size): the picture's scale and place in it, and its pixel values.
bool WindowPresenter::UseSurface() {
  if (surface_) return true;
  surface_ = SDL_GetWindowSurface(window_);
  if (!surface_) return false;
  width_ = surface_->w;
  height_ = surface_->h;
  scale_ = PictureScale(width_, height_);
  originX_ = (width_ - kPictureWidth * scale_) / 2;
  originY_ = (height_ - kPictureHeight * scale_) / 2;
  // The picture is drawn straight into a window surface of 32-bit pixels
  // that holds it whole; else into a picture of its own, copied across.
  if (shadow_) SDL_FreeSurface(shadow_);
  shadow_ = nullptr;
  const bool direct = surface_->format->BytesPerPixel == 4 && originX_ >= 0 && originY_ >= 0;
  if (!direct)
    shadow_ =
        SDL_CreateRGBSurfaceWithFormat(0, kPictureWidth * scale_, kPictureHeight * scale_, 32, SDL_PIXELFORMAT_RGB888);
  if (!direct && !shadow_) {
    surface_ = nullptr;
    return false;
  }
  const SDL_PixelFormat* format = shadow_ ? shadow_->format : surface_->format;
  for (int c = 0; c < 16; ++c) {
    auto rgb = PcColourRgb(c);
    if (flashing_)
      for (uint8_t& part : rgb) part = static_cast<uint8_t>(0xFF - part);
    palette_[c] = SDL_MapRGB(format, rgb[0], rgb[1], rgb[2]);
  }
  full_ = true;
  return true;
}

void WindowPresenter::Draw(int row0, int row1, int col0, int col1, std::vector<PixelRect>* rects) {
  const int x = col0 * scale_;
  const int y = row0 * scale_;
  const int w = (col1 - col0) * scale_;
  const int h = (row1 - row0) * scale_;
  if (shadow_) {
    ScalePicture(drawn_.data(), row0, row1, scale_, palette_, static_cast<uint32_t*>(shadow_->pixels),
                 static_cast<std::size_t>(shadow_->pitch / 4));
    SDL_Rect from{x, y, w, h};
    SDL_Rect to{originX_ + x, originY_ + y, w, h};
    SDL_BlitSurface(shadow_, &from, surface_, &to);
  } else {
    const std::size_t pitch = static_cast<std::size_t>(surface_->pitch / 4);
    uint32_t* picture =
        static_cast<uint32_t*>(surface_->pixels) + static_cast<std::size_t>(originY_) * pitch + originX_;
    ScalePicture(drawn_.data(), row0, row1, scale_, palette_, picture, pitch);
  }
  // What the window shows of it.
  const int left = std::max(0, originX_ + x);
  const int top = std::max(0, originY_ + y);
  const int right = std::min(width_, originX_ + x + w);
  const int bottom = std::min(height_, originY_ + y + h);
  if (right > left && bottom > top) rects->push_back({left, top, right - left, bottom - top});
}

void WindowPresenter::DrawAll() {
  if (!UseSurface()) return;
  SDL_FillRect(surface_, nullptr, SDL_MapRGB(surface_->format, 0, 0, 0));
  std::vector<PixelRect> rects;
  Draw(0, kPictureHeight, 0, kPictureWidth, &rects);
  SDL_UpdateWindowSurface(window_);
  full_ = false;
}

void WindowPresenter::Send(const std::vector<PixelRect>& rects) {
  std::vector<SDL_Rect> list;
  list.reserve(rects.size());
  for (const PixelRect& r : rects) list.push_back({r.x, r.y, r.w, r.h});
  if (!list.empty()) SDL_UpdateWindowSurfaceRects(window_, list.data(), static_cast<int>(list.size()));
}

void WindowPresenter::Render(const MachineState& machine) {
  if (!window_) return;
  ComposeScreenPicture(machine, picture_.data());
  if (!shown_) {
    // Shown with its first frame: never a blank window before it.
    SDL_ShowWindow(window_);
    shown_ = true;
    full_ = true;
  }
  if (!UseSurface()) return;
  if (full_ || !havePicture_) {
    drawn_ = picture_;
    havePicture_ = true;
    DrawAll();
    return;
  }
  // Bands of changed rows, each as wide as its changes.
  std::vector<PixelRect> rects;
  for (int y = 0; y < kPictureHeight;) {
    int col0 = kPictureWidth, col1 = 0, end = y;
    for (; end < kPictureHeight; ++end) {
      const uint8_t* now = picture_.data() + static_cast<std::size_t>(end) * kPictureWidth;
      uint8_t* was = drawn_.data() + static_cast<std::size_t>(end) * kPictureWidth;
      if (std::memcmp(now, was, kPictureWidth) == 0) break;
      int first = 0, last = kPictureWidth - 1;
      while (now[first] == was[first]) ++first;
      while (now[last] == was[last]) --last;
      col0 = std::min(col0, first);
      col1 = std::max(col1, last + 1);
      std::memcpy(was, now, kPictureWidth);
    }
    if (end > y) {
      Draw(y, end, col0, col1, &rects);
      y = end;
    } else {
      ++y;
    }
  }
  Send(rects);
}

void WindowPresenter::Beep() {
  if (audio_ != 0) {
    // Beeps in a row are not heaped up beyond the one sounding.
    const Uint32 bytes = static_cast<Uint32>(tone_.size() * sizeof(int16_t));
    if (SDL_GetQueuedAudioSize(audio_) < bytes) SDL_QueueAudio(audio_, tone_.data(), bytes);
    return;
  }
  flashEnds_ = Clock::now() + std::chrono::milliseconds(kFlashMs);
  if (flashing_ || !havePicture_) return;
  flashing_ = true;
  surface_ = nullptr;  // the colours are taken anew
  DrawAll();
}

int WindowPresenter::DueInMs() const {
  if (!flashing_) return -1;
  const auto left = std::chrono::ceil<std::chrono::milliseconds>(flashEnds_ - Clock::now()).count();
  return static_cast<int>(std::max<decltype(left)>(left, 0));
}

void WindowPresenter::Resized(int width, int height) {
  if (width == width_ && height == height_ && surface_) return;
  surface_ = nullptr;
  if (havePicture_) DrawAll();
}

void WindowPresenter::TypeKey(const std::string& terminalBytes, WindowInput* input) {
  if (terminalBytes.empty()) return;
  KeyDecoder::Output out;
  decoder_.Feed(terminalBytes, &out);
  decoder_.Expire(&out);  // a window's key comes whole: ESC alone is the ESC key
  input->keys += out.keys;
  if (out.interrupt) input->interrupt = true;
}

// The keypad: digits with NumLock or Shift (one of the two, as on the PC),
// else 8, 2, 6 and 4 are the arrows and the rest nothing.
void WindowPresenter::TypeKeypad(char digit, uint16_t modifiers, WindowInput* input) {
  const bool shift = (modifiers & KMOD_SHIFT) != 0;
  if (shift != ((modifiers & KMOD_NUM) != 0)) {
    keypadText_ = std::string(1, digit);
    TypeKey(keypadText_, input);
    return;
  }
  const char* arrow = digit == '8'   ? "\x1b[A"
                      : digit == '2' ? "\x1b[B"
                      : digit == '6' ? "\x1b[C"
                      : digit == '4' ? "\x1b[D"
                                     : "";
  TypeKey(arrow, input);
}

void WindowPresenter::Take(const SDL_Event& event, WindowInput* input) {
  switch (event.type) {
    case SDL_QUIT: input->closed = true; break;
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) Resized(event.window.data1, event.window.data2);
      else if (event.window.event == SDL_WINDOWEVENT_EXPOSED && surface_ && havePicture_)
        SDL_UpdateWindowSurface(window_);
      else if (event.window.event == SDL_WINDOWEVENT_CLOSE) input->closed = true;
      break;
    case SDL_KEYDOWN:
      keypadText_.clear();
      if (const char digit = KeypadDigit(event.key.keysym.scancode)) TypeKeypad(digit, event.key.keysym.mod, input);
      else TypeKey(TerminalBytesOfKey(event.key.keysym), input);
      break;
    case SDL_TEXTINPUT:
      // A keypad digit already typed comes as text too on some desktops.
      if (keypadText_ != event.text.text) TypeKey(event.text.text, input);
      keypadText_.clear();
      break;
    default: break;
  }
}

void WindowPresenter::WaitAndTake(int timeoutMs, WindowInput* input) {
  int timeout = timeoutMs;
  const int due = DueInMs();
  if (due >= 0) timeout = timeout < 0 ? due : std::min(timeout, due);
  SDL_Event event;
  if (SDL_WaitEventTimeout(&event, timeout)) {
    Take(event, input);
    while (SDL_PollEvent(&event)) Take(event, input);
  }
  if (flashing_ && Clock::now() >= flashEnds_) {
    flashing_ = false;
    surface_ = nullptr;
    DrawAll();
  }
}

void WindowPresenter::Wake() {
  if (g_wakeEvent == 0 || g_wakeEvent == static_cast<uint32_t>(-1)) return;
  SDL_Event event{};
  event.type = g_wakeEvent;
  SDL_PushEvent(&event);
}

}  // namespace plot
