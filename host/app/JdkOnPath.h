// The JDK that `javac` on the PATH belongs to, found without running it: javac is followed
// through its symlinks to the JDK's folder, whose `release` file names the version.
#pragma once

#include <optional>
#include <string_view>

// The feature version (17, 25, 26, ...) of the JDK of the first javac on `searchPath` (a PATH
// value); nothing when there is no javac or its JDK has no readable release file.
std::optional<int> JdkFeatureVersionOnPath(std::string_view searchPath);
