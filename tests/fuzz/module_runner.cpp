// The module runner: a module of the system run headless with fuzzed keys
// over fuzzed disk files, following its hand-overs from module to module as
// the real chain would. A crash, a sanitizer report, a hang (a run that
// keeps flushing or polling after its keys are gone, beyond a bound), a
// temporary file left behind at a hand-over, or a stop on the system's own
// when every file on the disk is good, is a fault.
//
// The input: byte 0 picks the first module (kSystemModules), byte 1 the
// display and whether the disk files are fuzzed; then sections separated
// by kSectionMark: the keys, then files, each section a byte that picks the
// file (kRunnerFiles) followed by its bytes. Without fuzzed files the disk
// is a fresh one holding the delivered files only.
#include <dirent.h>
#include <stdio.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "platform/console.h"
#include "platform/error_codes.h"
#include "platform/host/headless.h"
#include "shared/profile.h"
#include "start/first_run.h"
#include "tests/fuzz/fuzz_targets.h"
#include "tests/support/system_modules.h"

namespace plot::fuzz {
namespace {

constexpr std::string_view kSectionMark = "\xfe\xfd";
constexpr std::string_view kGarden = "GARDEN";
// Modules one input may pass through (a hand-over each).
constexpr int kChainBound = 12;
// Flushes and polls a run may make: a fixed allowance and so many per key
// byte read. A module that goes on past that without reading keys hangs.
constexpr long kFlushAllowance = 20000;
constexpr long kFlushesPerKey = 400;

constexpr uint8_t kFuzzedFilesFlag = 0x04;

// The files an input may put on the disk, by their section's first byte.
const std::vector<std::string>& RunnerFiles() {
  static const std::vector<std::string> files = [] {
    const std::string g(kGarden);
    std::vector<std::string> list = {"GNAME.GT",    g + ".WHR",    g + ".WHT",  g + ".HOW",   g + ".WHN",
                                     "VGDIMTAB.GT", "VGLAYTAB.GT", "A:HELP.GT", "A:LOGO.BAS", "MAP.BAS"};
    for (int region = 1; region <= 7; ++region) list.push_back("A:VEGWHEN" + std::to_string(region) + ".GT");
    return list;
  }();
  return files;
}

struct DeliveredCopy {
  std::string diskName;  // "A:HELP.GT" or "VGDIMTAB.GT"
  std::string bytes;
};

// The delivered files as START puts them on the diskette, read once.
const std::vector<DeliveredCopy>& DeliveredCopies() {
  static const std::vector<DeliveredCopy> copies = [] {
    std::vector<DeliveredCopy> all;
    for (const DeliveredFile& file : DeliveredFiles()) {
      std::ifstream in(std::string(PLOT_SOURCE_DATA_DIR) + "/" + file.name, std::ios::binary);
      std::stringstream bytes;
      bytes << in.rdbuf();
      all.push_back({(file.onDriveA ? "A:" : "") + file.name, bytes.str()});
    }
    return all;
  }();
  return copies;
}

// The keys of one run: taken in order; once they are gone a wait ends the
// module (KeyScriptExhausted) and polls are counted with the flushes.
class BoundedKeys : public KeySource {
 public:
  BoundedKeys(std::string_view bytes, long* events) : bytes_(bytes), events_(events) {}
  bool PollByte(uint8_t* byte) override {
    ++*events_;
    if (pos_ >= bytes_.size()) return false;
    *byte = static_cast<uint8_t>(bytes_[pos_++]);
    return true;
  }
  uint8_t WaitByte() override {
    if (pos_ >= bytes_.size()) throw KeyScriptExhausted();
    return static_cast<uint8_t>(bytes_[pos_++]);
  }
  std::size_t Used() const { return pos_; }

 private:
  std::string_view bytes_;
  std::size_t pos_ = 0;
  long* events_;
};

class Runner {
 public:
  Runner() : root_(ScratchDir() + "/runner") {
    std::filesystem::create_directories(root_ + "/disk");
    std::filesystem::create_directories(root_ + "/drivea");
    std::filesystem::create_directories(root_ + "/modules");
    for (const std::string& name : ModuleNames()) WriteScratchFile(root_ + "/modules/" + name + ".GT", "stand-in\n");
    config_.diskDir = root_ + "/disk";
    config_.driveADir = root_ + "/drivea";
    config_.modulesDir = root_ + "/modules";
    config_.printer = root_ + "/LPT1.TXT";
    config_.pauseStepMicros = 0;
  }

  void Run(std::string_view input) {
    if (input.size() < 2) return;
    const std::size_t moduleCount = std::size(kSystemModules);
    std::string_view module = kSystemModules[static_cast<uint8_t>(input[0]) % moduleCount].name;
    const auto flags = static_cast<uint8_t>(input[1]);
    const DisplayConfig display = flags % 3 == 0   ? DisplayConfig::Colour
                                  : flags % 3 == 1 ? DisplayConfig::Mono
                                                   : DisplayConfig::Both;
    const bool fuzzedFiles = (flags & kFuzzedFilesFlag) != 0;

    std::vector<std::string_view> sections;
    std::string_view rest = input.substr(2);
    for (;;) {
      const std::size_t mark = rest.find(kSectionMark);
      sections.push_back(rest.substr(0, mark));
      if (mark == std::string_view::npos) break;
      rest.remove_prefix(mark + kSectionMark.size());
    }
    PrepareDisk(fuzzedFiles, sections);
    config_.display = display;
    PowerOn(machine_, display);

    long events = 0;
    BoundedKeys keys(sections[0], &events);
    HeadlessLink link;
    link.onFlush = [&] {
      ++events;
      if (events > kFlushAllowance + kFlushesPerKey * static_cast<long>(keys.Used()))
        throw FuzzFailure("hang: " + std::string(module) + " goes on flushing and polling without reading keys\n" +
                          ScreenText());
    };
    const bool trace = std::getenv("PLOT_FUZZ_TRACE") != nullptr;
    for (int hop = 0; hop < kChainBound; ++hop) {
      const ModuleMain main = SystemModuleMain(module);
      if (trace)
        std::fprintf(stderr, "module %.*s%s\n", static_cast<int>(module.size()), module.data(),
                     main ? "" : " (not built)");
      if (!main) break;  // a module not built yet
      std::string next;
      try {
        Pc pc(machine_, keys, link, config_);
        pc.program.SetName(module);
        main(pc);
        break;
      } catch (const ModuleEnded& end) {
        if (end.kind == ModuleEnded::Kind::Stop) {
          if (end.stopKind == StopKind::OnError && !fuzzedFiles)
            throw FuzzFailure(std::string(module) + " stopped the system on its own over good files: " +
                              machine_.stopReason + "\n" + ScreenText());
          break;
        }
        next = end.target;
      } catch (const KeyScriptExhausted&) {
        break;
      }
      Require(Disk(config_.diskDir, config_.driveADir).RemoveStaleTemporaries() == 0,
              std::string(module) + " handed over with a save's temporary file left");
      moduleName_ = next;
      module = moduleName_;
    }
    if (trace)
      std::fprintf(stderr, "after %zu of %zu keys:\n%s", keys.Used(), sections[0].size(), ScreenText().c_str());
    Require(Disk(config_.diskDir, config_.driveADir).RemoveStaleTemporaries() == 0,
            std::string(module) + " ended with a save's temporary file left");
  }

 private:
  static void EmptyFolder(const std::string& dir) {
    DIR* folder = ::opendir(dir.c_str());
    if (!folder) return;
    std::vector<std::string> names;
    while (const dirent* entry = ::readdir(folder)) {
      const std::string name = entry->d_name;
      if (name != "." && name != "..") names.push_back(name);
    }
    ::closedir(folder);
    for (const std::string& name : names) std::filesystem::remove_all(dir + "/" + name);
  }

  std::string HostPath(const std::string& name) const {
    if (name.size() > 2 && name[1] == ':') return config_.driveADir + "/" + name.substr(2);
    return config_.diskDir + "/" + name;
  }

  void PrepareDisk(bool fuzzedFiles, const std::vector<std::string_view>& sections) {
    EmptyFolder(config_.diskDir);
    EmptyFolder(config_.driveADir);
    ::unlink(config_.printer.c_str());
    std::map<std::string, std::string_view> files;
    for (const DeliveredCopy& copy : DeliveredCopies()) files[copy.diskName] = copy.bytes;
    if (fuzzedFiles) {
      files["GNAME.GT"] = "GARDEN\r\n";
      const std::vector<std::string>& names = RunnerFiles();
      for (std::size_t i = 1; i < sections.size(); ++i) {
        if (sections[i].empty()) continue;
        files[names[static_cast<uint8_t>(sections[i][0]) % names.size()]] = sections[i].substr(1);
      }
    }
    for (const auto& [name, bytes] : files) WriteScratchFile(HostPath(name), bytes);
  }

  std::string ScreenText() const {
    std::string text;
    for (int row = 1; row <= kTextRows; ++row) text += DisplayRowText(machine_, row) + "\n";
    return text;
  }

  std::string root_;
  PcConfig config_;
  MachineState machine_{};
  std::string moduleName_;
};

void RunModules(std::string_view input) {
  static Runner* runner = new Runner();
  runner->Run(input);
}

int ModuleIndex(std::string_view name) {
  for (std::size_t i = 0; i < std::size(kSystemModules); ++i)
    if (kSystemModules[i].name == name) return static_cast<int>(i);
  return 0;
}

std::string Input(std::string_view module, uint8_t flags, std::string_view keys,
                  const std::vector<std::pair<std::string, std::string>>& files = {}) {
  std::string input;
  input += static_cast<char>(ModuleIndex(module));
  input += static_cast<char>(flags);
  input += keys;
  const std::vector<std::string>& names = RunnerFiles();
  for (const auto& [name, bytes] : files) {
    std::size_t index = 0;
    while (index < names.size() && names[index] != name) ++index;
    input += kSectionMark;
    input += static_cast<char>(index);
    input += bytes;
  }
  return input;
}

// A delivered file as a fuzzed one, with keys that make a module read it.
std::string FileSeed(std::string_view dataName, std::string_view bytes) {
  const std::string name(dataName);
  if (name == "HELP.GT") return Input("MAIN", kFuzzedFilesFlag, "?\r\r\r\r", {{"A:HELP.GT", std::string(bytes)}});
  if (name == "LOGO.BAS") return Input("START", kFuzzedFilesFlag, "\r\r", {{"A:LOGO.BAS", std::string(bytes)}});
  if (name == "MAP.BAS")
    return Input("WHERE", kFuzzedFilesFlag, "\r50\r40\r1\r1\r?\r", {{"MAP.BAS", std::string(bytes)}});
  if (name == "VGDIMTAB.GT")
    return Input("WHAT", kFuzzedFilesFlag, "\r12" + kKeyDown + "/\x1b\r", {{"VGDIMTAB.GT", std::string(bytes)}});
  return Input("START", kFuzzedFilesFlag, "\r", {{"A:" + name, std::string(bytes)}});
}

// A garden walked from the title screen: WHERE's description, WHAT's
// choice, then the main menu's stop.
const std::string kWalk = "\r1GARDEN\r50\r40\r1\r1\r3\r4\r7\r2\r12" + kKeyDown + "/\x1b\r6";

// A first step into every module: over a fresh disk, and over a garden
// described, with vegetables chosen, laid out and dated.
std::vector<std::string> EveryModuleSeeds() {
  const std::vector<std::pair<std::string, std::string>> garden = {
      {"GARDEN.WHR", " 50 , 40 ,1, 1 , 3 , 4 \r\n"},
      {"GARDEN.WHT", "ASPARAGS, 2 , 23 , 36 , \r\nBEANS, 4 , .7 , 72 ,Y\r\n"},
      {"GARDEN.HOW", "ASPARAGS, 0 , 36 , 0 , 4 , 1 \r\nBEANS, 0 , 36 , 4 , 10 , 3 \r\n"},
      {"GARDEN.WHN", "ASPARAGS,0401,0415\r\nBEANS,0501,0625\r\n"}};
  std::vector<std::string> seeds;
  for (const SystemModule& module : kSystemModules) {
    seeds.push_back(Input(module.name, 0, "\r1\r2\r?\r\r\x1b\r"));
    seeds.push_back(Input(module.name, kFuzzedFilesFlag, "\r1\r1\r" + kKeyDown + "2\r\x1b\r\r", garden));
  }
  return seeds;
}

}  // namespace

std::vector<FuzzTarget> ModuleRunnerTargets() {
  const std::string description = " 50 , 40 ,1, 1 , 3 , 4 \r\n";
  std::vector<std::string> seeds = {Input("START", 0, "\r" + kWalk),
                                    Input("START", 1, kWalk),
                                    Input("START", 2, kWalk + "\r"),
                                    Input("MAIN", 0, "?\r\r\r9\r1!2!6"),
                                    Input("WHERE", 0, "GARDEN\r?\r\r!"),
                                    Input("WHAT", 0, "GARDEN\r1" + kKeyDown + kKeyUp + "3\x1b" + "more\r\x1b\r"),
                                    Input("WHAT", kFuzzedFilesFlag, "\r1" + kKeyDown + "/\x1b\r",
                                          {{"GARDEN.WHR", description}, {"GARDEN.WHT", "BEANS, 6 , 3 , 60 ,Y\r\n"}}),
                                    Input("WHERE", kFuzzedFilesFlag, "\r7\r", {{"GARDEN.WHR", description}}),
                                    Input("MAIN", kFuzzedFilesFlag, "1\r\x1b\r6", {{"GNAME.GT", "\"A,B\"\r\n"}})};
  for (std::string& seed : EveryModuleSeeds()) seeds.push_back(std::move(seed));
  return {
      {.name = "modules",
       .run = RunModules,
       .dataSeeds = {"HELP.GT", "LOGO.BAS", "MAP.BAS", "VGDIMTAB.GT", "VGLAYTAB.GT", "VEGWHEN3.GT"},
       .handSeeds = seeds,
       .frameSeed = FileSeed,
       .maxLength = 4096},
  };
}

}  // namespace plot::fuzz
