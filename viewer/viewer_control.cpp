#include "viewer/viewer_control.h"

#include "viewer/call_log.h"
#include "viewer/picture_folder.h"
#include "viewer/test_card.h"
#include "viewer/viewer_ids.h"
#include "viewer/viewer_resource.h"

#include "platform/afx/afx_ole_registration.h"
#include "platform/afx/cdc.h"

#include <ctime>

IMPLEMENT_DYNCREATE(ViewerControl, COleControl)
IMPLEMENT_OLECREATE_EX(ViewerControl, K7TZ_VIEWER_PROGID, CLSID_K7tzViewer)
IMPLEMENT_OLETYPELIB(ViewerControl, LIBID_K7tzViewerLib, 1, 0)

namespace {

// Shown in place like any control of the panel, with its client site set before it is loaded.
constexpr DWORD kMiscStatus = OLEMISC_ACTIVATEWHENVISIBLE | OLEMISC_SETCLIENTSITEFIRST |
                              OLEMISC_INSIDEOUT | OLEMISC_CANTLINKINSIDE |
                              OLEMISC_RECOMPOSEONRESIZE;

} // namespace

IMPLEMENT_OLECTLTYPE(ViewerControl, IDS_K7TZ_VIEWER, kMiscStatus)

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

void ViewerControl::OnDraw(CDC* pDC, const CRect& rcBounds, const CRect&) {
    draw_test_card(pDC->GetSafeHdc(), rcBounds, card_);
}

const CLSID* ViewerControl::GetPropPageIDs(ULONG& cPropPages) {
    cPropPages = 0;
    return nullptr;
}

void ViewerControl::set_server_id(LONG value) {
    CallLog::from_environment().put(DISPID_VIEWER_SERVER_ID, value);
    card_.server_id = value;
    repaint();
}

void ViewerControl::set_host_name(const char* value) {
    CallLog::from_environment().put(DISPID_VIEWER_HOST_NAME, value);
    card_.host_name = value;
    repaint();
}

void ViewerControl::set_http_port(LONG value) {
    CallLog::from_environment().put(DISPID_VIEWER_HTTP_PORT, value);
    card_.http_port = value;
    repaint();
}

void ViewerControl::set_user_id(const char* value) {
    CallLog::from_environment().put(DISPID_VIEWER_USER_ID, value);
    user_id_ = value;
}

void ViewerControl::set_password(const char* value) {
    CallLog::from_environment().put(DISPID_VIEWER_PASSWORD, "***");
    password_ = value;
}

void ViewerControl::set_proxy_address(const char* value) {
    CallLog::from_environment().put(DISPID_VIEWER_PROXY_ADDRESS, value);
    card_.proxy_address = value;
    repaint();
}

void ViewerControl::set_proxy_port(LONG value) {
    CallLog::from_environment().put(DISPID_VIEWER_PROXY_PORT, value);
    card_.proxy_port = value;
    repaint();
}

LONG ViewerControl::pc_play() {
    card_.playing = true;
    received(DISPID_VIEWER_PC_PLAY);
    return 0;
}

void ViewerControl::capture() {
    received(DISPID_VIEWER_CAPTURE);
    write_picture("capture");
}

void ViewerControl::save() {
    received(DISPID_VIEWER_SAVE);
    write_picture("save");
}

LONG ViewerControl::pc_record() {
    const bool started = !card_.recording;
    card_.recording = true;
    received(DISPID_VIEWER_PC_RECORD);
    return started ? 0 : -1;
}

LONG ViewerControl::pc_stop() {
    // The one stop key of the panel ends playback as well as recording.
    const bool stopped = card_.recording || card_.playing;
    card_.recording = false;
    card_.playing = false;
    received(DISPID_VIEWER_PC_STOP);
    return stopped ? 0 : -1;
}

void ViewerControl::original() {
    received(DISPID_VIEWER_ORIGINAL);
}

void ViewerControl::split_select() {
    received(DISPID_VIEWER_SPLIT_SELECT);
}

void ViewerControl::received(int dispid) {
    CallLog::from_environment().call(dispid);
    card_.last_method = dispid;
    repaint();
}

void ViewerControl::write_picture(const char* kind) {
    int width = kCardWidth;
    int height = kCardHeight;
    if (m_hWnd != nullptr) {
        CRect client;
        GetClientRect(&client);
        width = client.Width();
        height = client.Height();
    }
    std::vector<uint32_t> pixels = render_test_card(card_, width, height);
    const Surface surface{pixels.data(), width, height, width};
    const std::filesystem::path file =
        pixels.empty()
            ? std::filesystem::path()
            : PictureFolder::from_environment().write_png(kind, surface, std::time(nullptr));
    card_.last_picture = file.empty() ? std::string("not written") : file.filename().string();
    repaint();
}

void ViewerControl::repaint() {
    if (m_hWnd != nullptr)
        InvalidateRect(nullptr, FALSE);
}
