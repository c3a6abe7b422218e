#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Turns the bytes a terminal sends for keys into the PC key values the
// modules read (one character, or 0 and a scan code), and picks out the
// terminal's answers to the host's capability queries on the way. Whatever
// else a terminal reports is no key, however it comes: every complete
// control string (OSC, DCS, APC, PM, SOS: "ESC ]" ... BEL or "ESC \"),
// mouse reports (X10's "ESC [ M" and three bytes, SGR's "ESC [ <" ... M)
// and the CSI and SS3 sequences of keys the PC did not have. Only an ESC
// alone, after the short wait, is the ESC key.
namespace plot {

// An answer of the terminal to one of the host's queries.
struct TerminalReply {
  enum class Kind : uint8_t {
    KittyGraphicsOk = 0,     // the kitty graphics query was answered with OK
    KittyGraphicsError = 1,  // it was answered with an error
    DeviceAttributes = 2,    // primary device attributes (values in `values`)
    WindowPixels = 3,        // text area size in pixels: values {height, width}
    CellPixels = 4,          // one cell in pixels: values {height, width}
  };
  Kind kind;
  std::vector<int> values;
};

// Key values the decoder delivers besides plain characters.
inline constexpr uint8_t kScanUp = 72;
inline constexpr uint8_t kScanDown = 80;
inline constexpr uint8_t kScanLeft = 75;
inline constexpr uint8_t kScanRight = 77;
inline constexpr uint8_t kScanF1 = 59;
inline constexpr uint8_t kScanF10 = 68;
inline constexpr uint8_t kScanF12 = 134;  // the picture key
inline constexpr uint8_t kScanShiftTab = 15;

// The kitty graphics query the host sends carries this image id; only its
// answer counts.
inline constexpr int kKittyQueryId = 31;

class KeyDecoder {
 public:
  struct Output {
    std::string keys;        // PC key value bytes, in order
    bool interrupt = false;  // Ctrl-C was typed: the user asks to stop
    bool suspend = false;    // Ctrl-Z was typed: the user asks for the shell
    std::vector<TerminalReply> replies;
  };

  // Milliseconds a lone ESC waits for the rest of a key sequence.
  static constexpr int kEscapeWaitMs = 35;
  // How long an unfinished terminal answer may take to arrive whole.
  static constexpr int kReplyWaitMs = 500;

  // Decodes the bytes; a sequence left unfinished at the end is kept for the
  // next call (or for Expire).
  void Feed(const uint8_t* bytes, std::size_t count, Output* out);
  void Feed(const std::string& bytes, Output* out) {
    Feed(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), out);
  }

  // True while a sequence is unfinished; the caller then calls Expire after
  // WaitMillis() without further bytes.
  bool Pending() const { return state_ != State::Ground; }
  int WaitMillis() const;

  // Ends an unfinished sequence: a lone ESC becomes the ESC key, "ESC [" and
  // "ESC O" become the keys typed, anything else is dropped.
  void Expire(Output* out);

 private:
  enum class State : uint8_t { Ground, Escape, Csi, LinuxFunction, Ss3, String, StringEscape, Utf8, MouseX10 };

  void Ground(uint8_t byte, Output* out);
  void FinishCsi(uint8_t final, Output* out);
  void FinishSs3(uint8_t final, Output* out);
  void FinishString(Output* out);
  void FinishUtf8(Output* out);

  State state_ = State::Ground;
  std::string params_;      // parameter and intermediate bytes of CSI or SS3
  uint8_t stringKind_ = 0;  // the byte after ESC that began the control string ('_' for APC)
  std::string string_;      // body of a control string (kept for APC, the kitty answers)
  int mouseLeft_ = 0;       // bytes of an X10 mouse report still to come
  uint32_t codePoint_ = 0;
  int utf8Left_ = 0;
};

// The second key that gives F10, for desktop terminals that keep F10 for
// their menus: F9.
inline constexpr const char* kSecondF10KeyName = "F9";

}  // namespace plot
