/*
 * Hands control from one module program to the next, and pauses or stops the system, through the
 * host link and the shared machine state. A block for the next program is stored in that state
 * before Chain runs; the receiver gets it only when both its name and the block size match. Chain
 * returns only on failure.
 */
#include "platform/program.h"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>

#include "platform/error_codes.h"
#include "platform/link.h"

namespace plot {

std::string Program::ModuleName(std::string_view fileName) {
  if (fileName.size() > 2 && (fileName[0] == 'A' || fileName[0] == 'a') && fileName[1] == ':')
    fileName.remove_prefix(2);
  const std::size_t dot = fileName.find('.');
  // The first dot counts, so "A.B.GT" is refused, as are "main.gt" in lower case and a bare ".GT".
  if (dot == std::string_view::npos || dot == 0 || fileName.substr(dot) != ".GT") return {};
  const std::string_view stem = fileName.substr(0, dot);
  // Leaves room for the terminating zero in handoverTarget.
  if (stem.size() >= kModuleNameSize) return {};
  for (char ch : stem)
    if (!std::isalnum(static_cast<unsigned char>(ch))) return {};
  return std::string(stem);
}

int Program::Chain(std::string_view fileName) {
  const std::string name = ModuleName(fileName);
  if (name.empty()) return kErrBadFileName;
  const std::string path = modulesDir_ + "/" + name + ".GT";
  if (!link_.ModuleFilePresent(path)) return kErrFileNotFound;
  link_.FlushBeforeHandOver();
  link_.Exec(name, path);
  return kErrFileNotFound;  // the program could not be started
}

void Program::Stop() {
  link_.Flush();
  link_.Stop(StopKind::ByUser);
  std::abort();  // a link's Stop never returns
}

void Program::StopOnError(std::string_view reason) {
  // A longer reason is cut, keeping one byte for the terminating zero.
  const std::size_t length = std::min(reason.size(), kStopReasonSize - 1);
  std::memcpy(machine_.stopReason, reason.data(), length);
  machine_.stopReason[length] = '\0';
  link_.Flush();
  link_.Stop(StopKind::OnError);
  std::abort();
}

void Program::Pause(long steps) {
  link_.Flush();
  // Zero or negative steps still flush the output but do not sleep.
  if (steps > 0) link_.SleepMicros(steps * pauseStepMicros_);
}

// The size must fit handoverBlock; ChainWith checks that at compile time. A bad file name leaves
// the target empty.
void Program::SetHandover(std::string_view fileName, const void* bytes, std::size_t size) {
  const std::string name = ModuleName(fileName);
  std::memset(machine_.handoverTarget, 0, kModuleNameSize);
  std::memcpy(machine_.handoverTarget, name.data(), name.size());
  std::memcpy(machine_.handoverBlock, bytes, size);
  machine_.handoverLength = static_cast<uint16_t>(size);
}

void Program::ClearHandover() {
  std::memset(machine_.handoverTarget, 0, kModuleNameSize);
  machine_.handoverLength = 0;
}

bool Program::TakeHandoverBytes(std::string_view moduleName, void* bytes, std::size_t size) {
  const bool mine = std::string_view(machine_.handoverTarget) == moduleName && machine_.handoverLength == size;
  if (mine) std::memcpy(bytes, machine_.handoverBlock, size);
  // Cleared on a mismatch too, so a block is offered only once.
  ClearHandover();
  return mine;
}

}  // namespace plot
