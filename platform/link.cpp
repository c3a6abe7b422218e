/*
 * Default check for a module file, following symbolic links to regular files.
 */
#include "platform/link.h"

#include <sys/stat.h>

namespace plot {

bool HostLink::ModuleFilePresent(const std::string& path) const {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

}  // namespace plot
