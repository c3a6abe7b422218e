#include "platform/host/key_decoder.h"

#include <unordered_map>

#include "platform/basic_text.h"

namespace plot {
namespace {

constexpr uint8_t kEsc = 27;
constexpr uint8_t kCtrlC = 3;
constexpr uint8_t kCtrlZ = 26;
constexpr uint8_t kBel = 7;
constexpr uint8_t kDel = 127;
constexpr std::size_t kMaxSequence = 64;  // a longer CSI run is junk and is dropped
constexpr std::size_t kMaxString = 4096;

void Scan(std::string& keys, uint8_t scan) {
  keys.push_back('\0');
  keys.push_back(static_cast<char>(scan));
}

// Shift plus an arrow gives the keypad digit, as with Shift on the PC's
// combined keypad: up 8, down 2, left 4, right 6.
void Arrow(std::string& keys, char direction, bool shift) {
  switch (direction) {
    case 'A': shift ? keys.push_back('8') : Scan(keys, kScanUp); break;
    case 'B': shift ? keys.push_back('2') : Scan(keys, kScanDown); break;
    case 'C': shift ? keys.push_back('6') : Scan(keys, kScanRight); break;
    case 'D': shift ? keys.push_back('4') : Scan(keys, kScanLeft); break;
    default: break;
  }
}

// The numbers of a parameter string "1;2" (empty fields are 0).
std::vector<int> Numbers(const std::string& params) {
  std::vector<int> values;
  int value = 0;
  bool any = false;
  for (char c : params) {
    if (c >= '0' && c <= '9') {
      if (value < 100000) value = value * 10 + (c - '0');
      any = true;
    } else if (c == ';' || c == ':') {
      values.push_back(value);
      value = 0;
      any = true;
    }
  }
  if (any) values.push_back(value);
  return values;
}

// The xterm modifier parameter is 1 + (shift 1, alt 2, ctrl 4, meta 8).
bool ShiftIn(int modifier) { return modifier > 1 && ((modifier - 1) & 1) != 0; }

// Function key number (1-10) of the "CSI n ~" forms; 0 for other keys.
int FunctionKeyOfTilde(int n) {
  switch (n) {
    case 11: return 1;
    case 12: return 2;
    case 13: return 3;
    case 14: return 4;
    case 15: return 5;
    case 17: return 6;
    case 18: return 7;
    case 19: return 8;
    case 20: return 9;
    case 21: return 10;
    case 24: return 12;
    default: return 0;
  }
}

// F1-F8 give 0 and scan codes 59-66; F9, the second F10 key, and F10 give
// the F10 value; F12 gives 0 and 134, the picture key.
void FunctionKey(std::string& keys, int number) {
  if (number == 12) {
    Scan(keys, kScanF12);
    return;
  }
  if (number < 1 || number > 10) return;
  if (number >= 9) {
    Scan(keys, kScanF10);
    return;
  }
  Scan(keys, static_cast<uint8_t>(kScanF1 + number - 1));
}

// The code page 437 code of a character typed above ASCII (0 when it has none).
uint8_t Cp437Of(uint32_t codePoint) {
  static const auto table = [] {
    std::unordered_map<uint32_t, uint8_t> map;
    for (int code = 128; code < 256; ++code) map.emplace(Cp437ToUnicode(static_cast<uint8_t>(code)), code);
    return map;
  }();
  auto it = table.find(codePoint);
  return it == table.end() ? 0 : it->second;
}

}  // namespace

int KeyDecoder::WaitMillis() const {
  if (state_ == State::String || state_ == State::StringEscape || state_ == State::MouseX10) return kReplyWaitMs;
  if (state_ == State::Csi && !params_.empty() && params_[0] == '?') return kReplyWaitMs;
  return kEscapeWaitMs;
}

void KeyDecoder::Feed(const uint8_t* bytes, std::size_t count, Output* out) {
  for (std::size_t i = 0; i < count; ++i) {
    uint8_t b = bytes[i];
    switch (state_) {
      case State::Ground: Ground(b, out); break;
      case State::Escape:
        if (b == '[') {
          state_ = State::Csi;
          params_.clear();
        } else if (b == 'O') {
          state_ = State::Ss3;
          params_.clear();
        } else if (b == '_' || b == ']' || b == 'P' || b == '^' || b == 'X') {
          // APC, OSC, DCS, PM, SOS: control strings, which only terminals
          // send (kitty graphics answers by APC).
          state_ = State::String;
          stringKind_ = b;
          string_.clear();
        } else if (b == kEsc) {
          out->keys.push_back(static_cast<char>(kEsc));  // the first ESC was a key of its own
        } else {
          // ESC and then a key (or Alt+key): both are keys.
          out->keys.push_back(static_cast<char>(kEsc));
          state_ = State::Ground;
          Ground(b, out);
        }
        break;
      case State::Csi:
        if (b >= 0x20 && b <= 0x3F) {
          if (params_.size() < kMaxSequence) params_.push_back(static_cast<char>(b));
        } else if (b >= 0x40 && b <= 0x7E) {
          if (params_.empty() && b == '[') {
            state_ = State::LinuxFunction;  // the Linux console's "ESC [ [ A" = F1
          } else if (params_.empty() && b == 'M') {
            state_ = State::MouseX10;  // button, column and row follow, a byte each
            mouseLeft_ = 3;
          } else {
            state_ = State::Ground;
            if (params_.size() < kMaxSequence) FinishCsi(b, out);
          }
        } else {
          // Not part of a sequence: drop what was collected, take the byte anew.
          state_ = State::Ground;
          Ground(b, out);
        }
        break;
      case State::LinuxFunction:
        state_ = State::Ground;
        if (b >= 'A' && b <= 'E') {
          FunctionKey(out->keys, b - 'A' + 1);
        } else {
          Ground(b, out);
        }
        break;
      case State::Ss3:
        if ((b >= '0' && b <= '9') || b == ';') {
          if (params_.size() < kMaxSequence) params_.push_back(static_cast<char>(b));
        } else if (b >= 0x40 && b <= 0x7E) {
          state_ = State::Ground;
          FinishSs3(b, out);
        } else {
          state_ = State::Ground;
          Ground(b, out);
        }
        break;
      case State::String:
        if (b == kEsc) {
          state_ = State::StringEscape;
        } else if (b == kCtrlC) {
          out->interrupt = true;  // never part of a string: the user's, always heard
        } else if (b == kBel) {
          state_ = State::Ground;
          FinishString(out);
        } else if (stringKind_ == '_' && string_.size() < kMaxString) {
          string_.push_back(static_cast<char>(b));
        }
        break;
      case State::MouseX10:
        // Each byte is a value plus 32, or 0 for a position past 223; another
        // control byte is not part of one.
        if (b < 0x20 && b != 0) {
          state_ = State::Ground;
          Ground(b, out);
        } else if (--mouseLeft_ == 0) {
          state_ = State::Ground;
        }
        break;
      case State::StringEscape:
        if (b == '\\') {
          state_ = State::Ground;
          FinishString(out);
        } else {
          // An ESC that does not end the string starts a new sequence.
          state_ = State::Escape;
          --i;
        }
        break;
      case State::Utf8:
        if ((b & 0xC0) == 0x80) {
          codePoint_ = (codePoint_ << 6) | (b & 0x3F);
          if (--utf8Left_ == 0) {
            state_ = State::Ground;
            FinishUtf8(out);
          }
        } else {
          state_ = State::Ground;
          Ground(b, out);
        }
        break;
    }
  }
}

void KeyDecoder::Ground(uint8_t b, Output* out) {
  if (b == kEsc) {
    state_ = State::Escape;
  } else if (b == kCtrlC) {
    out->interrupt = true;
  } else if (b == kCtrlZ) {
    out->suspend = true;
  } else if (b == kDel) {
    out->keys.push_back(8);  // BACKSPACE, as most terminals send it
  } else if (b == 0) {
    // Ctrl-@ would look like the first byte of a two-byte key: not delivered.
  } else if (b < 0x80) {
    out->keys.push_back(static_cast<char>(b));
  } else if (b >= 0xC2 && b <= 0xDF) {
    state_ = State::Utf8;
    codePoint_ = b & 0x1F;
    utf8Left_ = 1;
  } else if (b >= 0xE0 && b <= 0xEF) {
    state_ = State::Utf8;
    codePoint_ = b & 0x0F;
    utf8Left_ = 2;
  } else if (b >= 0xF0 && b <= 0xF4) {
    state_ = State::Utf8;
    codePoint_ = b & 0x07;
    utf8Left_ = 3;
  }
  // Other bytes above ASCII are not the start of a character: dropped.
}

void KeyDecoder::FinishCsi(uint8_t final, Output* out) {
  if (!params_.empty() && (params_[0] == '?' || params_[0] == '>' || params_[0] == '=')) {
    if (params_[0] == '?' && final == 'c') {
      out->replies.push_back({TerminalReply::Kind::DeviceAttributes, Numbers(params_.substr(1))});
    }
    return;  // other private answers are not asked for
  }
  std::vector<int> values = Numbers(params_);
  int first = values.empty() ? 1 : values[0];
  int modifier = values.size() >= 2 ? values[1] : 1;
  switch (final) {
    case 'A':
    case 'B':
    case 'C':
    case 'D': Arrow(out->keys, static_cast<char>(final), ShiftIn(modifier)); break;
    case 'a':
    case 'b':
    case 'c':
    case 'd':
      // rxvt's Shift+arrows.
      if (params_.empty()) Arrow(out->keys, static_cast<char>(final - 'a' + 'A'), true);
      break;
    case '~':
      if (modifier <= 1) FunctionKey(out->keys, FunctionKeyOfTilde(first));
      break;  // Home, End, Insert, Delete, the page keys and modified keys: none
    case 'Z': Scan(out->keys, kScanShiftTab); break;
    case 't':
      if (values.size() == 3 && (values[0] == 4 || values[0] == 6)) {
        out->replies.push_back({values[0] == 4 ? TerminalReply::Kind::WindowPixels : TerminalReply::Kind::CellPixels,
                                {values[1], values[2]}});
      }
      break;
    default: break;  // keys the PC did not have, and answers not asked for
  }
}

void KeyDecoder::FinishSs3(uint8_t final, Output* out) {
  std::vector<int> values = Numbers(params_);
  int modifier = values.empty() ? 1 : values.back();
  if (final >= 'A' && final <= 'D') {
    Arrow(out->keys, static_cast<char>(final), ShiftIn(modifier));
  } else if (final >= 'P' && final <= 'S') {
    if (modifier <= 1) FunctionKey(out->keys, final - 'P' + 1);
  } else if (final >= 'p' && final <= 'y') {
    out->keys.push_back(static_cast<char>('0' + (final - 'p')));  // keypad digits
  } else {
    switch (final) {
      case 'M': out->keys.push_back(13); break;
      case 'j': out->keys.push_back('*'); break;
      case 'k': out->keys.push_back('+'); break;
      case 'l': out->keys.push_back(','); break;
      case 'm': out->keys.push_back('-'); break;
      case 'n': out->keys.push_back('.'); break;
      case 'o': out->keys.push_back('/'); break;
      case 'X': out->keys.push_back('='); break;
      default: break;
    }
  }
}

void KeyDecoder::FinishString(Output* out) {
  // Kitty graphics answer, by APC: "G<keys>;<message>". Any other string
  // is no key and no answer asked for.
  if (stringKind_ != '_' || string_.empty() || string_[0] != 'G') return;
  std::size_t semicolon = string_.find(';');
  std::string keys = string_.substr(1, semicolon == std::string::npos ? std::string::npos : semicolon - 1);
  std::string message = semicolon == std::string::npos ? "" : string_.substr(semicolon + 1);
  std::string idKey = "i=" + std::to_string(kKittyQueryId);
  bool ours = false;
  std::size_t start = 0;
  while (start <= keys.size()) {
    std::size_t comma = keys.find(',', start);
    std::string key = keys.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
    if (key == idKey) ours = true;
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  if (!ours) return;
  out->replies.push_back(
      {message == "OK" ? TerminalReply::Kind::KittyGraphicsOk : TerminalReply::Kind::KittyGraphicsError, {}});
}

void KeyDecoder::FinishUtf8(Output* out) {
  uint8_t code = Cp437Of(codePoint_);
  if (code != 0) out->keys.push_back(static_cast<char>(code));
}

void KeyDecoder::Expire(Output* out) {
  switch (state_) {
    case State::Escape: out->keys.push_back(static_cast<char>(kEsc)); break;
    case State::Csi:
      if (params_.empty()) {
        out->keys.push_back(static_cast<char>(kEsc));
        out->keys.push_back('[');
      }
      break;
    case State::Ss3:
      if (params_.empty()) {
        out->keys.push_back(static_cast<char>(kEsc));
        out->keys.push_back('O');
      }
      break;
    default: break;
  }
  state_ = State::Ground;
  params_.clear();
  string_.clear();
}

}  // namespace plot
