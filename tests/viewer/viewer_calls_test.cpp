/*
 * Drives the hosted viewer through its automation interface and checks what comes out: property
 * values, lines of the call log, pixels of the card and saved picture files. Properties go through
 * the hosting CWnd, while methods go through DispatchMethod on an IDispatch that the fixture keeps
 * for the length of the test. Since each test has a log of its own, the log checks can compare its
 * whole content, which also catches lines that should not be there.
 */
#include "tests/viewer/viewer_fixture.h"

#include "viewer/test_card.h"

#include "tests/support/full_backlog_peer.h"

#include "platform/com/dispatch_call.h"
#include "platform/com/variant.h"

#include <algorithm>
#include <fstream>
#include <sstream>

namespace {

namespace fs = std::filesystem;

// The viewer hosted as the panel hosts it, with its IDispatch for the calls the tests make
// directly.
class ViewerCallsTest : public ViewerTest {
protected:
    // The base SetUp comes first because it makes the frame and registers the module from which
    // host_viewer creates the control.
    void SetUp() override {
        ViewerTest::SetUp();
        ASSERT_TRUE(host_viewer(viewer));
        ASSERT_EQ(viewer.GetControlUnknown()->QueryInterface(IID_IDispatch,
                                                             reinterpret_cast<void**>(&dispatch)),
                  S_OK);
    }
    // The order matters: the test's own reference goes first, then the control's window, and only
    // then the frame and the unused libraries in the base TearDown. A reference still held would
    // keep the module in use. dispatch is null if SetUp stopped early.
    void TearDown() override {
        if (dispatch != nullptr)
            dispatch->Release();
        viewer.DestroyWindow();
        ViewerTest::TearDown();
    }

    // Calls a method and gives its result (VT_EMPTY for none).
    VARIANT call(DISPID id) {
        VARIANT result;
        VariantInit(&result);
        // A fatal assertion cannot be used in a function that returns a value, so a failed call is
        // recorded and the VARIANT goes back as it is. The caller clears it.
        EXPECT_EQ(DispatchMethod(dispatch, id, nullptr, 0, &result), S_OK) << id;
        Pump();
        return result;
    }
    std::string text_property(DISPID id) {
        CString value;
        EXPECT_EQ(viewer.GetProperty(id, VT_BSTR, &value), S_OK) << id;
        return value.str();
    }
    LONG number_property(DISPID id) {
        // Starts at a value that no test expects, so a read that succeeds without storing anything
        // is noticed.
        LONG value = -12345;
        EXPECT_EQ(viewer.GetProperty(id, VT_I4, &value), S_OK) << id;
        return value;
    }
    // Messages are handled first, so that a repaint still waiting is in the picture.
    PngImage card() {
        Pump();
        return screenshot(viewer.GetSafeHwnd());
    }

    CWnd viewer;
    IDispatch* dispatch = nullptr;
};

// A file that cannot be opened gives an empty string, so a search in the result means something
// only once the file is known to have content.
std::string read_file(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST_F(ViewerCallsTest, PropertyPutsReachTheViewerAndTheLogWithoutThePassword) {
    // The seven puts in the order the control makes them.
    EXPECT_EQ(viewer.SetProperty(DISPID_VIEWER_USER_ID, VT_BSTR, "admin"), S_OK);
    EXPECT_EQ(viewer.SetProperty(DISPID_VIEWER_PASSWORD, VT_BSTR, "s3cret pass"), S_OK);
    EXPECT_EQ(viewer.SetProperty(DISPID_VIEWER_HTTP_PORT, VT_I4, LONG(8080)), S_OK);
    EXPECT_EQ(viewer.SetProperty(DISPID_VIEWER_PROXY_PORT, VT_I4, LONG(3128)), S_OK);
    EXPECT_EQ(viewer.SetProperty(DISPID_VIEWER_SERVER_ID, VT_I4, LONG(3)), S_OK);
    EXPECT_EQ(viewer.SetProperty(DISPID_VIEWER_PROXY_ADDRESS, VT_BSTR, "127.0.0.2"), S_OK);
    EXPECT_EQ(viewer.SetProperty(DISPID_VIEWER_HOST_NAME, VT_BSTR, "dvr.example"), S_OK);

    // A line holds the word "put", the dispatch id and the value, in the order of the calls and
    // not of the ids. For id 5 the value is replaced by asterisks.
    EXPECT_EQ(log_lines(),
              (std::vector<std::string>{"put 4 admin", "put 5 ***", "put 3 8080", "put 7 3128",
                                        "put 1 3", "put 6 127.0.0.2", "put 2 dvr.example"}));
    // Searches the raw bytes of the file, so the password would be found even outside a
    // well-formed line.
    EXPECT_EQ(read_file(log_path).find("s3cret"), std::string::npos);

    EXPECT_EQ(number_property(DISPID_VIEWER_SERVER_ID), 3);
    EXPECT_EQ(text_property(DISPID_VIEWER_HOST_NAME), "dvr.example");
    EXPECT_EQ(number_property(DISPID_VIEWER_HTTP_PORT), 8080);
    EXPECT_EQ(text_property(DISPID_VIEWER_USER_ID), "admin");
    // Only the log masks the password; the property gives back the full text.
    EXPECT_EQ(text_property(DISPID_VIEWER_PASSWORD), "s3cret pass");
    EXPECT_EQ(text_property(DISPID_VIEWER_PROXY_ADDRESS), "127.0.0.2");
    EXPECT_EQ(number_property(DISPID_VIEWER_PROXY_PORT), 3128);
    EXPECT_EQ(log_lines().size(), 7u) << "reading a property is not a call to report";
}

TEST_F(ViewerCallsTest, AValueThatIsNotOfThePropertysTypeIsRefusedUnlogged) {
    VARIANT text;
    VariantInit(&text);
    text.vt = VT_BSTR;
    // The VARIANT owns this string, and VariantClear frees it after the put.
    text.bstrVal = BstrFromUtf8("not a number");
    // The text cannot be converted to a number, so the put has to fail before anything is stored
    // or logged: the port is still 0 at the end.
    EXPECT_NE(DispatchPropertyPut(dispatch, DISPID_VIEWER_HTTP_PORT, text), S_OK);
    VariantClear(&text);
    // 11 lies in a gap between the valid method ids 10 and 12.
    EXPECT_NE(DispatchMethod(dispatch, 11, nullptr, 0, nullptr), S_OK) << "no method 11";
    EXPECT_TRUE(log_lines().empty());
    EXPECT_EQ(number_property(DISPID_VIEWER_HTTP_PORT), 0);
}

TEST_F(ViewerCallsTest, MethodsAreLoggedAndAnswerWithTheirResultTypes) {
    // Without a stream there is nothing to record, play or stop.
    const struct {
        DISPID id;
        VARTYPE type;
        LONG result;
    } calls[] = {
        {DISPID_VIEWER_PC_RECORD, VT_I4, -1},      {DISPID_VIEWER_PC_PLAY, VT_I4, -1},
        {DISPID_VIEWER_PC_STOP, VT_I4, -1},        {DISPID_VIEWER_ORIGINAL, VT_EMPTY, 0},
        {DISPID_VIEWER_SPLIT_SELECT, VT_EMPTY, 0}, {DISPID_VIEWER_CAPTURE, VT_EMPTY, 0},
        {DISPID_VIEWER_SAVE, VT_EMPTY, 0},
    };
    std::vector<std::string> expected;
    for (const auto& c : calls) {
        VARIANT result = call(c.id);
        EXPECT_EQ(result.vt, c.type) << c.id;
        // lVal has a meaning only when the result is a VT_I4; the other methods leave the result
        // empty.
        if (c.type == VT_I4) {
            EXPECT_EQ(result.lVal, c.result) << c.id;
        }
        VariantClear(&result);
        expected.push_back("call " + std::to_string(c.id));
    }
    // The expected lines were gathered in call order, so this shows that each call was logged once
    // and in turn, including those that answered -1.
    EXPECT_EQ(log_lines(), expected);
}

TEST_F(ViewerCallsTest, TheCardShowsTheHostButNeverTheCredentials) {
    // A stream whose connect is never answered keeps the card at "Connecting to …".
    nalvtest::FullBacklogPeer peer;
    ASSERT_TRUE(peer.full());
    // The address is stored before the host name is put, because that put starts the stream.
    use_stream_address("http://127.0.0.1:" + std::to_string(peer.port()) + "/video.mjpg");
    const PngImage blank = card();
    // kViewerRect runs from 12 to 718, which makes the viewer 706 wide.
    ASSERT_EQ(blank.width, 706);
    ASSERT_EQ(viewer.SetProperty(DISPID_VIEWER_HOST_NAME, VT_BSTR, "dvr.example"), S_OK);
    const PngImage with_host = card();
    EXPECT_NE(with_host.pixels, blank.pixels) << "the viewer repaints with its host";
    // Both credentials are put after with_host was taken, so drawing either of them would change
    // the pixels compared below.
    ASSERT_EQ(viewer.SetProperty(DISPID_VIEWER_PASSWORD, VT_BSTR, "s3cret"), S_OK);
    ASSERT_EQ(viewer.SetProperty(DISPID_VIEWER_USER_ID, VT_BSTR, "admin"), S_OK);
    EXPECT_EQ(card().pixels, with_host.pixels) << "credentials are never drawn";
}

TEST_F(ViewerCallsTest, SaveWritesTheCapturedPictureAndNeverOverwrites) {
    // Taken before Capture is called, since the call itself can change the card's line about the
    // last call.
    const PngImage captured = card();
    call(DISPID_VIEWER_CAPTURE);
    ASSERT_FALSE(fs::exists(pictures)) << "Capture only keeps the picture";
    // The card changes after the capture; the picture kept does not.
    nalvtest::FullBacklogPeer peer;
    use_stream_address("http://127.0.0.1:" + std::to_string(peer.port()) + "/video.mjpg");
    ASSERT_EQ(viewer.SetProperty(DISPID_VIEWER_HOST_NAME, VT_BSTR, "dvr.example"), S_OK);
    // Two saves of the same capture must give two files, so the second may not reuse the first
    // one's name.
    call(DISPID_VIEWER_SAVE);
    call(DISPID_VIEWER_SAVE);
    std::vector<std::string> names;
    // directory_iterator throws on a missing folder, so the saves must have created it by now.
    for (const auto& entry : fs::directory_iterator(pictures))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    ASSERT_EQ(names.size(), 2u);
    // rfind from position 0 can match only at the start, which makes this a test of the prefix.
    EXPECT_EQ(names[0].rfind("save-", 0), 0u);
    EXPECT_NE(names[0], names[1]);
    for (const std::string& name : names) {
        PngImage picture;
        ASSERT_TRUE(ReadPng((pictures / name).c_str(), &picture)) << name;
        ASSERT_EQ(picture.width, 706);
        ASSERT_EQ(picture.height, 482);
        // The card as it was captured, down to the lines that name the last call.
        const size_t top_rows = size_t(706) * 400;
        EXPECT_TRUE(std::equal(picture.pixels.begin(), picture.pixels.begin() + top_rows,
                               captured.pixels.begin()))
            << name;
    }
}

TEST_F(ViewerCallsTest, APictureThatCannotBeWrittenIsNoFailureOfTheCall) {
    // The pictures folder is "pictures/viewer", so a plain file named "pictures" keeps it from
    // being created. The temporary stream closes the file at the end of the statement.
    std::ofstream(folder / "pictures") << "a file where the folder should be";
    VARIANT result = call(DISPID_VIEWER_SAVE);
    // The caller sees an ordinary empty result and the call is logged as usual, although no
    // picture could be written.
    EXPECT_EQ(result.vt, VT_EMPTY);
    EXPECT_EQ(log_lines(), std::vector<std::string>{"call 13"});
    EXPECT_TRUE(fs::is_regular_file(folder / "pictures"));
}

} // namespace
