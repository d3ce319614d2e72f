// A VARIANT that clears itself, for tests that hand values to controls and read them back.
#pragma once

#include "platform/com/variant.h"

#include <string>

namespace nalvtest {

struct Variant : VARIANT {
    Variant() { VariantInit(this); }
    explicit Variant(LONG value);
    explicit Variant(const char* text);
    static Variant Bool(bool value);
    Variant(const Variant&) = delete;
    // The new one takes over the value; the old one is left empty.
    Variant(Variant&& other) noexcept : VARIANT(other) { VariantInit(&other); }
    Variant& operator=(const Variant&) = delete;
    ~Variant() { VariantClear(this); }

    // The text it holds; empty when it holds no text.
    std::string Text() const;
};

} // namespace nalvtest
