// tidewell_rc: compiles a resource script into a C++ source defining one ResourceImage.
//   tidewell_rc SCRIPT OUTPUT.cpp DEPFILE SYMBOL MODULE-NAME
// A fault in the script or a file it names is reported as "file:line: message", exit 1.
#include <fstream>
#include <iostream>
#include <sstream>

#include "tools/rc/CompileError.h"
#include "tools/rc/ScriptParser.h"
#include "tools/rc/SourceWriter.h"

namespace {

bool WriteFile(const std::string& path, const std::string& contents) {
  std::ofstream out(path, std::ios::binary);
  out << contents;
  out.close();
  if (out) return true;
  std::cerr << path << ": cannot write file\n";
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 6) {
    std::cerr << "usage: tidewell_rc SCRIPT OUTPUT.cpp DEPFILE SYMBOL MODULE-NAME\n";
    return 2;
  }
  const std::string script = argv[1], output = argv[2], depfile = argv[3];
  try {
    ResourceModel model = ScriptParser(script).Parse();
    std::ostringstream source, dependencies;
    WriteSource(model, {script, argv[4], argv[5]}, source);
    WriteDependencies(model, output, script, dependencies);
    return WriteFile(output, source.str()) && WriteFile(depfile, dependencies.str()) ? 0 : 1;
  } catch (const CompileError& error) {
    std::cerr << error.what() << '\n';
    return 1;
  }
}
