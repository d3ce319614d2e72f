/*
 * Runs the viewer on its window's thread: property puts are stored, and a changed one rebuilds the
 * StreamPlayer through reconnect. The player's callback posts a message, OnStreamNews then takes
 * the newest frame and status from the slot, and OnDraw paints that frame or the test card. A
 * replaced player is told to stop and parked in retired_ until it has finished or the window goes.
 * No player is made before both the window and the host name exist, whichever comes first.
 */
#include "viewer/viewer_control.h"

#include "viewer/call_log.h"
#include "viewer/frame_log.h"
#include "viewer/picture_folder.h"
#include "viewer/stream_address.h"
#include "viewer/stream_status.h"
#include "viewer/test_card.h"
#include "viewer/video_folder.h"
#include "viewer/viewer_ids.h"
#include "viewer/viewer_resource.h"

#include "platform/afx/afx_ole_registration.h"
#include "platform/afx/cdc.h"
#include "platform/gdi/gdi.h"
#include "platform/win/messages.h"
#include "platform/win/timer.h"

#include <chrono>
#include <ctime>

IMPLEMENT_DYNCREATE(ViewerControl, COleControl)
IMPLEMENT_OLECREATE_EX(ViewerControl, K7TZ_VIEWER_PROGID, CLSID_K7tzViewer)
IMPLEMENT_OLETYPELIB(ViewerControl, LIBID_K7tzViewerLib, 1, 0)

namespace {

// Shown in place like any control of the panel, with its client site set before it is loaded.
constexpr DWORD kMiscStatus = OLEMISC_ACTIVATEWHENVISIBLE | OLEMISC_SETCLIENTSITEFIRST |
                              OLEMISC_INSIDEOUT | OLEMISC_CANTLINKINSIDE |
                              OLEMISC_RECOMPOSEONRESIZE;

// The stream thread's wake-up, posted to the viewer's window.
constexpr UINT WM_VIEWER_STREAM_NEWS = WM_USER + 0x210;
constexpr UINT_PTR kFlashTimer = 1;
constexpr UINT kFlashMs = 250;
// A method's notice stays this long over the picture.
constexpr UINT_PTR kNoticeTimer = 2;
constexpr UINT kNoticeMs = 4000;
// The panel's own dark frame around the viewer, so that bars beside a picture look like the
// panel rather than a hole in it.
constexpr uint32_t kPanelColour = 0x0013161C;

int64_t steady_us() {
    return std::chrono::duration_cast<std::chrono::microseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// The picture at half brightness, as the viewer shows its last picture while it reconnects.
void dim(VideoFrame& frame) {
    // The shift carries each channel's lowest bit into the top of the channel below, and the mask
    // clears it there: 0x00FF8041 becomes 0x007FC020 and then 0x007F4020.
    for (uint32_t& pixel : frame.pixels)
        pixel = (pixel >> 1) & 0x007F7F7Fu;
}

} // namespace

IMPLEMENT_OLECTLTYPE(ViewerControl, IDS_K7TZ_VIEWER, kMiscStatus)

BEGIN_MESSAGE_MAP(ViewerControl, COleControl)
ON_WM_CREATE()
ON_WM_DESTROY()
ON_WM_TIMER()
ON_MESSAGE(WM_VIEWER_STREAM_NEWS, OnStreamNews)
END_MESSAGE_MAP()

// The properties take the dispatch ids 1 to 7 from their places, the methods keep their own.
BEGIN_DISPATCH_MAP(ViewerControl, COleControl)
DISP_PROPERTY_EX(ViewerControl, "ServerID", get_server_id, set_server_id, VT_I4)
DISP_PROPERTY_EX(ViewerControl, "HostName", get_host_name, set_host_name, VT_BSTR)
DISP_PROPERTY_EX(ViewerControl, "HttpPort", get_http_port, set_http_port, VT_I4)
DISP_PROPERTY_EX(ViewerControl, "UserID", get_user_id, set_user_id, VT_BSTR)
DISP_PROPERTY_EX(ViewerControl, "Password", get_password, set_password, VT_BSTR)
DISP_PROPERTY_EX(ViewerControl, "ProxyAddress", get_proxy_address, set_proxy_address, VT_BSTR)
DISP_PROPERTY_EX(ViewerControl, "ProxyPort", get_proxy_port, set_proxy_port, VT_I4)
DISP_FUNCTION_ID(ViewerControl, "PCPlay", DISPID_VIEWER_PC_PLAY, pc_play, VT_I4, VTS_NONE)
DISP_FUNCTION_ID(ViewerControl, "Capture", DISPID_VIEWER_CAPTURE, capture, VT_EMPTY, VTS_NONE)
DISP_FUNCTION_ID(ViewerControl, "Save", DISPID_VIEWER_SAVE, save, VT_EMPTY, VTS_NONE)
DISP_FUNCTION_ID(ViewerControl, "PCRecord", DISPID_VIEWER_PC_RECORD, pc_record, VT_I4, VTS_NONE)
DISP_FUNCTION_ID(ViewerControl, "PCStop", DISPID_VIEWER_PC_STOP, pc_stop, VT_I4, VTS_NONE)
DISP_FUNCTION_ID(ViewerControl, "Original", DISPID_VIEWER_ORIGINAL, original, VT_EMPTY, VTS_NONE)
DISP_FUNCTION_ID(ViewerControl, "SplitSelect", DISPID_VIEWER_SPLIT_SELECT, split_select, VT_EMPTY,
                 VTS_NONE)
END_DISPATCH_MAP()

BOOL ViewerControl::ViewerControlFactory::UpdateRegistry(BOOL bRegister) {
    if (!bRegister)
        return AfxOleUnregisterClass(m_clsid, m_lpszProgID);
    return AfxOleRegisterControlClass(AfxGetInstanceHandle(), m_clsid, m_lpszProgID,
                                      IDS_K7TZ_VIEWER, IDB_K7TZ_VIEWER, afxRegApartmentThreading,
                                      kMiscStatus, LIBID_K7tzViewerLib, 1, 0);
}

ViewerControl::ViewerControl() {
    InitializeIIDs(&DIID__DK7tzViewer, &DIID__DK7tzViewerEvents);
}

ViewerControl::~ViewerControl() {
    // After OnDestroy both steps find nothing left to do.
    player_.reset();
    collect_retired(true);
}

int ViewerControl::OnCreate(LPCREATESTRUCT) {
    // Settings that came before the window are played now that there is one to show them.
    if (host_name_set_)
        reconnect();
    return 0;
}

void ViewerControl::OnDestroy() {
    // The present player joins the retired ones first, so that one sweep ends them all while the
    // window handle they post to still exists.
    retire_player();
    collect_retired(true);
    COleControl::OnDestroy();
}

// SetTimer repeats until it is killed, so killing the timer at its first tick makes flash and
// notice one-shot. Setting the same id again before that restarts the period, which gives a second
// notice its full 4000 ms.
void ViewerControl::OnTimer(UINT_PTR id) {
    ::KillTimer(m_hWnd, id);
    if (id == kFlashTimer)
        flash_ = false;
    else if (id == kNoticeTimer)
        card_.notice.clear();
    repaint();
}

// Without a window no timer runs, and the text stays until another notice replaces it or pc_play
// starts a file.
void ViewerControl::show_notice(const std::string& text) {
    card_.notice = text;
    if (m_hWnd != nullptr)
        ::SetTimer(m_hWnd, kNoticeTimer, kNoticeMs, nullptr);
    repaint();
}

LRESULT ViewerControl::OnStreamNews(WPARAM, LPARAM) {
    const int64_t start_us = steady_us();
    // Retired players that have finished are freed here while the window lives. It comes before
    // the early return so that it also happens when there is no present player.
    collect_retired(false);
    if (player_ == nullptr)
        return 0;
    StreamStatus status;
    const FrameSlot::Taken taken = player_->slot().take(shown_, status);
    // The frame is handled before the status, so the status has the last word: a frame that
    // arrives together with a status other than playing sets live_ for a moment, then is dimmed at
    // once.
    if (taken.frame) {
        shown_dimmed_ = false;
        live_ = true;
    }
    if (taken.status) {
        card_.playing = status.from_file;
        card_.status = status.text;
        live_ = status.state == StreamStatus::State::playing;
        // dim changes the pixels in place. The flag keeps a second such status from halving them
        // again (0xFF to 0x7F to 0x3F), and the next frame clears it.
        if (!live_ && !shown_.pixels.empty() && !shown_dimmed_) {
            dim(shown_);
            shown_dimmed_ = true;
        }
    }
    if (taken.frame || taken.status)
        repaint();
    news_us_ = steady_us() - start_us;
    return 0;
}

void ViewerControl::OnDraw(CDC* pDC, const CRect& rcBounds, const CRect&) {
    const int64_t start_us = steady_us();
    HDC dc = pDC->GetSafeHdc();
    const int width = rcBounds.Width();
    const int height = rcBounds.Height();
    // The picture is copied one to one, never stretched, so it has to match the bounds exactly;
    // with any other size the card is drawn instead.
    if (!shown_.pixels.empty() && shown_.width == width && shown_.height == height) {
        // The surface points at shown_'s own buffer, so shown_ must stay as it is until the source
        // context is deleted.
        const Surface surface{shown_.pixels.data(), shown_.width, shown_.height, shown_.width};
        const RECT all{0, 0, width, height};
        HDC source = CreateSurfaceDC(&surface, POINT{0, 0}, &all, 1);
        BitBlt(dc, rcBounds.left, rcBounds.top, width, height, source, 0, 0, SRCCOPY);
        DeleteSurfaceDC(source);
        // The marks go onto the target and not into shown_, which is why current_picture can hand
        // out the picture without them.
        if (!live_ || card_.recording || card_.playing || !card_.notice.empty())
            draw_card_overlay(dc, rcBounds, card_);
        // Taking the frame and drawing it count together: 900 us in OnStreamNews and 2100 us here
        // are logged as 3000. The flash below is not included.
        log_painted_frame(news_us_ + steady_us() - start_us);
    } else {
        draw_test_card(dc, rcBounds, card_);
    }
    if (flash_) {
        HBRUSH white = CreateSolidBrush(RGB(255, 255, 255));
        // Four strips, 4 pixels thick, inside the bounds. FillRect leaves out the right and bottom
        // edges, so on a card 482 high the lower strip covers rows 478 to 481.
        const RECT edges[4] = {
            {rcBounds.left, rcBounds.top, rcBounds.right, rcBounds.top + 4},
            {rcBounds.left, rcBounds.bottom - 4, rcBounds.right, rcBounds.bottom},
            {rcBounds.left, rcBounds.top, rcBounds.left + 4, rcBounds.bottom},
            {rcBounds.right - 4, rcBounds.top, rcBounds.right, rcBounds.bottom},
        };
        for (const RECT& edge : edges)
            FillRect(dc, &edge, white);
        DeleteObject(white);
    }
}

const CLSID* ViewerControl::GetPropPageIDs(ULONG& cPropPages) {
    cPropPages = 0;
    return nullptr;
}

void ViewerControl::set_server_id(LONG value) {
    // The put is logged before settle compares, so a put of the value already held appears in the
    // log although it reconnects nothing. The other setters keep the same order.
    CallLog::from_environment().put(DISPID_VIEWER_SERVER_ID, value);
    settle(card_.server_id, value);
}

void ViewerControl::set_host_name(const char* value) {
    CallLog::from_environment().put(DISPID_VIEWER_HOST_NAME, value);
    // The host name comes last of the seven: its first put starts the stream, changed or not.
    const bool first = !host_name_set_;
    // This must be set before settle runs, because reconnect returns at once while it is false.
    host_name_set_ = true;
    // A changed name is reconnected by settle itself. The extra call is for a first put that
    // equals the stored value, such as an empty name over an empty one, where settle returns
    // false.
    if (!settle(card_.host_name, std::string(value)) && first) {
        reconnect();
        repaint();
    }
}

void ViewerControl::set_http_port(LONG value) {
    CallLog::from_environment().put(DISPID_VIEWER_HTTP_PORT, value);
    settle(card_.http_port, value);
}

void ViewerControl::set_user_id(const char* value) {
    CallLog::from_environment().put(DISPID_VIEWER_USER_ID, value);
    settle(user_id_, value);
}

void ViewerControl::set_password(const char* value) {
    // The log gets the same three stars for any value, so not even the password's length shows
    // there.
    CallLog::from_environment().put(DISPID_VIEWER_PASSWORD, "***");
    settle(password_, value);
}

void ViewerControl::set_proxy_address(const char* value) {
    CallLog::from_environment().put(DISPID_VIEWER_PROXY_ADDRESS, value);
    settle(card_.proxy_address, value);
}

void ViewerControl::set_proxy_port(LONG value) {
    CallLog::from_environment().put(DISPID_VIEWER_PROXY_PORT, value);
    settle(card_.proxy_port, value);
}

// The value is stored first because reconnect reads the members afresh. Until the host name has
// come, a put is just stored and drawn; after that each changed setting replaces the player, so
// three changes in a row make up to three players.
template <class T, class V>
bool ViewerControl::settle(T& setting, const V& value) {
    if (setting == value)
        return false;
    setting = value;
    reconnect();
    repaint();
    return true;
}

void ViewerControl::reconnect() {
    // Nothing is lost by returning here: OnCreate or the first put of the host name calls again
    // once the missing half is there.
    if (!host_name_set_ || m_hWnd == nullptr)
        return;
    // The old player goes before the address is worked out, so settings that give no address leave
    // player_ null, and pc_play and pc_record then answer -1.
    retire_player();
    // What the stream thread will say first, shown at once.
    card_.status = connecting_text(card_.host_name);
    live_ = false;
    StreamSettings settings{card_.server_id, card_.host_name,     card_.http_port, user_id_,
                            password_,       card_.proxy_address, card_.proxy_port};
    const std::optional<std::string> address =
        expand_stream_address(read_stream_address_template(), settings);
    if (!address) {
        card_.status = card_.host_name.empty()
                           ? std::string("No video: the page names no DVR")
                           : "No video: the host name \"" + card_.host_name + "\" cannot be used";
        return;
    }
    CRect client;
    GetClientRect(&client);
    StreamRequest request;
    request.address = *address;
    request.host_name = card_.host_name;
    request.user = user_id_;
    request.password = password_;
    request.proxy_address = card_.proxy_address;
    request.proxy_port = card_.proxy_port;
    // Frames are asked for in the client area's size at this moment, the size OnDraw compares with
    // its bounds.
    request.width = client.Width();
    request.height = client.Height();
    request.background = kPanelColour;
    // The callback is for the stream's thread, so it captures the handle by value and only posts;
    // the control's members stay with the window's thread.
    HWND window = m_hWnd;
    player_ = std::make_unique<StreamPlayer>(
        std::move(request), [window] { PostMessageA(window, WM_VIEWER_STREAM_NEWS, 0, 0); });
    // The scale belongs to the control and outlives each player, so a choice made by original or
    // split_select holds across a reconnect, and also when it was made before there was a player.
    player_->set_scale(scale_);
}

void ViewerControl::retire_player() {
    if (player_ == nullptr)
        return;
    bool complete = false;
    if (player_->stop_recording(complete))
        card_.recording = false;
    player_->request_stop();
    // The move leaves player_ null, which the other methods read as having no stream, while the
    // old player lives on in the list until collect_retired erases it.
    retired_.push_back(std::move(player_));
}

// Erasing an entry destroys its player. With wait false, three players of which one has finished
// become two; with wait true the list ends empty, finished or not.
void ViewerControl::collect_retired(bool wait) {
    std::erase_if(retired_, [wait](const std::unique_ptr<StreamPlayer>& player) {
        return wait || player->finished();
    });
}

LONG ViewerControl::pc_play() {
    received(DISPID_VIEWER_PC_PLAY);
    const std::filesystem::path file = VideoFolder::from_environment().newest_recording();
    if (file.empty() || player_ == nullptr) {
        // When both the file and the player are lacking, the missing file is the one named.
        show_notice(file.empty() ? "No recording to play" : "No video: no host name yet");
        repaint();
        return -1;
    }
    card_.notice.clear();
    player_->play_file(file.string());
    // Set at once so that the next paint shows it; later statuses from the slot overwrite it with
    // their from_file.
    card_.playing = true;
    repaint();
    return 0;
}

void ViewerControl::capture() {
    received(DISPID_VIEWER_CAPTURE);
    // Each save after this writes the kept picture, not the one then on screen, until another
    // capture replaces it.
    kept_ = current_picture();
    flash_ = true;
    if (m_hWnd != nullptr)
        ::SetTimer(m_hWnd, kFlashTimer, kFlashMs, nullptr);
    repaint();
}

void ViewerControl::save() {
    received(DISPID_VIEWER_SAVE);
    write_picture("save");
}

LONG ViewerControl::pc_record() {
    received(DISPID_VIEWER_PC_RECORD);
    std::string error;
    const VideoFolder folder = VideoFolder::from_environment();
    const std::filesystem::path file = player_ == nullptr
                                           ? std::filesystem::path()
                                           : folder.new_recording(std::time(nullptr), error);
    // Three failures meet in error: no player, no file name (new_recording's text, shown as it is)
    // and a failed start. The prefix makes the last one non-empty even when no reason was given,
    // so the check below catches it.
    if (player_ == nullptr)
        error = "Cannot record: no video";
    else if (!file.empty() && !player_->start_recording(file, error))
        error = "Cannot record: " + error;
    if (!error.empty()) {
        show_notice(error);
        repaint();
        return -1;
    }
    card_.recording = true;
    show_notice("Recording to " + file.filename().string());
    repaint();
    return 0;
}

LONG ViewerControl::pc_stop() {
    received(DISPID_VIEWER_PC_STOP);
    // The one stop key of the panel ends playback as well as recording.
    bool stopped = false;
    if (player_ != nullptr) {
        bool complete = false;
        if (player_->stop_recording(complete)) {
            stopped = true;
            // A recording that could not be completed still counts as stopped, so the result is 0
            // and only the notice tells the difference.
            show_notice(complete ? "Recording stopped" : "The recording could not be completed");
        }
        if (card_.playing) {
            player_->stop_file();
            stopped = true;
        }
    }
    // Both marks are cleared even when there was no player and the result is -1.
    card_.recording = false;
    card_.playing = false;
    repaint();
    return stopped ? 0 : -1;
}

void ViewerControl::original() {
    received(DISPID_VIEWER_ORIGINAL);
    scale_ = PictureScale::original;
    if (player_ != nullptr)
        player_->set_scale(scale_);
}

void ViewerControl::split_select() {
    received(DISPID_VIEWER_SPLIT_SELECT);
    scale_ = PictureScale::fit;
    if (player_ != nullptr)
        player_->set_scale(scale_);
}

void ViewerControl::received(int dispid) {
    CallLog::from_environment().call(dispid);
    card_.last_method = dispid;
    repaint();
}

VideoFrame ViewerControl::current_picture() {
    int width = kCardWidth;
    int height = kCardHeight;
    if (m_hWnd != nullptr) {
        CRect client;
        GetClientRect(&client);
        width = client.Width();
        height = client.Height();
    }
    // The same test as in OnDraw, so a picture dimmed during a reconnect is returned dimmed. The
    // caller gets a copy that later frames do not touch.
    if (!shown_.pixels.empty() && shown_.width == width && shown_.height == height)
        return shown_;
    VideoFrame card;
    card.pixels = render_test_card(card_, width, height);
    // No pixels means a size of zero as well; write_picture then skips the file and shows "not
    // written".
    card.width = card.pixels.empty() ? 0 : width;
    card.height = card.pixels.empty() ? 0 : height;
    return card;
}

void ViewerControl::write_picture(const char* kind) {
    const VideoFrame picture = kept_.pixels.empty() ? current_picture() : kept_;
    const Surface surface{const_cast<uint32_t*>(picture.pixels.data()), picture.width,
                          picture.height, picture.width};
    const std::filesystem::path file =
        picture.pixels.empty()
            ? std::filesystem::path()
            : PictureFolder::from_environment().write_png(kind, surface, std::time(nullptr));
    card_.last_picture = file.empty() ? std::string("not written") : file.filename().string();
    repaint();
}

// A notice or a flash paints the same frame again, so a number is logged once in a row: paints of
// frames 7, 7 and 8 give two entries. Frames without a number are left out.
void ViewerControl::log_painted_frame(int64_t ui_us) {
    if (shown_.number < 0 || shown_.number == logged_frame_)
        return;
    logged_frame_ = shown_.number;
    FrameLog::from_environment().painted(shown_.number, shown_.render_us, ui_us);
}

void ViewerControl::repaint() {
    // Nothing is erased first, since OnDraw covers the whole bounds. Requests made before the next
    // paint merge into one, so methods may call this more than once.
    if (m_hWnd != nullptr)
        InvalidateRect(nullptr, FALSE);
}
