// The viewer module's tests' common ground: a temporary registry, call log and pictures folder of
// their own, a headless display with a top-level window that may host controls, and the viewer
// module registered through its own DllRegisterServer.
#pragma once

#include "viewer/viewer_ids.h"

#include "platform/afx/afxwin.h"
#include "tests/support/png_reader.h"

#include "tests/support/display_test.h"
#include "tests/support/scratch_folder.h"
#include "tests/support/viewer_module.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

using nalvtest::ViewerModulePath;

class ViewerTest : public nalvtest::DisplayTest {
public:
    // Where the panel puts the viewer, and its size there.
    static constexpr RECT kViewerRect{12, 12, 718, 494};

    // The default text of HKEY_CLASSES_ROOT\path, or "<missing>".
    static std::string registry_text(const std::string& path);
    static bool registry_has(const std::string& path);
    static std::string guid_text(const GUID& guid);

protected:
    void SetUp() override;
    void TearDown() override;

    // Hosts the viewer in the frame as the panel does: by class id, at kViewerRect, id 6000.
    bool host_viewer(CWnd& viewer);
    // The lines of the call log so far.
    std::vector<std::string> log_lines() const;
    // What the display shows of the window now.
    PngImage screenshot(HWND hwnd) const;
    // Stores the stream address template in the test's registry.
    static void use_stream_address(const std::string& address);

    nalvtest::ScratchFolder scratch;
    std::filesystem::path folder;
    std::filesystem::path log_path;
    std::filesystem::path pictures;
    CWnd frame;
};
