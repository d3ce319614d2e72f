// A stream over bytes in memory, for saving an object's state and reading it back.
#pragma once

#include "platform/com/stream.h"

// A new stream holding a copy of the cbInit bytes at pInit (none when pInit is null), its
// position at the start, with one reference for the caller; null when memory runs out. The data
// grows as it is written, up to 4 GiB.
IStream* SHCreateMemStream(const BYTE* pInit, UINT cbInit);
