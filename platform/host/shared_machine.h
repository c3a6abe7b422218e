#pragma once

#include <cstdint>

#include "platform/machine.h"

// The memory a host shares with its module processes: the machine the
// module writes, the copy of it the module publishes at every flush point,
// and the counts of keys given and taken. The host reads only the published
// copy, so it never shows a screen the module is still writing.
namespace plot {

// The keys the old machine's keyboard buffer held; a further key beeped.
inline constexpr uint32_t kKeyBufferKeys = 15;

struct SharedMachine {
  MachineState machine;
  uint32_t frameSequence;  // odd while the module writes `frame`
  uint32_t keysGiven;      // keys the host has put into the key pipe
  uint32_t keysTaken;      // keys the module has read from it
  MachineState frame;      // the machine at the module's last flush point
};

// Module side: copies the machine into the published frame.
void PublishFrame(SharedMachine& shared);

// Host side: copies the last published frame. Returns false when none has
// been published yet.
bool ReadFrame(const SharedMachine& shared, MachineState* frame);

// Keys not yet read by the module.
uint32_t KeysWaiting(const SharedMachine& shared);
// Counts one key put into the key pipe (host) or read from it (module).
void CountKeyGiven(SharedMachine& shared);
void CountKeyTaken(SharedMachine& shared);

}  // namespace plot
