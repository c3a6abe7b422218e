#pragma once

#include <sys/types.h>

#include <cstdint>
#include <string>
#include <string_view>

// The printer on "LPT1:": a file to append to, or "|command" to pipe to.
// The sink is opened at the first output and kept until Close (the end of a
// printout). Every failure (the sink cannot be opened or written, or the
// printer stands still) reports kErrDeviceIo.
//
// A printer never holds the module for long: a write that cannot go on for
// a few seconds fails, and so does a command that has not finished a few
// seconds after its input was closed; a FIFO or a device is opened without
// blocking. The default file in the disk folder is never reached through a
// link: a symbolic or hard link there is refused (and told in the log), so
// that a printout cannot be appended to a file elsewhere; a file the user
// names may be a link.
//
// A command runs under a keeper of its own: a process in a session of its
// own that collects every process the command starts, those that detach
// into sessions of their own included (it is their subreaper). The keeper
// ends them all when the command's shell ends (the printout is over), when
// it is told to (SIGTERM to its group, EndPrinterGroup) and when the module
// ends, however it ends (its parent-death signal); the command holds only
// the pipe it reads and the module's standard output and error.
namespace plot {

inline constexpr int kPrinterStallMs = 5000;   // a write standing still this long fails
inline constexpr int kPrinterFinishMs = 5000;  // a command must end this long after its input is closed
inline constexpr int kPrinterWidth = 80;       // characters per line until a module sets another

// Whether the printer file is the one the user named (PLOT_PRINTER) or the
// default one in the disk folder.
enum class PrinterFile : uint8_t { Named = 0, Default = 1 };

class Printer {
 public:
  // groupSlot is where the process group of a running command is kept for
  // the host, which ends it when the system stops (the machine's
  // printerGroup); nullptr keeps it nowhere.
  explicit Printer(std::string sink, int32_t* groupSlot = nullptr, PrinterFile file = PrinterFile::Named)
      : sink_(std::move(sink)), groupSlot_(groupSlot), file_(file) {}
  Printer(const Printer&) = delete;
  Printer& operator=(const Printer&) = delete;
  ~Printer();

  // Writes text on the current line; a line reaching the line width goes on
  // on the next one.
  int Print(std::string_view text);
  // Print, then end the line (carriage return and line feed).
  int PrintLine(std::string_view text = {});
  // Pads with blanks up to the 1-based column (a new line first when the head
  // is already past it).
  int Tab(int column);
  // Characters per line (WIDTH "LPT1:"); 255 means no limit.
  void SetWidth(int columns) { width_ = columns; }
  int Column() const { return column_ + 1; }
  // Ends the printout: closes the sink and waits for a command to finish.
  int Close();

  // Test hook: the waits in place of kPrinterStallMs and kPrinterFinishMs.
  void SetPatience(int stallMs, int finishMs) {
    stallMs_ = stallMs;
    finishMs_ = finishMs;
  }
  // The process group of the running command's keeper (0 = none).
  pid_t CommandGroup() const { return command_ > 0 ? command_ : 0; }

 private:
  int Open();
  int StartCommand(const char* command);
  int OpenFile();
  int Emit(std::string_view bytes);
  void ForgetCommand();

  std::string sink_;
  int32_t* groupSlot_;
  PrinterFile file_;
  int fd_ = -1;
  pid_t command_ = -1;  // the command's keeper, leader of its session and group
  int stallMs_ = kPrinterStallMs;
  int finishMs_ = kPrinterFinishMs;
  int width_ = kPrinterWidth;
  int column_ = 0;  // 0-based position of the print head
};

// Ends what is left of a printer command: SIGTERM to its keeper's group
// (the keeper then ends every process of the command), and SIGKILL for
// whatever of the group still runs a while later. A group that cannot be a
// printer command's (0, 1, the caller's own group or session) is left alone.
void EndPrinterGroup(pid_t group);

}  // namespace plot
