// A registry file of its own for each test: a fresh folder, NALVWEB_REGISTRY pointed into it,
// and helpers to read and write the file behind the store's back.
#pragma once

#include "platform/reg/registry.h"
#include "tests/support/scratch_folder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

class RegistryTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(scratch.Make("nalvreg"));
        folder = scratch.Path();
        file = scratch.Export("NALVWEB_REGISTRY", "registry.reg");
    }

    std::string ReadFileText() const { return Slurp(file); }
    void WriteFileText(const std::string& text) const {
        std::ofstream(file, std::ios::binary) << text;
    }

    static std::string Slurp(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream all;
        all << in.rdbuf();
        return all.str();
    }

    // Points the store at a copy of the file, so that what follows is read from the text.
    void ReadBackThroughCopy() {
        const std::string copy = folder + "/copy.reg";
        std::filesystem::copy_file(file, copy, std::filesystem::copy_options::overwrite_existing);
        setenv("NALVWEB_REGISTRY", copy.c_str(), 1);
    }

    static HKEY Create(HKEY parent, const char* path) {
        HKEY key = nullptr;
        EXPECT_EQ(RegCreateKeyExA(parent, path, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS,
                                  nullptr, &key, nullptr),
                  ERROR_SUCCESS);
        return key;
    }
    static LSTATUS SetText(HKEY key, const char* name, const std::string& text) {
        return RegSetValueExA(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                              static_cast<DWORD>(text.size() + 1));
    }
    static LSTATUS SetDword(HKEY key, const char* name, DWORD value) {
        return RegSetValueExA(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value),
                              sizeof value);
    }
    // The text of a REG_SZ value, or "<error N>" / "<type N>" when it is not one.
    static std::string GetText(HKEY key, const char* name) {
        char buffer[1024] = {};
        DWORD size = sizeof buffer - 1, type = 0;
        const LSTATUS status =
            RegQueryValueExA(key, name, nullptr, &type, reinterpret_cast<BYTE*>(buffer), &size);
        if (status != ERROR_SUCCESS)
            return "<error " + std::to_string(status) + ">";
        if (type != REG_SZ)
            return "<type " + std::to_string(type) + ">";
        return std::string(buffer, size == 0 ? 0 : size - 1);
    }

    nalvtest::ScratchFolder scratch;
    std::string folder;
    std::string file;
};
