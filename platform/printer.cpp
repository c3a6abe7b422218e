#include "platform/printer.h"

#include <cerrno>
#include <csignal>

#include "platform/error_codes.h"

namespace plot {

Printer::~Printer() { Close(); }

int Printer::Open() {
  if (file_) return kOk;
  if (sink_.empty()) return kErrDeviceIo;
  if (sink_[0] == '|') {
    // The user's own printer command: running it is what the setting is for.
    std::signal(SIGPIPE, SIG_IGN);
    file_ = ::popen(sink_.c_str() + 1, "w");
    pipe_ = true;
  } else {
    file_ = std::fopen(sink_.c_str(), "ab");
    pipe_ = false;
  }
  return file_ ? kOk : kErrDeviceIo;
}

int Printer::Emit(std::string_view bytes) {
  if (int err = Open()) return err;
  if (std::fwrite(bytes.data(), 1, bytes.size(), file_) != bytes.size() || std::fflush(file_) != 0) return kErrDeviceIo;
  return kOk;
}

int Printer::Print(std::string_view text) {
  std::string out;
  for (char ch : text) {
    if (width_ < 255 && column_ >= width_) {
      out += "\r\n";
      column_ = 0;
    }
    out += ch;
    ++column_;
  }
  return Emit(out);
}

int Printer::PrintLine(std::string_view text) {
  if (int err = Print(text)) return err;
  column_ = 0;
  return Emit("\r\n");
}

int Printer::Tab(int column) {
  const int target = column - 1;
  std::string out;
  if (column_ > target) {
    out += "\r\n";
    column_ = 0;
  }
  out.append(static_cast<std::size_t>(std::max(0, target - column_)), ' ');
  column_ = std::max(column_, target);
  return Emit(out);
}

int Printer::Close() {
  if (!file_) return kOk;
  int status = pipe_ ? ::pclose(file_) : std::fclose(file_);
  file_ = nullptr;
  return status == 0 ? kOk : kErrDeviceIo;
}

}  // namespace plot
