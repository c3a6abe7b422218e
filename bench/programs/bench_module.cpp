// BENCHMOD.GT: the module program the hand-over benchmark starts. It waits
// for a key (a flush point: the host sees its first frame) and then stops.
#include "platform/host/run.h"

namespace {

void BenchModule(plot::Pc& pc) {
  pc.console.PrintAt(1, 1, "bench");
  pc.keyboard.Wait();
  pc.program.Stop();
}

}  // namespace

int main(int argc, char** argv) { return plot::RunProgram("BENCHMOD", &BenchModule, argc, argv); }
