// The standard streams as a run needs them, made so before anything else.
#pragma once

// Makes sure descriptors 0 to 2 are open (a closed one would be taken by the first file the
// run opens) and pass bytes through unchanged.
void PrepareStandardStreams();
