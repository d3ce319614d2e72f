// Shared pieces of the component tests: a registry file of its own for each test, a VARIANT
// that clears itself, and the test server module's identifiers.
#pragma once

#include "platform/com/guid.h"
#include "platform/com/variant.h"
#include "platform/reg/registry.h"
#include "tests/platform/com/server/server_ids.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

inline constexpr CLSID kAdderClsid = MakeGuid(COMTEST_CLSID_TEXT);
inline constexpr GUID kAdderLibid = MakeGuid(COMTEST_LIBID_TEXT);

class TempRegistryTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "nalvcom-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder = pattern;
        setenv("NALVWEB_REGISTRY", (folder + "/registry.reg").c_str(), 1);
    }
    void TearDown() override {
        unsetenv("NALVWEB_REGISTRY");
        std::filesystem::remove_all(folder);
    }

    // The default value of HKEY_CLASSES_ROOT\path, or "<missing>".
    static std::string DefaultText(const std::string& path) {
        HKEY key = nullptr;
        if (RegOpenKeyExA(HKEY_CLASSES_ROOT, path.c_str(), 0, KEY_QUERY_VALUE, &key) !=
            ERROR_SUCCESS)
            return "<missing>";
        char buffer[4096] = {};
        DWORD size = sizeof buffer - 1;
        const LSTATUS status = RegQueryValueExA(key, nullptr, nullptr, nullptr,
                                                reinterpret_cast<BYTE*>(buffer), &size);
        RegCloseKey(key);
        return status == ERROR_SUCCESS ? std::string(buffer) : "<missing>";
    }
    static bool KeyExists(const std::string& path) {
        HKEY key = nullptr;
        if (RegOpenKeyExA(HKEY_CLASSES_ROOT, path.c_str(), 0, KEY_QUERY_VALUE, &key) !=
            ERROR_SUCCESS)
            return false;
        RegCloseKey(key);
        return true;
    }
    static void SetDefaultText(const std::string& path, const std::string& text) {
        HKEY key = nullptr;
        ASSERT_EQ(RegCreateKeyExA(HKEY_CLASSES_ROOT, path.c_str(), 0, nullptr,
                                  REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr, &key, nullptr),
                  ERROR_SUCCESS);
        ASSERT_EQ(RegSetValueExA(key, nullptr, 0, REG_SZ,
                                 reinterpret_cast<const BYTE*>(text.c_str()),
                                 static_cast<DWORD>(text.size() + 1)),
                  ERROR_SUCCESS);
        RegCloseKey(key);
    }
    static std::string ClassKey(const CLSID& clsid) {
        char text[39];
        GuidToString(clsid, text);
        return std::string("CLSID\\") + text;
    }

    std::string folder;
};

// A VARIANT that clears itself; the tests read and write its fields directly.
struct Variant : VARIANT {
    Variant() { VariantInit(this); }
    explicit Variant(LONG value) : Variant() {
        vt = VT_I4;
        lVal = value;
    }
    explicit Variant(const char* text) : Variant() {
        vt = VT_BSTR;
        bstrVal = BstrFromUtf8(text);
    }
    static Variant Bool(bool value) {
        Variant v;
        v.vt = VT_BOOL;
        v.boolVal = value ? VARIANT_TRUE : VARIANT_FALSE;
        return v;
    }
    Variant(const Variant&) = delete;
    Variant(Variant&& other) noexcept : VARIANT(other) { VariantInit(&other); }
    Variant& operator=(const Variant&) = delete;
    ~Variant() { VariantClear(this); }

    std::string text() const { return BstrToUtf8(bstrVal); }
};
