#include "platform/host/run.h"

#include <sys/mman.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/host/host.h"
#include "platform/host/process_link.h"

namespace plot {
namespace {

bool FdFromEnvironment(const char* name, int* fd) {
  const char* text = std::getenv(name);
  if (!text || !*text) return false;
  char* end = nullptr;
  long value = std::strtol(text, &end, 10);
  if (*end != '\0' || value < 0 || value > 1'000'000) return false;
  *fd = static_cast<int>(value);
  return true;
}

[[noreturn]] void CannotAttach(const char* moduleName, const char* why) {
  std::fprintf(stderr, "plotplanner: %s cannot attach to the machine: %s\n", moduleName, why);
  std::exit(2);
}

}  // namespace

void RunAttached(const char* moduleName, ModuleMain main, const char* programPath) {
  int machineFd = -1, keyFd = -1, frameFd = -1;
  if (!FdFromEnvironment(kMachineFdVariable, &machineFd) || !FdFromEnvironment(kKeyFdVariable, &keyFd) ||
      !FdFromEnvironment(kFrameFdVariable, &frameFd))
    CannotAttach(moduleName, "the machine's descriptors are not set");
  struct stat info {};
  if (::fstat(machineFd, &info) != 0 || static_cast<std::size_t>(info.st_size) < sizeof(SharedMachine))
    CannotAttach(moduleName, "no machine memory");
  void* memory = ::mmap(nullptr, sizeof(SharedMachine), PROT_READ | PROT_WRITE, MAP_SHARED, machineFd, 0);
  if (memory == MAP_FAILED) CannotAttach(moduleName, std::strerror(errno));
  auto* shared = static_cast<SharedMachine*>(memory);
  MachineState* machine = &shared->machine;
  if (machine->magic != kMachineMagic || machine->layoutVersion != kMachineLayoutVersion)
    CannotAttach(moduleName, "the machine is of another layout");

  PcConfig config;
  std::string error;
  // The host has put its resolved configuration into the environment.
  if (!LoadPcConfig(programPath, true, &config, &error)) {
    std::fprintf(stderr, "plotplanner: %s\n", error.c_str());
    std::exit(2);
  }
  ProcessLink link(frameFd, *shared);
  PipeKeys keys(keyFd, *shared);
  {
    Pc pc(*machine, keys, link, config);
    pc.program.SetName(moduleName);
    main(pc);
  }
  link.Stop(StopKind::ByUser);
}

int RunProgram(const char* moduleName, ModuleMain main, int argc, char** argv) {
  const char* programPath = argc > 0 && argv[0] ? argv[0] : moduleName;
  if (std::getenv(kMachineFdVariable)) RunAttached(moduleName, main, programPath);
  return RunHost(moduleName, main, programPath);
}

}  // namespace plot
