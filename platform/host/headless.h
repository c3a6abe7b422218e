#pragma once

#include <deque>
#include <functional>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/pc.h"

// The headless machine: a Pc in plain memory with a scripted keyboard, for
// tests and recordings. Nothing is shown; tests read the machine directly.
namespace plot {

// Thrown when a module waits for a key that the script does not have, so a
// test fails instead of hanging.
struct KeyScriptExhausted : std::runtime_error {
  KeyScriptExhausted() : std::runtime_error("key script ran out") {}
};

// When the user of a script types a key: ahead of time (a module that
// looks at the keyboard finds it at once), only when the module waits for a
// key, or while the module works, after it has looked at the keyboard a
// number of times and found nothing.
enum class Typed { Ahead, WhenAsked, AfterPolls };

class ScriptKeys : public KeySource {
 public:
  // Queues key values: characters as they stand, "\r" for ENTER, and the
  // two-byte values of kKeyUp etc.
  void Add(const std::string& keys, Typed typed = Typed::Ahead);
  // Keys typed while the module works: they arrive after emptyPolls looks
  // at the keyboard that found nothing, once the keys before them are taken.
  void AddAfterPolls(int emptyPolls, const std::string& keys);
  bool PollByte(uint8_t* byte) override;
  uint8_t WaitByte() override;
  bool Empty() const { return bytes_.empty(); }
  std::size_t Remaining() const { return bytes_.size(); }

 private:
  struct Byte {
    uint8_t value;
    Typed typed;
    int polls;  // for AfterPolls: the empty looks still to come
  };
  std::deque<Byte> bytes_;
};

class HeadlessLink : public HostLink {
 public:
  void Flush() override {
    ++flushes;
    if (onFlush) onFlush();
  }
  void SleepMicros(long micros) override {
    pausedMicros += micros;
    ++pauses;
  }
  // Every module file is there but those taken away (missingModules).
  bool ModuleFilePresent(const std::string& path) const override;
  void Exec(const std::string& moduleName, const std::string& path) override;
  [[noreturn]] void Stop(StopKind kind) override;
  // The PNG picture of the screen (WriteScreenPng).
  bool SaveScreenPicture(const MachineState& machine, const std::string& path) override;

  // Called at every flush point, e.g. to act when a prompt is on the screen.
  std::function<void()> onFlush;
  std::set<std::string> missingModules;  // by module name ("MAIN")
  long flushes = 0;
  long pauses = 0;
  long pausedMicros = 0;
};

struct RunResult {
  bool handedOver = false;      // ended by a hand-over
  bool stopped = false;         // ended by stopping the system
  bool stoppedOnError = false;  // the system stopped on its own (stopped is set too)
  bool returned = false;        // the module function returned
  bool keysRanOut = false;      // waited for a key the script did not have
  std::string target;           // module name of the hand-over ("MAIN")
};

class HeadlessPc {
 public:
  // Creates a machine with fresh temporary disk, drive A and modules folders
  // (removed again at destruction), every module file present (a hand-over
  // to any module succeeds), and pauses of
  // pauseStepMicros a counting step (0: pauses take no time but are counted),
  // and a picture at every wait for a key in snapshotDir when it is given.
  explicit HeadlessPc(DisplayConfig display = DisplayConfig::Colour, long pauseStepMicros = 0,
                      const std::string& snapshotDir = {});
  ~HeadlessPc();
  HeadlessPc(const HeadlessPc&) = delete;
  HeadlessPc& operator=(const HeadlessPc&) = delete;

  // Runs a module function until it hands over, stops, returns or runs out
  // of keys. The named form runs it as that module (Program::Name), as the
  // module's program would: RunProgram("WHAT", ...) <-> Run("WHAT", ...).
  RunResult Run(const std::function<void(Pc&)>& module);
  RunResult Run(std::string_view moduleName, const std::function<void(Pc&)>& module);

  void Keys(const std::string& keys) { keys_.Add(keys); }
  // Types a line and ENTER.
  void Line(const std::string& text) { keys_.Add(text + "\r"); }
  // The same, typed only when the module waits for them, so that a module
  // looking at the keyboard while it works does not take them.
  void KeysWhenAsked(const std::string& keys) { keys_.Add(keys, Typed::WhenAsked); }
  void LineWhenAsked(const std::string& text) { keys_.Add(text + "\r", Typed::WhenAsked); }
  // Keys pressed while the module works (see ScriptKeys::AddAfterPolls).
  void KeysAfterPolls(int emptyPolls, const std::string& keys) { keys_.AddAfterPolls(emptyPolls, keys); }

  // Module files: present by default; RemoveModule makes a hand-over to the
  // module fail, InstallModule puts it back.
  void RemoveModule(const std::string& name);
  void InstallModule(const std::string& name);

  // Files on the drives (current drive unless the name has "A:").
  void WriteFile(const std::string& name, const std::string& bytes);
  std::string ReadFile(const std::string& name) const;
  bool FileExists(const std::string& name) const;
  // Copies a delivered file from the data folder onto a drive.
  void CopyDataFile(const std::string& dataName, const std::string& diskName);

  // What the printer received.
  std::string PrinterOutput() const;

  // The screen of the active display: one row as text, a cell's code page
  // 437 code, attribute, and the whole screen as 25 lines.
  std::string Row(int row) const { return pc_.console.RowText(row); }
  // The text of length cells from the 1-based column on (UTF-8).
  std::string Text(int row, int column, int length) const;
  std::string Screen() const;
  uint8_t Attr(int row, int column) const { return pc_.console.CellAttribute(row, column); }
  // Graphics-mode text of a row (the shadow grid) and a pixel.
  std::string GraphicsRow(int row) const;
  int Pixel(int x, int y) const { return pc_.console.Point(x, y); }
  // The graphics screen as a 320x200 PNG picture.
  bool SavePng(const std::string& path) const;
  // The active display as the user's pictures and the window show it, at a
  // whole scale (640x400 pixels at scale 1; WriteScreenPng).
  bool SaveScreenPng(const std::string& path, int scale = 1) const;

  Pc& pc() { return pc_; }
  MachineState& machine() { return *machine_; }
  HeadlessLink& link() { return link_; }
  ScriptKeys& keys() { return keys_; }
  const PcConfig& config() const { return config_; }

 private:
  std::string root_;
  PcConfig config_;
  MachineState* machine_;
  ScriptKeys keys_;
  HeadlessLink link_;
  Pc pc_;
};

}  // namespace plot
