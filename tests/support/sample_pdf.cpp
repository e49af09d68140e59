// Writes the sample feature script as a PDF, with all its page furniture, for
// scripts/sides-screenshot. Usage: tavrin_sample_pdf OUTPUT.pdf [SCENES]
#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "tests/support/screenplay.h"

int main(int argc, char** argv) {
  if (argc < 2 || argc > 3) {
    std::fprintf(stderr, "usage: tavrin_sample_pdf OUTPUT.pdf [SCENES]\n");
    return 2;
  }
  const std::size_t scenes = argc == 3 ? std::strtoul(argv[2], nullptr, 10) : 40;
  std::ofstream file(argv[1], std::ios::binary);
  file << tavrin::samples::screenplay_as_pdf(tavrin::samples::sample_feature(scenes));
  return file.good() ? 0 : 1;
}
