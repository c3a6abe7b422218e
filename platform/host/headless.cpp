/*
 * Runs a planner module in memory against scripted keys, and turns each way it can end into a
 * RunResult. The link's Exec and Stop throw ModuleEnded and an exhausted key script throws
 * KeyScriptExhausted, so control unwinds from deep inside the module back to HeadlessPc::Run.
 * Files, printer output and drives live under one temporary root that lasts as long as the
 * HeadlessPc. The readers at the end take text and pictures from the same machine state the module
 * wrote to, so they still work after a run has ended.
 */
#include "platform/host/headless.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/basic_text.h"
#include "platform/host/png.h"
#include "platform/host/screen_picture.h"

namespace plot {

void ScriptKeys::Add(const std::string& keys, Typed typed) {
  for (char ch : keys) bytes_.push_back({static_cast<uint8_t>(ch), typed, 0});
}

void ScriptKeys::AddAfterPolls(int emptyPolls, const std::string& keys) {
  // The first byte waits for the looks; the rest of the keys follow it.
  for (char ch : keys) bytes_.push_back({static_cast<uint8_t>(ch), Typed::Ahead, 0});
  if (!keys.empty()) {
    // Only the first new byte carries the count. With 3 bytes queued and 2 added, the size is 5
    // and the index 5 - 2 = 3. Empty keys would give an index one past the end, hence the check.
    Byte& first = bytes_[bytes_.size() - keys.size()];
    first.typed = Typed::AfterPolls;
    first.polls = emptyPolls;
  }
}

bool ScriptKeys::PollByte(uint8_t* byte) {
  if (bytes_.empty()) return false;
  Byte& next = bytes_.front();
  // Only the front byte is looked at, so a WhenAsked byte also holds back every byte behind it
  // until WaitByte takes it.
  if (next.typed == Typed::WhenAsked) return false;
  // With polls at 2, two looks find nothing and the third gets the byte.
  if (next.typed == Typed::AfterPolls && next.polls > 0) {
    --next.polls;
    return false;
  }
  *byte = next.value;
  bytes_.pop_front();
  return true;
}

// Takes the front byte whatever its Typed value; empty looks still to come are dropped with it.
uint8_t ScriptKeys::WaitByte() {
  if (bytes_.empty()) throw KeyScriptExhausted();
  const uint8_t byte = bytes_.front().value;
  bytes_.pop_front();
  return byte;
}

bool HeadlessLink::ModuleFilePresent(const std::string& path) const {
  // The set holds bare names, so folder and extension are cut off: "/x/modules/MAIN.EXE" is looked
  // up as "MAIN".
  return !missingModules.contains(std::filesystem::path(path).stem().string());
}

void HeadlessLink::Exec(const std::string& moduleName, const std::string&) {
  throw ModuleEnded{ModuleEnded::Kind::HandOver, moduleName};
}

bool HeadlessLink::SaveScreenPicture(const MachineState& machine, const std::string& path) {
  return WriteScreenPng(machine, path);
}

void HeadlessLink::Stop(StopKind kind) { throw ModuleEnded{ModuleEnded::Kind::Stop, {}, kind}; }

namespace {

std::string MakeRoot() {
  std::string pattern = (std::filesystem::temp_directory_path() / "plotpc-XXXXXX").string();
  // mkdtemp replaces the X's in place, so from here on pattern holds the real folder's path.
  if (!::mkdtemp(pattern.data())) throw std::runtime_error("cannot create a temporary folder");
  for (const char* sub : {"/disk", "/drivea", "/modules"}) std::filesystem::create_directory(pattern + sub);
  return pattern;
}

PcConfig MakeConfig(const std::string& root, DisplayConfig display, long pauseStepMicros,
                    const std::string& snapshotDir) {
  PcConfig config;
  config.diskDir = root + "/disk";
  config.driveADir = root + "/drivea";
  config.modulesDir = root + "/modules";
  config.printer = root + "/LPT1.TXT";
  config.display = display;
  config.pauseStepMicros = pauseStepMicros;
  config.snapshotDir = snapshotDir;
  return config;
}

MachineState* NewMachine(DisplayConfig display) {
  auto* machine = new MachineState;
  PowerOn(*machine, display);
  return machine;
}

}  // namespace

// Members are initialised in the order the class declares them: config_ needs root_, and pc_ needs
// all the others, so that order must stay.
HeadlessPc::HeadlessPc(DisplayConfig display, long pauseStepMicros, const std::string& snapshotDir)
    : root_(MakeRoot()),
      config_(MakeConfig(root_, display, pauseStepMicros, snapshotDir)),
      machine_(NewMachine(display)),
      pc_(*machine_, keys_, link_, config_) {}

HeadlessPc::~HeadlessPc() {
  std::error_code ignored;
  // The error_code form reports a failed removal instead of throwing out of the destructor.
  std::filesystem::remove_all(root_, ignored);
  delete machine_;
}

// Other exceptions pass through to the caller and skip the printer's Close.
RunResult HeadlessPc::Run(const std::function<void(Pc&)>& module) {
  RunResult result;
  try {
    module(pc_);
    result.returned = true;
  } catch (const ModuleEnded& end) {
    result.handedOver = end.kind == ModuleEnded::Kind::HandOver;
    result.stopped = end.kind == ModuleEnded::Kind::Stop;
    result.stoppedOnError = result.stopped && end.stopKind == StopKind::OnError;
    result.target = end.target;
  } catch (const KeyScriptExhausted&) {
    result.keysRanOut = true;
  }
  pc_.printer.Close();
  return result;
}

RunResult HeadlessPc::Run(std::string_view moduleName, const std::function<void(Pc&)>& module) {
  pc_.program.SetName(moduleName);
  return Run(module);
}

void HeadlessPc::RemoveModule(const std::string& name) { link_.missingModules.insert(name); }

void HeadlessPc::InstallModule(const std::string& name) { link_.missingModules.erase(name); }

namespace {

std::string HostPath(const PcConfig& config, const std::string& name) {
  // "A:PLAN.DAT" becomes PLAN.DAT in the drive A folder; a name without a colon in second place
  // goes to the disk folder.
  if (name.size() > 2 && name[1] == ':') return config.driveADir + "/" + name.substr(2);
  return config.diskDir + "/" + name;
}

}  // namespace

void HeadlessPc::WriteFile(const std::string& name, const std::string& bytes) {
  std::ofstream(HostPath(config_, name), std::ios::binary) << bytes;
}

// A file that cannot be opened reads as an empty string; FileExists tells the two apart.
std::string HeadlessPc::ReadFile(const std::string& name) const {
  std::ifstream in(HostPath(config_, name), std::ios::binary);
  std::stringstream out;
  out << in.rdbuf();
  return out.str();
}

bool HeadlessPc::FileExists(const std::string& name) const {
  return std::filesystem::is_regular_file(HostPath(config_, name));
}

void HeadlessPc::CopyDataFile(const std::string& dataName, const std::string& diskName) {
  std::filesystem::copy_file(std::string(PLOT_SOURCE_DATA_DIR) + "/" + dataName, HostPath(config_, diskName),
                             std::filesystem::copy_options::overwrite_existing);
}

std::string HeadlessPc::PrinterOutput() const {
  std::ifstream in(config_.printer, std::ios::binary);
  std::stringstream out;
  out << in.rdbuf();
  return out.str();
}

std::string HeadlessPc::Text(int row, int column, int length) const {
  std::string codes;
  for (int c = column; c < column + length; ++c) {
    const uint8_t code = pc_.console.CellCode(row, c);
    // Cells holding code 0 become spaces, which keeps later characters in their columns.
    codes += static_cast<char>(code ? code : ' ');
  }
  return Cp437ToUtf8(codes);
}

std::string HeadlessPc::Screen() const {
  std::string screen;
  for (int row = 1; row <= kTextRows; ++row) screen += Row(row) + "\n";
  return screen;
}

std::string HeadlessPc::GraphicsRow(int row) const {
  std::string codes;
  for (int c = 0; c < kGraphicsColumns; ++c) {
    // Rows count from 1 for the caller but from 0 in the grid: row 1 reads graphicsText[0].
    const uint8_t code = machine_->graphicsText[row - 1][c];
    codes += static_cast<char>(code ? code : ' ');
  }
  return Cp437ToUtf8(codes);
}

bool HeadlessPc::SavePng(const std::string& path) const { return WriteGraphicsPng(*machine_, path); }

bool HeadlessPc::SaveScreenPng(const std::string& path, int scale) const {
  return WriteScreenPng(*machine_, path, scale);
}

}  // namespace plot
