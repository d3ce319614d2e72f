// How many graphics objects and device contexts exist, so that a test can check that everything
// the code under test made was deleted again.
#pragma once

#include <cstddef>

// The graphics objects made and not yet deleted, stock objects not counted.
size_t GdiLiveObjectCount();

// The device contexts made and not yet deleted, memory and surface contexts alike.
size_t GdiLiveDcCount();
