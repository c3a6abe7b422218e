#pragma once

#include <cstdio>
#include <string>
#include <string_view>

// The printer on "LPT1:": a file to append to, or "|command" to pipe to.
// The sink is opened at the first output and kept for the life of the program.
// Every failure (the sink cannot be opened or written) reports kErrDeviceIo.
namespace plot {

class Printer {
 public:
  explicit Printer(std::string sink) : sink_(std::move(sink)) {}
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
  // Flushes and closes the sink (at the end of a printout).
  int Close();

 private:
  int Open();
  int Emit(std::string_view bytes);
  std::string sink_;
  std::FILE* file_ = nullptr;
  bool pipe_ = false;
  int width_ = 80;
  int column_ = 0;  // 0-based position of the print head
};

}  // namespace plot
