// How a skin button reports a press or a release to whoever created it.
#pragma once

// Called with the value the creator gave the button (its identifier), the kind of event
// (kButtonPressed or kButtonReleased, command/button_event.h) and the creator's context pointer.
using ButtonCallback = void (*)(int nValue, int nKind, void* pContext);
