// Shared pieces of the component tests: a registry file of its own for each test, reading and
// writing its keys, and the test server module's file and identifiers.
#pragma once

#include "platform/com/guid.h"
#include "platform/com/variant.h"
#include "platform/reg/registry.h"
#include "tests/platform/com/server/server_ids.h"
#include "tests/support/scratch_folder.h"
#include "tests/support/variant.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <filesystem>
#include <string>

using nalvtest::Variant;

inline constexpr CLSID kAdderClsid = MakeGuid(COMTEST_CLSID_TEXT);
inline constexpr GUID kAdderLibid = MakeGuid(COMTEST_LIBID_TEXT);
// Resolved once at start-up to an absolute path without symbolic links, so that tests can compare
// it as text. A missing file makes canonical throw.
inline const std::string kServerPath = std::filesystem::canonical(COMTEST_SERVER_PATH).string();

// Whether the server's file is mapped in this process at all, whoever loaded it.
inline bool ServerLoaded() {
    // RTLD_NOLOAD finds a mapped file without loading it, but the handle it returns is a counted
    // reference and has to be closed.
    void* handle = dlopen(kServerPath.c_str(), RTLD_NOW | RTLD_NOLOAD);
    if (handle != nullptr)
        dlclose(handle);
    return handle != nullptr;
}

// A derived SetUp calls this one before it touches the registry, and a derived TearDown calls this
// one last, since it removes the folder.
class TempRegistryTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_folder.Make("nalvcom"));
        m_folder.Export("NALVWEB_REGISTRY", "registry.reg");
    }
    void TearDown() override { m_folder.Remove(); }

    // The default value of HKEY_CLASSES_ROOT\path, or "<missing>".
    static std::string DefaultText(const std::string& path) {
        HKEY key = nullptr;
        if (RegOpenKeyExA(HKEY_CLASSES_ROOT, path.c_str(), 0, KEY_QUERY_VALUE, &key) !=
            ERROR_SUCCESS)
            return "<missing>";
        // Zeroed and one byte larger than the size offered to the query, so the text ends in a
        // null even if the stored value does not.
        char buffer[4096] = {};
        DWORD size = sizeof buffer - 1;
        const LSTATUS status = RegQueryValueExA(key, nullptr, nullptr, nullptr,
                                                reinterpret_cast<BYTE*>(buffer), &size);
        RegCloseKey(key);
        // Any failed query reads as missing, not just an absent value.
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
    // Creates the key or opens an existing one, so a class can be given a new path again and
    // again. A failed ASSERT leaves this helper only, not the calling test.
    static void SetDefaultText(const std::string& path, const std::string& text) {
        HKEY key = nullptr;
        ASSERT_EQ(RegCreateKeyExA(HKEY_CLASSES_ROOT, path.c_str(), 0, nullptr,
                                  REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr, &key, nullptr),
                  ERROR_SUCCESS);
        // The size includes the null: "abc" is stored as 4 bytes and empty text as 1.
        ASSERT_EQ(RegSetValueExA(key, nullptr, 0, REG_SZ,
                                 reinterpret_cast<const BYTE*>(text.c_str()),
                                 static_cast<DWORD>(text.size() + 1)),
                  ERROR_SUCCESS);
        RegCloseKey(key);
    }
    static std::string ClassKey(const CLSID& clsid) {
        // Braces, four hyphens and 32 digits make 38 characters, plus the null.
        char text[39];
        GuidToString(clsid, text);
        return std::string("CLSID\\") + text;
    }

    nalvtest::ScratchFolder m_folder;
};
