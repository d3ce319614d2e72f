// The one control a page embeds, as the container holds it: made through the registry by its
// class id, given its site and its <param> values, active in place in a window of the
// container, reached by name through its IDispatch as page script reaches it, and closed and
// released when it goes.
#pragma once

#include "host/com_ptr.h"
#include "host/page_parser.h"
#include "platform/com/dispatch.h"
#include "platform/com/ole_in_place_object.h"
#include "platform/com/ole_object.h"

#include <optional>
#include <ostream>
#include <string>
#include <vector>

class EmbeddedControl {
public:
    // Makes the control of clsid, sets its site (whose browser reports location_url) and loads
    // params into it, in the order its OLEMISC_SETCLIENTSITEFIRST asks for. Parameters the
    // control cannot take are reported on err. Throws HostError with one line for a class
    // that is not registered, a module that cannot be loaded, or a control that cannot be made
    // or loaded.
    EmbeddedControl(const CLSID& clsid, const std::string& location_url,
                    const std::vector<ObjectParam>& params, std::ostream& err);
    // Deactivates, closes and releases the control (see close).
    ~EmbeddedControl();

    EmbeddedControl(const EmbeddedControl&) = delete;
    EmbeddedControl& operator=(const EmbeddedControl&) = delete;

    // Creates the control's window as a child of parent at rect. Throws HostError when the
    // control cannot be activated or has no window afterwards.
    void activate(HWND parent, const RECT& rect);

    // The control's window while it is active, else null.
    HWND window() const;

    // The control's automation interface, without a reference; null when it has none.
    IDispatch* dispatch() const { return dispatch_.get(); }

    // Puts property name (found with GetIDsOfNames) to value as text, which the control
    // converts to the property's type: S_OK, or the failure of the look-up or of the put.
    HRESULT put_property(const std::string& name, const std::string& value);

    // Property name read as text, as page script would read it; nothing when the look-up or
    // the get fails.
    std::optional<std::string> get_property(const std::string& name);

    // Calls method name without arguments: S_OK, or the failure of the look-up or the call.
    HRESULT call_method(const std::string& name);

    // Ends in-place activation (the control's window goes, and with it everything the window
    // started), closes the control, takes its site away and releases it. Safe to call twice.
    void close();

private:
    HRESULT dispatch_id(const std::string& name, DISPID* dispid);

    ComPtr<IOleObject> object_;
    ComPtr<IOleInPlaceObject> in_place_;
    ComPtr<IDispatch> dispatch_;
    HWND window_ = nullptr;
};
