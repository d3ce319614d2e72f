// The video viewer: a control that takes the panel's seven settings and seven methods by
// dispatch id, plays the stream they name (a test card with the settings and the stream's status
// when it has no picture), records, plays back and keeps pictures, and reports every call it
// receives to the call log.
#pragma once

#include "viewer/card_state.h"
#include "viewer/picture_layout.h"
#include "viewer/stream_player.h"
#include "viewer/video_frame.h"

#include "platform/afx/cole_control.h"

#include <memory>
#include <string>
#include <vector>

class ViewerControl : public COleControl {
    DECLARE_DYNCREATE(ViewerControl)
    DECLARE_OLECREATE_EX(ViewerControl)
    DECLARE_OLETYPELIB(ViewerControl)
    DECLARE_OLECTLTYPE(ViewerControl)

public:
    ViewerControl();
    ~ViewerControl() override;

    void OnDraw(CDC* pDC, const CRect& rcBounds, const CRect& rcInvalid) override;
    // The viewer has no property pages.
    const CLSID* GetPropPageIDs(ULONG& cPropPages) override;

protected:
    DECLARE_MESSAGE_MAP()
    DECLARE_DISPATCH_MAP()

    int OnCreate(LPCREATESTRUCT create);
    void OnDestroy();
    void OnTimer(UINT_PTR id);
    // The stream thread's wake-up: takes the newest frame and status from the slot.
    LRESULT OnStreamNews(WPARAM, LPARAM);

private:
    LONG get_server_id() { return card_.server_id; }
    void set_server_id(LONG value);
    const char* get_host_name() { return card_.host_name.c_str(); }
    void set_host_name(const char* value);
    LONG get_http_port() { return card_.http_port; }
    void set_http_port(LONG value);
    const char* get_user_id() { return user_id_.c_str(); }
    void set_user_id(const char* value);
    const char* get_password() { return password_.c_str(); }
    void set_password(const char* value);
    const char* get_proxy_address() { return card_.proxy_address.c_str(); }
    void set_proxy_address(const char* value);
    LONG get_proxy_port() { return card_.proxy_port; }
    void set_proxy_port(LONG value);

    // 0 once playing.
    LONG pc_play();
    void capture();
    void save();
    // 0 when recording started; -1 when it was already running.
    LONG pc_record();
    // 0 when recording or playing was stopped; -1 when neither was running.
    LONG pc_stop();
    void original();
    void split_select();

    // Records the method as the last one received, logs it and repaints.
    void received(int dispid);
    // Writes the kept picture, else the one shown now (the card when there is none), and shows
    // its name (or the failure).
    void write_picture(const char* kind);
    // The viewer's pixels as they look now, without the marks.
    VideoFrame current_picture();
    void repaint();
    // Shows text over the picture (or on the card) for a few seconds.
    void show_notice(const std::string& text);
    // Connects anew with the settings as they are now, once the host name has come.
    void reconnect();
    // Stores a setting's new value and connects anew; false (nothing done) when it is the same.
    template <class T, class V>
    bool settle(T& setting, const V& value);
    // Ends the player's thread without waiting for it; the thread is collected once it ended.
    void retire_player();
    void collect_retired(bool wait);
    void log_painted_frame(int64_t ui_us);

    CardState card_;
    std::string user_id_;
    // Kept for the viewer's connection; never drawn and never logged.
    std::string password_;
    bool host_name_set_ = false;

    std::unique_ptr<StreamPlayer> player_;
    std::vector<std::unique_ptr<StreamPlayer>> retired_;
    PictureScale scale_ = PictureScale::fit;
    // The newest picture taken from the slot; empty before the first.
    VideoFrame shown_;
    bool shown_dimmed_ = false;
    bool live_ = false;
    VideoFrame kept_;
    bool flash_ = false;
    int64_t logged_frame_ = -1;
    // The user-interface thread's time for taking the newest frame from the slot.
    int64_t news_us_ = 0;
};
