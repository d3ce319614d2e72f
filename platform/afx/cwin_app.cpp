/*
 * Ties one application object to its module state and steps that state through a single start and
 * a single end. The constructor registers the object, AfxWinModuleStart runs InitInstance and
 * records its result in m_nInitState, and AfxWinModuleEnd runs ExitInstance only after a start
 * that finished, successfully or not.
 */
#include "platform/afx/cwin_app.h"

#include "platform/afx/afx_module_image.h"

#include <cassert>
#include <mutex>

IMPLEMENT_DYNAMIC(CWinApp, CCmdTarget)

namespace {

constexpr int kNotStarted = 0;
constexpr int kStarted = 1;
constexpr int kFailed = -1;
constexpr int kStarting = 2;
constexpr int kEnded = 3;

// One lock for every module: InitInstance runs rarely, and a recursive lock lets it call back
// into its own module.
std::recursive_mutex& StartLock() {
    // Allocated and never freed, so the lock still exists when modules end during static
    // destruction.
    static std::recursive_mutex* lock = new std::recursive_mutex;
    return *lock;
}

} // namespace

// Keeps the name pointer without copying the text, so the string must outlive the object.
CWinApp::CWinApp(LPCSTR lpszAppName) : m_pszAppName(lpszAppName) {
    if (AFX_MODULE_STATE* own = AfxModuleStateOfAddress(this))
        m_pModuleState = own;
    assert(m_pModuleState->m_pCurrentWinApp == nullptr && "one application per module");
    m_pModuleState->m_pCurrentWinApp = this;
}

CWinApp::~CWinApp() {
    if (m_pModuleState->m_pCurrentWinApp == this)
        m_pModuleState->m_pCurrentWinApp = nullptr;
}

BOOL CWinApp::InitInstance() {
    return TRUE;
}

int CWinApp::ExitInstance() {
    return 0;
}

BOOL AfxWinModuleStart(AFX_MODULE_STATE* state) {
    if (state->m_nInitState.load() != kNotStarted)
        return FALSE;
    std::lock_guard<std::recursive_mutex> guard(StartLock());
    CWinApp* app = state->m_pCurrentWinApp;
    // Checked again under the lock, as another thread may have started the module meanwhile. With
    // no application yet the state stays kNotStarted, so a later call can succeed.
    if (state->m_nInitState.load() != kNotStarted || app == nullptr)
        return FALSE;
    // Set before InitInstance, so a nested call for the same state returns FALSE instead of
    // starting it twice.
    state->m_nInitState = kStarting;
    AFX_MANAGE_STATE(state);
    state->m_nInitState = app->InitInstance() ? kStarted : kFailed;
    return TRUE;
}

void AfxWinModuleEnd(AFX_MODULE_STATE* state) {
    std::lock_guard<std::recursive_mutex> guard(StartLock());
    const int ran = state->m_nInitState.load();
    if (ran != kStarted && ran != kFailed)
        return;
    // Set before ExitInstance, so a nested or repeated call does nothing.
    state->m_nInitState = kEnded;
    if (CWinApp* app = state->m_pCurrentWinApp) {
        AFX_MANAGE_STATE(state);
        app->ExitInstance();
    }
}

BOOL AfxWinModuleFailed(const AFX_MODULE_STATE* state) {
    return state->m_nInitState.load() == kFailed ? TRUE : FALSE;
}
