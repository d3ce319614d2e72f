#include "platform/afx/module_state.h"

#include <atomic>

namespace {

AFX_MODULE_STATE processState{"", nullptr, nullptr};
std::atomic<AFX_MODULE_STATE*> defaultState{&processState};
thread_local AFX_MODULE_STATE* currentState = nullptr;

} // namespace

AFX_MODULE_STATE* AfxGetModuleState() {
    return currentState != nullptr ? currentState : defaultState.load();
}

// Nothing is cached in the state: it is shared by every thread of the module, and asking the
// generated table costs no more than a function call.
HINSTANCE AfxGetResourceHandle() {
    const AFX_MODULE_STATE* state = AfxGetModuleState();
    if (state->resourceHandle != nullptr)
        return state->resourceHandle;
    return state->getInstance != nullptr ? state->getInstance() : nullptr;
}

HINSTANCE AfxGetInstanceHandle() {
    return AfxGetResourceHandle();
}

void AfxSetDefaultModuleState(AFX_MODULE_STATE* state) {
    defaultState.store(state != nullptr ? state : &processState);
}

AFX_MAINTAIN_STATE::AFX_MAINTAIN_STATE(AFX_MODULE_STATE* state) : m_previous(currentState) {
    currentState = state;
}

AFX_MAINTAIN_STATE::~AFX_MAINTAIN_STATE() {
    currentState = m_previous;
}
