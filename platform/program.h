#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <type_traits>

#include "platform/machine.h"

// Program control of the virtual PC: hand-over to another module by file
// name, stopping the system, pauses in counting steps, and the typed block
// handed from one program to the next.
namespace plot {

class HostLink;

class Program {
 public:
  Program(MachineState& machine, HostLink& link, std::string modulesDir, long pauseStepMicros)
      : machine_(machine), link_(link), modulesDir_(std::move(modulesDir)), pauseStepMicros_(pauseStepMicros) {}

  // Starts the module file ("MAIN.GT", "A:PLOTGFX.GT"); the drive prefix is
  // dropped and the file looked up in the modules folder. Returns only on
  // failure: kErrFileNotFound when the file is not there, kErrBadFileName for
  // a name that is not a module file name.
  int Chain(std::string_view fileName);

  // Chain, handing a block of values to the started program alone.
  template <typename Block>
  int ChainWith(std::string_view fileName, const Block& block) {
    static_assert(std::is_trivially_copyable_v<Block> && sizeof(Block) <= kHandoverBlockSize);
    SetHandover(fileName, &block, sizeof(Block));
    int err = Chain(fileName);
    ClearHandover();
    return err;
  }

  // Takes the block handed to this module (and clears it). Returns false when
  // none was handed to it, or one of another size.
  template <typename Block>
  bool TakeHandover(std::string_view moduleName, Block* block) {
    static_assert(std::is_trivially_copyable_v<Block> && sizeof(Block) <= kHandoverBlockSize);
    return TakeHandoverBytes(moduleName, block, sizeof(Block));
  }

  // Ends the whole system at the user's wish.
  [[noreturn]] void Stop();
  // Ends the whole system after a failure it cannot go on from; the screen
  // stays for the user to read, with the reason (one short line, kept in
  // the machine for the host) after it.
  [[noreturn]] void StopOnError(std::string_view reason);

  // Waits for the given number of counting steps (the screen is shown first).
  void Pause(long steps);

  // The name of the module this program runs ("WHAT"), as its run entry
  // gave it; the shared services know the module by it.
  const std::string& Name() const { return name_; }
  void SetName(std::string_view name) { name_ = name; }

  const std::string& ModulesDir() const { return modulesDir_; }
  // The module name of a file name: "A:PLOTGFX.GT" -> "PLOTGFX"; empty when
  // the name is not of that form.
  static std::string ModuleName(std::string_view fileName);

 private:
  void SetHandover(std::string_view fileName, const void* bytes, std::size_t size);
  void ClearHandover();
  bool TakeHandoverBytes(std::string_view moduleName, void* bytes, std::size_t size);

  MachineState& machine_;
  HostLink& link_;
  std::string modulesDir_;
  long pauseStepMicros_;
  std::string name_;
};

}  // namespace plot
