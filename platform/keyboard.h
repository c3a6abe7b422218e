#pragma once

#include <cstdint>
#include <deque>
#include <string>

#include "platform/machine.h"

// The keyboard of the virtual PC. A key value is one character, or two for
// cursor and function keys: code 0 followed by the scan code.
namespace plot {

inline const std::string kKeyUp{'\0', char(72)};
inline const std::string kKeyDown{'\0', char(80)};
inline const std::string kKeyLeft{'\0', char(75)};
inline const std::string kKeyRight{'\0', char(77)};
inline const std::string kKeyF10{'\0', char(68)};
inline constexpr char kEnter = 13;
inline constexpr char kBackspace = 8;
inline constexpr char kEscape = 27;
inline const std::string kEscapeText(1, kEscape);

// Where the bytes of key values come from: the host's key pipe, or a test's
// key script.
class KeySource {
 public:
  virtual ~KeySource() = default;
  // Takes one byte if one is waiting; never blocks.
  virtual bool PollByte(uint8_t* byte) = 0;
  // Blocks until a byte comes. A test script that has run out throws
  // KeyScriptExhausted instead of blocking.
  virtual uint8_t WaitByte() = 0;
};

class HostLink;

// What sees every key before the module does, and every wait for a key
// (the picture key's pictures).
class KeyHook {
 public:
  virtual ~KeyHook() = default;
  // True when the key is the hook's: it never reaches the module.
  virtual bool TakeKey(const std::string& key) = 0;
  // Around each wait for a key: before the flush, and when a key came.
  virtual void BeforeWait() = 0;
  virtual void AfterWait() = 0;
};

class Keyboard {
 public:
  Keyboard(MachineState& machine, KeySource& source, HostLink& link)
      : machine_(machine), source_(source), link_(link) {}

  // The key waiting, or an empty text when none is (no wait, no echo).
  std::string Poll();
  // Waits for a key (the screen is flushed to the host first).
  std::string Wait();

  // Binds F10 to return the given text instead of code 0, 68.
  void BindF10(const std::string& text);

  // A key the hook takes never reaches the module: Poll and Wait go on as
  // if it had not been pressed.
  void UseHook(KeyHook* hook) { hook_ = hook; }

 private:
  std::string Translate(std::string key);
  // The next key value; empty when none is waiting and block is false.
  std::string Next(bool block);
  MachineState& machine_;
  KeySource& source_;
  HostLink& link_;
  std::deque<char> pending_;  // the rest of an F10 binding being delivered
  KeyHook* hook_ = nullptr;
};

}  // namespace plot
