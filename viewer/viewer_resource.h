// Resource identifiers of the viewer module, shared by its resource script and its code.
#pragma once

#define IDS_K7TZ_VIEWER 1
#define IDB_K7TZ_VIEWER 1
