/*
 * Turns the source's bytes into key values and shows them to the hook before the module gets them.
 * The rest of an F10 binding waits in pending_ and goes out before new bytes are read.
 */
#include "platform/keyboard.h"

#include <cstring>

#include "platform/link.h"

namespace plot {

void Keyboard::BindF10(const std::string& text) {
  // At most 15 characters are kept, so the zeroed last byte still ends the text for Translate.
  const std::size_t n = std::min(text.size(), kF10BindingSize - 1);
  std::memset(machine_.f10Binding, 0, kF10BindingSize);
  std::memcpy(machine_.f10Binding, text.data(), n);
  machine_.f10Bound = 1;
}

std::string Keyboard::Translate(std::string key) {
  if (key == kKeyF10 && machine_.f10Bound) {
    const std::string binding(machine_.f10Binding);
    if (binding.empty()) return {};
    for (std::size_t i = 1; i < binding.size(); ++i) pending_.push_back(binding[i]);
    return binding.substr(0, 1);
  }
  return key;
}

std::string Keyboard::Next(bool block) {
  if (!pending_.empty()) {
    std::string key(1, pending_.front());
    pending_.pop_front();
    return key;
  }
  for (;;) {
    uint8_t byte = 0;
    if (block) byte = source_.WaitByte();
    else if (!source_.PollByte(&byte)) return {};
    std::string key(1, static_cast<char>(byte));
    // Code 0 is half a key: even a poll blocks here for its scan code.
    if (byte == 0) key += static_cast<char>(source_.WaitByte());
    key = Translate(key);
    // With F10 bound to an empty text, a wait reads on and a poll returns empty.
    if (!key.empty() || !block) return key;
  }
}

std::string Keyboard::Poll() {
  std::string key = Next(false);
  if (hook_ && hook_->TakeKey(key)) return {};
  return key;
}

std::string Keyboard::Wait() {
  for (;;) {
    if (hook_) hook_->BeforeWait();
    // Waiting for a key is a flush point, typed-ahead keys or not.
    link_.Flush();
    std::string key = Next(false);
    if (key.empty()) key = Next(true);
    if (hook_) hook_->AfterWait();
    if (!hook_ || !hook_->TakeKey(key)) return key;
  }
}

}  // namespace plot
