// Windows gives large pages only to a process holding the lock-pages privilege: buffers keep the
// plain allocation.
#include "host/template/HugePages.h"

void AdviseHugePages(const void*, std::size_t) {}
