// plxasm: assembles a PLX source into a compiled script library, or lists a library.
//   plxasm SOURCE OUTPUT.PLX     assemble
//   plxasm -d LIBRARY.PLX        list the library on standard output
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "plx_assembler.h"

namespace {

// Only a file that cannot be opened gives false; an empty one gives true and an empty vector.
bool readFile(const char* path, std::vector<uint8_t>* out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  out->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return true;
}

// Status 2 marks a wrong call, while reading, assembling and writing failures end with 1.
int usage() {
  std::fprintf(stderr, "usage: plxasm SOURCE OUTPUT.PLX\n       plxasm -d LIBRARY.PLX\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) return usage();
  std::vector<uint8_t> input;
  std::string first = argv[1];
  // Both forms take exactly two arguments, but the input is the second one after -d and the first
  // one otherwise.
  const char* inputPath = first == "-d" ? argv[2] : argv[1];
  if (!readFile(inputPath, &input)) {
    std::fprintf(stderr, "plxasm: cannot read %s\n", inputPath);
    return 1;
  }
  if (first == "-d") {
    std::fputs(plxasm::disassemble(input.data(), input.size()).c_str(), stdout);
    return 0;
  }
  plxasm::Assembly assembly = plxasm::assemble(std::string(input.begin(), input.end()));
  if (!assembly.ok) {
    std::fprintf(stderr, "%s: %s\n", inputPath, assembly.error.c_str());
    return 1;
  }
  // The output is opened only once assembling has succeeded, so an error in the source leaves an
  // existing library as it was.
  std::ofstream out(argv[2], std::ios::binary);
  out.write(reinterpret_cast<const char*>(assembly.bytes.data()), static_cast<std::streamsize>(assembly.bytes.size()));
  // A failed open leaves the stream in a failed state and the write does nothing, so this test
  // catches that too.
  if (!out) {
    std::fprintf(stderr, "plxasm: cannot write %s\n", argv[2]);
    return 1;
  }
  return 0;
}
