// The viewer as the panel hosts it, playing a camera on loopback: the picture in its window,
// the marks of recording and playback, the files those leave, and the saved picture.
#include "tests/viewer/viewer_fixture.h"

#include "viewer/test_card.h"

#include "platform/com/dispatch_call.h"
#include "platform/com/variant.h"

#include "tests/viewer/mjpeg_server.h"

#include <thread>

namespace {

namespace fs = std::filesystem;
using viewertest::MjpegServer;

// Written as 0x00RRGGBB. kRed would itself pass is_red and so hide whether the recording mark is
// there, while kGrey passes neither is_red nor is_green.
constexpr uint32_t kRed = 0x00C02020;
constexpr uint32_t kBlue = 0x002040D0;
constexpr uint32_t kGrey = 0x00808080;

// Compares blue, green and red in turn, because JPEG is lossy and the decoded colour is seldom
// exact. With the default tolerance a red channel of 192 matches from 178 to 206. The casts to int
// keep a negative difference from wrapping round.
bool near(uint32_t pixel, uint32_t colour, int tolerance = 14) {
    for (int shift = 0; shift <= 16; shift += 8) {
        if (std::abs(int(pixel >> shift & 0xFF) - int(colour >> shift & 0xFF)) > tolerance)
            return false;
    }
    return true;
}

bool is_red(uint32_t pixel) {
    return (pixel >> 16 & 0xFF) > 150 && (pixel >> 8 & 0xFF) < 80 && (pixel & 0xFF) < 80;
}

bool is_green(uint32_t pixel) {
    return (pixel >> 8 & 0xFF) > 120 && (pixel >> 16 & 0xFF) < 80;
}

// Hosts the viewer against a camera server that expects the same user and password as are put to
// the control. The camera must be running before the host name is put, because that put starts the
// stream and needs the camera's port. TearDown lets go of the dispatch reference, then the window,
// then the base surroundings.
class ViewerLiveTest : public ViewerTest {
protected:
    void SetUp() override {
        ViewerTest::SetUp();
        ASSERT_TRUE(camera.start());
        videos = scratch.Export("NALVWEB_VIDEOS", "videos");
        ASSERT_TRUE(host_viewer(viewer));
        ASSERT_EQ(viewer.GetControlUnknown()->QueryInterface(IID_IDispatch,
                                                             reinterpret_cast<void**>(&dispatch)),
                  S_OK);
        // The seven puts in the panel's order: the host name comes last and starts the stream.
        ASSERT_EQ(viewer.SetProperty(DISPID_VIEWER_USER_ID, VT_BSTR, "admin"), S_OK);
        ASSERT_EQ(viewer.SetProperty(DISPID_VIEWER_PASSWORD, VT_BSTR, "s3cret"), S_OK);
        ASSERT_EQ(viewer.SetProperty(DISPID_VIEWER_HTTP_PORT, VT_I4, LONG(camera.port())), S_OK);
        ASSERT_EQ(viewer.SetProperty(DISPID_VIEWER_HOST_NAME, VT_BSTR, "127.0.0.1"), S_OK);
    }
    void TearDown() override {
        if (dispatch != nullptr)
            dispatch->Release();
        viewer.DestroyWindow();
        ViewerTest::TearDown();
    }

    // A method without a number as its result gives 0, the same as a successful one, so the value
    // tells something only for the record, play and stop calls.
    LONG call(DISPID id) {
        VARIANT result;
        VariantInit(&result);
        EXPECT_EQ(DispatchMethod(dispatch, id, nullptr, 0, &result), S_OK) << id;
        Pump();
        return result.vt == VT_I4 ? result.lVal : 0;
    }
    DWORD at(int x, int y) { return Pixel(viewer.GetSafeHwnd(), x, y); }
    // Handles messages until the viewer shows colour in its middle.
    bool shows(uint32_t colour) {
        // (353, 241) is the centre of 706 x 482 and lies inside the picture both when it is fitted
        // and at its own size.
        return PumpUntil([&] { return near(at(353, 241), colour); });
    }

    MjpegServer camera{"admin", "s3cret"};
    fs::path videos;
    CWnd viewer;
    IDispatch* dispatch = nullptr;
};

TEST_F(ViewerLiveTest, ShowsTheLivePictureAndFollowsTheCamera) {
    ASSERT_TRUE(shows(kRed)) << std::hex << at(353, 241);
    // The whole viewer is the picture, corners included.
    EXPECT_TRUE(near(at(2, 2), kRed));
    EXPECT_TRUE(near(at(703, 478), kRed));
    camera.set_colour(kBlue);
    EXPECT_TRUE(shows(kBlue));
}

TEST_F(ViewerLiveTest, OriginalShowsThePictureAtItsOwnSizeAndTheSplitKeysFitItAgain) {
    ASSERT_TRUE(shows(kRed));
    call(DISPID_VIEWER_ORIGINAL);
    // 704 x 480 in 706 x 482: a pixel of the panel's colour all round.
    ASSERT_TRUE(PumpUntil([&] { return !near(at(0, 0), kRed, 60); }));
    EXPECT_TRUE(near(at(1, 1), kRed));
    call(DISPID_VIEWER_SPLIT_SELECT);
    EXPECT_TRUE(PumpUntil([&] { return near(at(0, 0), kRed); }));
}

TEST_F(ViewerLiveTest, SaveWritesTheFrameShown) {
    ASSERT_TRUE(shows(kRed));
    call(DISPID_VIEWER_CAPTURE);
    // The camera changes colour between Capture and Save, so a save that took the live frame would
    // write blue.
    camera.set_colour(kBlue);
    ASSERT_TRUE(shows(kBlue));
    call(DISPID_VIEWER_SAVE);
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(pictures))
        files.push_back(entry.path());
    // One file in all: Capture keeps its frame in memory and only Save writes.
    ASSERT_EQ(files.size(), 1u);
    PngImage picture;
    ASSERT_TRUE(ReadPng(files[0].c_str(), &picture));
    ASSERT_EQ(picture.width, 706);
    EXPECT_TRUE(near(picture.pixels[size_t(241) * 706 + 353], kRed)) << "the captured frame";
}

TEST_F(ViewerLiveTest, RecordsShowsTheMarksAndPlaysTheRecordingBack) {
    // Grey, so that neither mark could be mistaken for the picture.
    camera.set_colour(kGrey);
    ASSERT_TRUE(shows(kGrey));
    const RECT bounds{0, 0, 706, 482};
    const RECT rec = test_card_rec_mark(bounds);
    const RECT play = test_card_play_mark(bounds);
    // 0 means that recording began. A second request is refused with -1 and must not disturb the
    // first, which the single file found below confirms.
    EXPECT_EQ(call(DISPID_VIEWER_PC_RECORD), 0);
    EXPECT_EQ(call(DISPID_VIEWER_PC_RECORD), -1) << "already recording";
    Pump();
    EXPECT_TRUE(is_red(at(rec.left + 3, rec.top + 3)));
    // Real time has to pass so that the recording holds enough grey frames to be seen when it is
    // played.
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    EXPECT_EQ(call(DISPID_VIEWER_PC_STOP), 0);
    EXPECT_FALSE(is_red(at(rec.left + 3, rec.top + 3)));
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(videos))
        files.push_back(entry.path());
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(files[0].filename().string().rfind("NALVWEB-", 0), 0u);
    EXPECT_EQ(files[0].extension(), ".mkv");

    // With the camera now blue, grey in the window can come only from the recording.
    camera.set_colour(kBlue);
    ASSERT_TRUE(shows(kBlue));
    EXPECT_EQ(call(DISPID_VIEWER_PC_PLAY), 0);
    ASSERT_TRUE(shows(kGrey)) << "the recording plays";
    EXPECT_TRUE(is_green(at(play.left + 3, play.top + 3)));
    // The same method that ended the recording also ends playback, and the live picture must
    // return without a new put of the host name.
    EXPECT_EQ(call(DISPID_VIEWER_PC_STOP), 0);
    EXPECT_TRUE(shows(kBlue)) << "back to live";
    EXPECT_FALSE(is_green(at(play.left + 3, play.top + 3)));
}

} // namespace
