// The video viewer stand-in: a control that takes the panel's seven settings and seven methods by
// dispatch id, shows them on a test card, writes pictures of the card on Capture and Save, and
// reports every call it receives to the call log.
#pragma once

#include "viewer/card_state.h"

#include "platform/afx/cole_control.h"

#include <string>

class ViewerControl : public COleControl {
    DECLARE_DYNCREATE(ViewerControl)
    DECLARE_OLECREATE_EX(ViewerControl)
    DECLARE_OLETYPELIB(ViewerControl)
    DECLARE_OLECTLTYPE(ViewerControl)

public:
    ViewerControl();

    void OnDraw(CDC* pDC, const CRect& rcBounds, const CRect& rcInvalid) override;
    // The viewer has no property pages.
    const CLSID* GetPropPageIDs(ULONG& cPropPages) override;

protected:
    DECLARE_DISPATCH_MAP()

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
    // Writes a picture of the card as it looks now and shows its name (or the failure).
    void write_picture(const char* kind);
    void repaint();

    CardState card_;
    std::string user_id_;
    // Kept for the viewer's connection; never drawn and never logged.
    std::string password_;
};
