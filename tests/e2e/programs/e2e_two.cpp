// E2ETWO.GT: the second program of the end-to-end tests. It shows its
// process id and every key value it gets; "s" crashes it with SIGSEGV, "q"
// stops the system, "e" stops it as after an error, "r" returns from the
// module, "g" draws in the graphics mode, "b" beeps, "p" starts a printout
// and shows the printer command's process group, "P" prints a line and
// ends the printout, showing the result, "w" pauses 300 counting steps
// without reading keys.
#include <unistd.h>

#include <csignal>
#include <string>

#include "platform/host/run.h"

namespace {

void ShowGraphics(plot::Pc& pc) {
  pc.console.GraphicsMode();
  pc.console.GraphicsColours(1, 1);
  pc.console.Line(0, 199, 319, 199, 1);
  const std::string text = "GFX";
  for (std::size_t i = 0; i < text.size(); ++i)
    pc.console.DrawCell(4, 6 + static_cast<int>(i), static_cast<uint8_t>(text[i]), 3);
}

void E2eTwo(plot::Pc& pc) {
  pc.console.Clear();
  pc.console.PrintAt(1, 1, "E2E TWO ready");
  pc.console.PrintAt(2, 1, "PID " + std::to_string(::getpid()) + " ");
  int count = 0;
  for (;;) {
    std::string key = pc.keyboard.Wait();
    if (key == "s") {
      std::raise(SIGSEGV);
    } else if (key == "q") {
      pc.program.Stop();
    } else if (key == "r") {
      return;
    } else if (key == "g") {
      ShowGraphics(pc);
      continue;
    } else if (key == "b") {
      pc.console.Beep();
    } else if (key == "e") {
      pc.program.StopOnError("a stop of its own");
    } else if (key == "p") {
      const int error = pc.printer.PrintLine("a line");
      pc.console.PrintAt(
          4, 1, "PRINTER " + std::to_string(error) + " GROUP " + std::to_string(pc.Machine().printerGroup) + " ");
      continue;
    } else if (key == "P") {
      int error = pc.printer.PrintLine("a line");
      const int closed = pc.printer.Close();
      pc.console.PrintAt(4, 1, "PRINTED " + std::to_string(error ? error : closed) + " ");
      continue;
    } else if (key == "w") {
      pc.console.PrintAt(4, 1, "PAUSING");
      pc.program.Pause(300);
      pc.console.PrintAt(4, 1, "AWAKE  ");
      continue;
    }
    std::string codes;
    for (char c : key) codes += " " + std::to_string(static_cast<unsigned char>(c));
    ++count;
    pc.console.PrintAt(3, 1, "KEY #" + std::to_string(count) + ":" + codes + "        ");
  }
}

}  // namespace

int main(int argc, char** argv) { return plot::RunProgram("E2ETWO", &E2eTwo, argc, argv); }
