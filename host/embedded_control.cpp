#include "host/embedded_control.h"

#include "host/host_client_site.h"
#include "host/host_error.h"
#include "host/hresult_text.h"
#include "host/param_bag.h"
#include "host/param_error_log.h"
#include "platform/com/class_object.h"
#include "platform/com/dispatch_call.h"
#include "platform/com/persist_property_bag.h"
#include "platform/com/server_module.h"
#include "platform/reg/registry.h"
#include "platform/win/window.h"

namespace {

std::string clsid_text(const CLSID& clsid) {
    char text[39];
    GuidToString(clsid, text);
    return text;
}

[[noreturn]] void creation_failed(const CLSID& clsid, HRESULT hr) {
    const std::string id = clsid_text(clsid);
    const char* registry_error = RegistryLoadError();
    if (registry_error != nullptr && *registry_error != '\0')
        throw HostError("cannot create the page's control " + id +
                        ": the registry cannot be used: " + registry_error);
    if (hr == REGDB_E_CLASSNOTREG)
        throw HostError("the page's control " + id +
                        " is not registered; register its module with nalvweb register MODULE");
    std::string reason = hresult_text(hr);
    const char* load_error = ServerModuleLoadError();
    if (hr == CO_E_DLLNOTFOUND && load_error != nullptr && *load_error != '\0')
        reason += ": " + std::string(load_error);
    throw HostError("cannot create the page's control " + id + ": " + reason);
}

} // namespace

EmbeddedControl::EmbeddedControl(const CLSID& clsid, const std::string& location_url,
                                 const std::vector<ObjectParam>& params, std::ostream& err) {
    HRESULT hr =
        CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IOleObject, object_.put_void());
    if (FAILED(hr))
        creation_failed(clsid, hr);

    const ComPtr<HostClientSite> site = HostClientSite::create(PageBrowser::create(location_url));
    DWORD misc = 0;
    if (FAILED(object_->GetMiscStatus(DVASPECT_CONTENT, &misc)))
        misc = 0;
    // A control that looks for its page while it loads needs its site first; the others get
    // it afterwards, as browsers do.
    const bool site_first = (misc & OLEMISC_SETCLIENTSITEFIRST) != 0;
    if (site_first)
        object_->SetClientSite(site.get());

    const ComPtr<IPersistPropertyBag> persist =
        object_.query<IPersistPropertyBag>(IID_IPersistPropertyBag);
    if (persist) {
        const ComPtr<IPropertyBag> bag = make_param_bag(params);
        const ComPtr<ParamErrorLog> log = ParamErrorLog::create(err);
        hr = persist->Load(bag.get(), log.get());
        if (FAILED(hr)) {
            close();
            throw HostError("the page's control " + clsid_text(clsid) +
                            " cannot load its <param> values: " + hresult_text(hr));
        }
    } else if (!params.empty()) {
        err << "nalvweb: the page's control takes no <param> values; they are ignored\n";
    }
    if (!site_first)
        object_->SetClientSite(site.get());

    in_place_ = object_.query<IOleInPlaceObject>(IID_IOleInPlaceObject);
    dispatch_ = object_.query<IDispatch>(IID_IDispatch);
}

EmbeddedControl::~EmbeddedControl() {
    close();
}

void EmbeddedControl::activate(HWND parent, const RECT& rect) {
    RECT position = rect;
    const HRESULT hr =
        object_->DoVerb(OLEIVERB_INPLACEACTIVATE, nullptr, nullptr, 0, parent, &position);
    if (FAILED(hr))
        throw HostError("the page's control cannot be shown: " + hresult_text(hr));
    HWND hwnd = nullptr;
    if (!in_place_ || FAILED(in_place_->GetWindow(&hwnd)) || hwnd == nullptr)
        throw HostError("the page's control has no window after its activation");
    window_ = hwnd;
}

HWND EmbeddedControl::window() const {
    return window_ != nullptr && IsWindow(window_) ? window_ : nullptr;
}

HRESULT EmbeddedControl::dispatch_id(const std::string& name, DISPID* dispid) {
    if (!dispatch_)
        return E_NOINTERFACE;
    return DispatchGetID(dispatch_.get(), name.c_str(), dispid);
}

HRESULT EmbeddedControl::put_property(const std::string& name, const std::string& value) {
    DISPID dispid = DISPID_UNKNOWN;
    HRESULT hr = dispatch_id(name, &dispid);
    if (FAILED(hr))
        return hr;
    VARIANT text;
    VariantInit(&text);
    text.vt = VT_BSTR;
    text.bstrVal = BstrFromUtf8(value);
    if (text.bstrVal == nullptr)
        return E_OUTOFMEMORY;
    hr = DispatchPropertyPut(dispatch_.get(), dispid, text);
    VariantClear(&text);
    return hr;
}

std::optional<std::string> EmbeddedControl::get_property(const std::string& name) {
    DISPID dispid = DISPID_UNKNOWN;
    if (FAILED(dispatch_id(name, &dispid)))
        return std::nullopt;
    VARIANT value;
    VariantInit(&value);
    if (FAILED(DispatchPropertyGet(dispatch_.get(), dispid, &value)) || value.vt != VT_BSTR) {
        VariantClear(&value);
        return std::nullopt;
    }
    std::string text = BstrToUtf8(value.bstrVal);
    VariantClear(&value);
    return text;
}

HRESULT EmbeddedControl::call_method(const std::string& name) {
    DISPID dispid = DISPID_UNKNOWN;
    const HRESULT hr = dispatch_id(name, &dispid);
    if (FAILED(hr))
        return hr;
    return DispatchMethod(dispatch_.get(), dispid, nullptr, 0, nullptr);
}

void EmbeddedControl::close() {
    if (!object_)
        return;
    // The window goes first, while the control still has its site: its tear-down (the worker
    // stopped, the viewer closed) may still ask for it.
    if (in_place_)
        in_place_->InPlaceDeactivate();
    object_->Close(OLECLOSE_NOSAVE);
    object_->SetClientSite(nullptr);
    window_ = nullptr;
    dispatch_.reset();
    in_place_.reset();
    object_.reset();
}
