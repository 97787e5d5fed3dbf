// Large buffers backed by huge pages where the system offers them, so that filling one takes a
// page fault for every 2 MiB instead of every 4 KiB.
#pragma once

#include <cstddef>

// Advises the whole 2 MiB pages within [data, data + bytes); a buffer smaller than that, or a
// system without the advice, is left as it is.
void AdviseHugePages(const void* data, std::size_t bytes);
