// The module's compiled resources (generated from tidewell.rc at build time).
#pragma once

#include "platform/classlib/Resources.h"

extern const ResourceImage TidewellResources;
