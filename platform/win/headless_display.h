// The display that keeps every frame in memory: nothing is shown, input comes only from
// scripts, and the display thread sleeps on its queue's condition.
#pragma once

#include "platform/win/display_backend.h"

class HeadlessDisplay final : public DisplayBackend {
public:
    DisplayKind Kind() const override { return DISPLAY_HEADLESS; }
    void Present(WindowSystem& ws) override;
    void Poll(WindowSystem&) override {}
    bool Wait(WsLock&, int) override { return false; }
    void Wake() override {}
};
