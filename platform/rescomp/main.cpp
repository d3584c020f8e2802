// rescomp SCRIPT OUTPUT.cpp MODULE [--program] [--depfile FILE]
// Compiles a resource script into a C++ source that carries the resources into the module.
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <sstream>

#include "script.h"

int main(int argc, char** argv) {
  if (argc < 4) {
    std::cerr << "usage: rescomp SCRIPT OUTPUT.cpp MODULE [--program] [--depfile FILE]\n";
    return 2;
  }
  std::string script = argv[1], output = argv[2], module = argv[3], depfile;
  bool program = false;
  for (int i = 4; i < argc; ++i) {
    if (std::strcmp(argv[i], "--program") == 0) program = true;
    else if (std::strcmp(argv[i], "--depfile") == 0 && i + 1 < argc) depfile = argv[++i];
    else {
      std::cerr << "rescomp: unknown option " << argv[i] << "\n";
      return 2;
    }
  }
  std::ifstream in(script, std::ios::binary);
  if (!in) {
    std::cerr << "rescomp: cannot read " << script << "\n";
    return 1;
  }
  std::stringstream text;
  text << in.rdbuf();
  size_t slash = script.find_last_of('/');
  std::string dir = slash == std::string::npos ? "." : script.substr(0, slash);
  for (char& c : module) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  rescomp::Result r = rescomp::compile(text.str(), dir, script);
  if (!r.ok) {
    std::cerr << r.error << "\n";
    return 1;
  }
  std::ofstream out(output, std::ios::binary | std::ios::trunc);
  out << rescomp::generateSource(r.table, module, program);
  if (!out) {
    std::cerr << "rescomp: cannot write " << output << "\n";
    return 1;
  }
  if (!depfile.empty()) {
    // The script itself comes first: a depfile without inputs counts as missing for Ninja, which
    // would then run the step on every build.
    std::ofstream dep(depfile, std::ios::trunc);
    dep << output << ": " << script;
    for (const std::string& f : r.inputs) dep << " " << f;
    dep << "\n";
  }
  return 0;
}
