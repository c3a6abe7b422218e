/*
 * Passes whole machine snapshots between two processes without a lock, and counts keys in transit.
 * The writer makes the sequence odd, copies, then makes it even; the reader keeps a copy only if
 * the sequence was even and unchanged around it.
 */
#include "platform/host/shared_machine.h"

#include <sched.h>

#include <atomic>
#include <cstring>

namespace plot {
namespace {

constexpr int kReadTries = 100000;

// The counters are written by one process and read by the other.
std::atomic_ref<uint32_t> Counter(const uint32_t& value) {
  return std::atomic_ref<uint32_t>(const_cast<uint32_t&>(value));
}

}  // namespace

// Needs a single writer, since the sequence is loaded and stored separately. The first publication
// takes it from 0 through 1 to 2.
void PublishFrame(SharedMachine& shared) {
  auto sequence = Counter(shared.frameSequence);
  const uint32_t before = sequence.load(std::memory_order_relaxed);
  sequence.store(before + 1, std::memory_order_relaxed);
  // Keeps the odd number visible ahead of the copied bytes.
  std::atomic_thread_fence(std::memory_order_release);
  std::memcpy(&shared.frame, &shared.machine, sizeof(MachineState));
  sequence.store(before + 2, std::memory_order_release);
}

// Use `frame` only after true: a failed try may have left a mixed copy in it.
bool ReadFrame(const SharedMachine& shared, MachineState* frame) {
  auto sequence = Counter(shared.frameSequence);
  // A module copies for microseconds; one that never finishes has died.
  for (int tries = 0; tries < kReadTries; ++tries) {
    const uint32_t before = sequence.load(std::memory_order_acquire);
    if (before == 0) return false;
    if (before & 1) {
      sched_yield();
      continue;
    }
    std::memcpy(frame, &shared.frame, sizeof(MachineState));
    std::atomic_thread_fence(std::memory_order_acquire);
    if (sequence.load(std::memory_order_relaxed) == before) return true;
  }
  return false;
}

uint32_t KeysWaiting(const SharedMachine& shared) {
  // Unsigned subtraction survives counter wrap: 2 given and 4294967295 taken leaves 3.
  return Counter(shared.keysGiven).load(std::memory_order_acquire) -
         Counter(shared.keysTaken).load(std::memory_order_acquire);
}

void CountKeyGiven(SharedMachine& shared) { Counter(shared.keysGiven).fetch_add(1, std::memory_order_acq_rel); }

void CountKeyTaken(SharedMachine& shared) { Counter(shared.keysTaken).fetch_add(1, std::memory_order_acq_rel); }

}  // namespace plot
