/*
 * Exercises the memory that a module and its host share: frames published by one side and read
 * whole by the other, and a count of keys given less keys taken. In the frame test a second thread
 * plays the module, writing cells and flushing a ProcessLink, while the test thread polls the pipe
 * and reads frames. The key tests check how the count falls as keys are taken, by hand or by
 * PipeKeys reading a pipe.
 */
#include "platform/host/shared_machine.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <memory>
#include <thread>

#include "platform/host/process_link.h"

namespace plot {
namespace {

std::unique_ptr<SharedMachine> NewShared() {
  auto shared = std::make_unique<SharedMachine>();
  // PowerOn is given only the machine, so zeroing the whole block first is what sets the rest of
  // it, such as the key counts, to zero.
  std::memset(shared.get(), 0, sizeof(SharedMachine));
  PowerOn(shared->machine, DisplayConfig::Colour);
  return shared;
}

TEST(SharedMachine, NoFrameBeforeTheFirstFlush) {
  auto shared = NewShared();
  MachineState frame{};
  EXPECT_FALSE(ReadFrame(*shared, &frame));
  PublishFrame(*shared);
  ASSERT_TRUE(ReadFrame(*shared, &frame));
  EXPECT_EQ(frame.magic, kMachineMagic);
}

// A module that rewrites the whole screen as fast as it can, one cell at a
// time, flushing after each screen: every frame the host takes shows one
// screen whole.
TEST(SharedMachine, AFastWriterNeverHasAHalfWrittenFramePresented) {
  auto shared = NewShared();
  int frames[2];
  // Neither end blocks: the drain loop below ends once the pipe is empty, and a write to a full
  // pipe returns at once.
  ASSERT_EQ(::pipe2(frames, O_NONBLOCK), 0);
  constexpr int kScreens = 3000;
  std::atomic<bool> done{false};
  std::thread module([&] {
    ProcessLink link(frames[1], *shared);
    for (int screen = 0; screen < kScreens; ++screen) {
      // Neighbouring screens differ in their letter (25 is Z, 26 is A again), so a frame mixing
      // two of them holds two letters.
      const uint8_t letter = static_cast<uint8_t>('A' + screen % 26);
      for (int cell = 0; cell < 80 * 25; ++cell) shared->machine.colourMemory[cell * 2] = letter;
      link.Flush();
    }
    done = true;
  });
  auto frame = std::make_unique<MachineState>();
  int taken = 0;
  int torn = 0;
  // The module may finish before the first read, so the loop goes on until at least one frame was
  // taken.
  while (!done || taken == 0) {
    pollfd p{frames[0], POLLIN, 0};
    ::poll(&p, 1, 10);
    char drain[256];
    while (::read(frames[0], drain, sizeof drain) > 0) {
    }
    if (!ReadFrame(*shared, frame.get())) continue;
    ++taken;
    const uint8_t first = frame->colourMemory[0];
    for (int cell = 1; cell < 80 * 25; ++cell) {
      if (frame->colourMemory[cell * 2] != first) {
        ++torn;
        break;
      }
    }
  }
  module.join();
  ::close(frames[0]);
  ::close(frames[1]);
  EXPECT_GT(taken, 0);
  EXPECT_EQ(torn, 0) << "of " << taken << " frames";
}

TEST(SharedMachine, KeysWaitingCountsGivenLessTaken) {
  auto shared = NewShared();
  EXPECT_EQ(KeysWaiting(*shared), 0u);
  for (int i = 0; i < 3; ++i) CountKeyGiven(*shared);
  CountKeyTaken(*shared);
  EXPECT_EQ(KeysWaiting(*shared), 2u);
}

// The module counts whole keys: a cursor key is two bytes and one key.
TEST(SharedMachine, PipeKeysCountWholeKeys) {
  auto shared = NewShared();
  int keys[2];
  ASSERT_EQ(::pipe(keys), 0);
  const std::string typed = std::string("a") + kKeyDown + "b";
  ASSERT_EQ(::write(keys[1], typed.data(), typed.size()), static_cast<ssize_t>(typed.size()));
  // The bytes went straight into the pipe, so the giving side's count is made here by hand: four
  // bytes, three keys.
  for (int i = 0; i < 3; ++i) CountKeyGiven(*shared);
  PipeKeys source(keys[0], *shared);
  uint8_t byte = 0;
  ASSERT_TRUE(source.PollByte(&byte));
  EXPECT_EQ(KeysWaiting(*shared), 2u);
  ASSERT_TRUE(source.PollByte(&byte));
  EXPECT_EQ(byte, 0);
  EXPECT_EQ(KeysWaiting(*shared), 2u) << "half a cursor key is not a key";
  EXPECT_EQ(source.WaitByte(), 80);
  EXPECT_EQ(KeysWaiting(*shared), 1u);
  EXPECT_EQ(source.WaitByte(), 'b');
  EXPECT_EQ(KeysWaiting(*shared), 0u);
  ::close(keys[0]);
  ::close(keys[1]);
}

}  // namespace
}  // namespace plot
