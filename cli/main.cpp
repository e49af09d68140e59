/*
 * Passes the standard streams and the arguments after the program's name to run_command_line.
 */
#include <unistd.h>

#include <iostream>

#include "cli/command_line.h"

int main(int argc, char** argv) {
  const tavrin::cli::Console console{std::cout, std::cerr, ::isatty(STDERR_FILENO) == 1};
  return tavrin::cli::run_command_line({argv + 1, argv + argc}, console);
}
