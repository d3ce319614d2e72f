/*
 * Creates the requested property pages, measures them and runs them one at a time inside a modal
 * window. AfxOleShowPropertyFrame gathers the pages in a vector, RunFrame sizes and builds the
 * window around them, and CPropertyFrame answers the buttons through WM_COMMAND. All three work on
 * that one vector, so a page's position in it is also its tab's place and the offset of its button
 * id.
 */
#include "platform/afx/afx_property_frame.h"

#include "platform/afx/cwnd.h"
#include "platform/afx/property_page.h"
#include "platform/com/class_object.h"
#include "platform/win/controls.h"
#include "platform/win/dialog.h"
#include "platform/win/display.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr int kMargin = 7;
constexpr int kTabWidth = 88;
constexpr int kTabHeight = 22;
constexpr int kButtonWidth = 75;
constexpr int kButtonHeight = 23;
constexpr UINT kFirstTabId = 0x3000;

struct Page {
    IPropertyPage* page;
    std::string title;
    SIZE size;
};

// The frame window: tab buttons switch pages, OK applies every page, Cancel and the close box
// (which the dialog class turns into IDCANCEL) leave without applying.
class CPropertyFrame : public CWnd {
public:
    explicit CPropertyFrame(std::vector<Page>& pages) : m_pages(pages) {}

    void Show(size_t index) {
        // The bounds check makes Show(0) harmless when there are no pages, and pressing the tab of
        // the page already shown does not activate it twice.
        if (index >= m_pages.size() || index == m_shown)
            return;
        if (m_shown < m_pages.size())
            m_pages[m_shown].page->Deactivate();
        m_shown = index;
        m_pages[index].page->Activate(m_hWnd, &m_pageRect, TRUE);
    }

    // In client coordinates of the frame; RunFrame sets it before the first Show, which passes it
    // to Activate.
    RECT m_pageRect{};

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_COMMAND) {
            const UINT id = LOWORD(wParam);
            // With three pages the tab ids are 0x3000 to 0x3002, well away from IDOK and IDCANCEL,
            // and 0x3002 shows page 2.
            if (id >= kFirstTabId && id < kFirstTabId + m_pages.size()) {
                Show(id - kFirstTabId);
                return 0;
            }
            if (id == IDOK || id == IDCANCEL) {
                if (id == IDOK) {
                    // Applies the hidden pages too, in tab order, while the modal loop is still
                    // running.
                    for (Page& page : m_pages)
                        page.page->Apply();
                }
                ::EndDialog(m_hWnd, id);
                return 0;
            }
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }

private:
    // Borrowed from the caller, which must keep the vector alive and its order unchanged while the
    // frame exists.
    std::vector<Page>& m_pages;
    // The largest size_t lies beyond every index, so the first Show finds no earlier page to
    // deactivate.
    size_t m_shown = static_cast<size_t>(-1);
};

void MakeButton(HWND parent, const char* text, DWORD style, int x, int y, int cx, int cy, UINT id) {
    // For a child window the menu argument carries the control id, which comes back in the low
    // word of wParam with WM_COMMAND.
    CreateWindowExA(0, "BUTTON", text, WS_CHILD | WS_VISIBLE | style, x, y, cx, cy, parent,
                    reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)), nullptr, nullptr);
}

HRESULT RunFrame(HWND hWndOwner, LPCSTR lpszCaption, std::vector<Page>& pages) {
    SIZE area{0, 0};
    for (const Page& page : pages) {
        area.cx = std::max(area.cx, page.size.cx);
        area.cy = std::max(area.cy, page.size.cy);
    }
    area.cx = std::max<LONG>(area.cx, static_cast<LONG>(pages.size()) * kTabWidth);
    const int width = area.cx + 2 * kMargin;
    // The four margins lie above the tabs, above the page, above OK and below it. For a page 100
    // high the height is 22 + 100 + 23 + 28 = 173: the page spans 36 to 136 and OK starts at 143.
    const int height = kTabHeight + area.cy + kButtonHeight + 4 * kMargin;
    POINT origin{40, 40};
    if (hWndOwner != nullptr)
        ClientToScreen(hWndOwner, &origin);

    CPropertyFrame frame(pages);
    const std::string title =
        std::string(lpszCaption != nullptr ? lpszCaption : "") + " Properties";
    if (!frame.CreateEx(0, WC_DIALOG, title.c_str(), WS_POPUP | WS_CAPTION | WS_SYSMENU, origin.x,
                        origin.y, width, height, hWndOwner, nullptr))
        return E_FAIL;
    for (size_t i = 0; i < pages.size(); ++i)
        MakeButton(frame.m_hWnd, pages[i].title.c_str(), BS_PUSHBUTTON,
                   kMargin + static_cast<int>(i) * kTabWidth, kMargin, kTabWidth, kTabHeight,
                   kFirstTabId + static_cast<UINT>(i));
    frame.m_pageRect = RECT{kMargin, 2 * kMargin + kTabHeight, kMargin + area.cx,
                            2 * kMargin + kTabHeight + area.cy};
    MakeButton(frame.m_hWnd, "OK", BS_DEFPUSHBUTTON, width - kMargin - kButtonWidth,
               height - kMargin - kButtonHeight, kButtonWidth, kButtonHeight, IDOK);
    frame.Show(0);
    RunModalLoop(frame.m_hWnd, hWndOwner);
    // Done before DestroyWindow, so the pages let go of their windows while the parent window
    // still exists.
    for (Page& page : pages)
        page.page->Deactivate();
    frame.DestroyWindow();
    return S_OK;
}

} // namespace

HRESULT AfxOleShowPropertyFrame(HWND hWndOwner, LPCSTR lpszCaption, IUnknown*, const CLSID* pPages,
                                ULONG cPages) {
    // A null list is accepted when the count is zero.
    if (cPages > 0 && pPages == nullptr)
        return E_POINTER;
    std::vector<Page> pages;
    HRESULT hr = S_OK;
    for (ULONG i = 0; i < cPages && SUCCEEDED(hr); ++i) {
        IPropertyPage* page = nullptr;
        hr = CoCreateInstance(pPages[i], nullptr, CLSCTX_INPROC_SERVER, IID_IPropertyPage,
                              reinterpret_cast<void**>(&page));
        if (FAILED(hr))
            break;
        PROPPAGEINFO info{};
        hr = page->GetPageInfo(&info);
        if (SUCCEEDED(hr)) {
            // The vector entry takes over the reference from CoCreateInstance; a page that fails
            // GetPageInfo never gets in and is released at once.
            pages.push_back(Page{page, BstrToUtf8(info.pszTitle), info.size});
            SysFreeString(info.pszTitle);
        } else {
            page->Release();
        }
    }
    if (SUCCEEDED(hr)) {
        if (DisplayGetKind() != DISPLAY_SDL) {
            for (const Page& page : pages)
                std::fprintf(stderr, "property page: %s\n", page.title.c_str());
        } else {
            hr = RunFrame(hWndOwner, lpszCaption, pages);
        }
    }
    // Reached on failure as well, so pages made before the failing one are also released.
    for (Page& page : pages)
        page.page->Release();
    return hr;
}
