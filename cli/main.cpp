#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <iostream>
#include <streambuf>
#include <string>

#include "cli/command_line.h"

namespace {

// A standard stream that was closed stays taken, by a descriptor that cannot be written: the
// next file opened would otherwise take its number, and the report would go into a scene file.
void hold_closed_standard_streams() {
  for (const int fd : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) {
    if (::fcntl(fd, F_GETFD) < 0 && errno == EBADF) {
      const int placeholder = ::open("/dev/null", O_RDONLY);
      if (placeholder >= 0 && placeholder != fd) {
        ::dup2(placeholder, fd);
        ::close(placeholder);
      }
    }
  }
}

// Standard output through a buffer that keeps the reason why a write failed, which a stream
// forgets.
class StandardOutput : public std::streambuf {
 public:
  StandardOutput() { setp(buffer_, buffer_ + sizeof buffer_); }

  int error() const { return error_; }  // of the first write that failed, or 0

 protected:
  int_type overflow(int_type c) override {
    if (write_out() != 0) {
      return traits_type::eof();
    }
    if (!traits_type::eq_int_type(c, traits_type::eof())) {
      *pptr() = traits_type::to_char_type(c);
      pbump(1);
    }
    return traits_type::not_eof(c);
  }

  int sync() override { return write_out(); }

 private:
  int write_out() {
    const char* data = pbase();
    auto size = static_cast<std::size_t>(pptr() - pbase());
    while (size > 0 && error_ == 0) {
      const ssize_t written = ::write(STDOUT_FILENO, data, size);
      if (written >= 0) {
        data += written;
        size -= static_cast<std::size_t>(written);
      } else if (errno != EINTR) {
        error_ = errno;
      }
    }
    setp(buffer_, buffer_ + sizeof buffer_);
    return error_ == 0 ? 0 : -1;
  }

  char buffer_[65536];
  int error_ = 0;
};

// Output that could not be written fails the command: a list lost to a full disk is no success.
int with_output_written(int status, std::ostream& out, const StandardOutput& output) {
  out.flush();
  if (out && output.error() == 0) {
    return status;
  }
  std::cerr << "tavrin-cli: standard output could not be written"
            << (output.error() != 0 ? std::string(": ") + std::strerror(output.error()) : "")
            << "\n";
  return status == tavrin::cli::exit_success ? tavrin::cli::exit_failure : status;
}

}  // namespace

int main(int argc, char** argv) {
  hold_closed_standard_streams();
  StandardOutput output;
  std::ostream out(&output);
  const tavrin::cli::Console console{out, std::cerr, ::isatty(STDERR_FILENO) == 1};
  const int status = tavrin::cli::run_command_line({argv + 1, argv + argc}, console);
  return with_output_written(status, out, output);
}
