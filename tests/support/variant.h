// A VARIANT that clears itself, for tests that hand values to controls and read them back.
#pragma once

#include "platform/com/variant.h"

#include <string>

namespace nalvtest {

struct Variant : VARIANT {
    Variant() { VariantInit(this); }
    explicit Variant(LONG value);
    explicit Variant(const char* text);
    Variant(const Variant&) = delete;
    Variant& operator=(const Variant&) = delete;
    ~Variant() { VariantClear(this); }

    // The text it holds; empty when it holds no text.
    std::string Text() const;
};

} // namespace nalvtest
