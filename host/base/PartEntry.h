// Marks a function of a part loaded on demand that the program looks up by name: C linkage, and
// visible although the part hides its other symbols.
#pragma once

#define TIDEWELL_PART_ENTRY extern "C" __attribute__((visibility("default")))
