// E2EONE.GT: the first program of the end-to-end tests. It shows a line in
// colour, writes a line to its standard output (which goes to the log) and
// waits for keys: "c" chains to E2ETWO.GT (writing "leaving" first), "q"
// stops the system.
#include <cstdio>
#include <string>

#include "platform/host/run.h"

namespace {

void E2eOne(plot::Pc& pc) {
  std::printf("E2EONE writes to the log\n");
  pc.console.Clear();
  pc.console.PrintAt(1, 1, "E2E ONE ready", 14, 1);
  pc.console.PrintAt(3, 1, "╔══╗");
  for (;;) {
    std::string key = pc.keyboard.Wait();
    if (key == "c") {
      pc.console.PrintAt(4, 1, "leaving");
      int error = pc.program.Chain("E2ETWO.GT");
      pc.console.PrintAt(5, 1, "chain failed " + std::to_string(error));
    } else if (key == "q") {
      pc.program.Stop();
    }
  }
}

}  // namespace

int main(int argc, char** argv) { return plot::RunProgram("E2EONE", &E2eOne, argc, argv); }
