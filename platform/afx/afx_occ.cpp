/*
 * Sets and reads one flag kept in the current module's state.
 */
#include "platform/afx/afx_occ.h"

#include "platform/afx/module_state.h"

void AfxEnableControlContainer() {
    AfxGetModuleState()->m_bOccEnabled = true;
}

BOOL AfxControlContainerEnabled() {
    return AfxGetModuleState()->m_bOccEnabled.load() ? TRUE : FALSE;
}
