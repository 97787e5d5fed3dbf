// The custom wizard the host drives through a run.
#include "wizard/TidewellAw.h"

TidewellAw::TidewellAw() = default;

TidewellAw::~TidewellAw() = default;
