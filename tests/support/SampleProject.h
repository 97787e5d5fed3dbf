// The small project the writer's tests on both systems write: a folder of its own, two text files
// and a file that is not text in a folder the project makes.
#pragma once

#include <string>

#include "host/writing/GeneratedProject.h"

namespace test_support {

inline GeneratedProject SampleProject() {
  GeneratedProject project;
  project.directories = {"docs"};
  project.files = {{"README.TXT", "read me\r\n", true},
                   {"Mailer.java", "class Mailer {}\r\n", true},
                   {"lib/Part.bin", std::string("\0\1\2", 3), false}};
  return project;
}

}  // namespace test_support
