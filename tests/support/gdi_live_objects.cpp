/*
 * Forwards both live counts to the object store's own counters.
 */
#include "tests/support/gdi_live_objects.h"

#include "platform/gdi/object_store.h"

size_t GdiLiveObjectCount() {
    return ObjectStoreLiveCount();
}

size_t GdiLiveDcCount() {
    return ObjectStoreLiveDcCount();
}
