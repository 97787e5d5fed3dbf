// A position in one of the class library's collections: opaque, null past the end.
#pragma once

struct __POSITION;
using POSITION = __POSITION*;
