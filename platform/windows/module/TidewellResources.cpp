// The module's resources on Windows: windres compiles tidewell.rc into the module's own image.
#include "resources/TidewellResources.h"

const ResourceImage TidewellResources{"TIDEWELL.AWX"};
