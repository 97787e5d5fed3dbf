// The merge of an update alone, taking its files as git merge-file -p takes them (yours, base,
// theirs) and printing the merged text, so that bench/update can run the two side by side.
#include <cstdio>
#include <string>

#include "host/base/WholeFile.h"
#include "host/writing/Merger.h"

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: bench_merge YOURS BASE THEIRS\n");
    return 2;
  }
  std::string texts[3];
  for (int i = 0; i < 3; ++i) {
    ErrorOr<std::string> text = ReadWholeFile(argv[i + 1]);
    if (!text) {
      std::fprintf(stderr, "bench_merge: %s\n", text.Error().message.c_str());
      return 2;
    }
    texts[i] = std::move(text).ReleaseValue();
  }
  const Merger::Merged merged = Merger::MergeFile(texts[1], texts[0], texts[2]);
  std::fwrite(merged.bytes.data(), 1, merged.bytes.size(), stdout);
  return merged.conflicts ? 1 : 0;
}
