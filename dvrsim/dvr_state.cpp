/*
 * Plain switches turn a view mode or menu row into its text and a mode into its tile count. A
 * value that matches no enumerator gets the answer of the first one, so callers never receive an
 * empty name or zero tiles.
 */
#include "dvrsim/dvr_state.h"

std::string_view view_mode_name(ViewMode mode) {
    switch (mode) {
    case ViewMode::single:
        return "single";
    case ViewMode::split4:
        return "split4";
    case ViewMode::split9:
        return "split9";
    case ViewMode::split16:
        return "split16";
    }
    return "single";
}

std::string_view menu_row_name(MenuRow row) {
    switch (row) {
    case MenuRow::camera:
        return "camera";
    case MenuRow::date:
        return "date";
    case MenuRow::time:
        return "time";
    case MenuRow::play:
        return "play";
    }
    return "camera";
}

int tiles_of(ViewMode mode) {
    switch (mode) {
    case ViewMode::single:
        return 1;
    case ViewMode::split4:
        return 4;
    case ViewMode::split9:
        return 9;
    case ViewMode::split16:
        return 16;
    }
    return 1;
}
