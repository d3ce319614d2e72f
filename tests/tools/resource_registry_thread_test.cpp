// The registry used from several threads at once, as modules load on one thread while another
// already looks resources up.
#include "platform/gdi/resource.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace {

TEST(ResourceRegistryThreads, RegistrationAndLookupsRunConcurrently) {
    constexpr int kThreads = 8;
    static const char kText[] = "shared";
    static const ResourceEntry kEntries[] = {{RT_STRING, 1, kText, sizeof kText - 1}};
    static const ResourceTable kShared = {"THREADS_SHARED.MOD", kEntries, 1};

    std::vector<std::string> names;
    for (int i = 0; i < kThreads; ++i)
        names.push_back("THREADS_" + std::to_string(i) + ".MOD");
    std::vector<ResourceTable> own(kThreads);
    for (int i = 0; i < kThreads; ++i)
        own[i] = {names[i].c_str(), kEntries, 1};

    std::vector<HINSTANCE> shared_handles(kThreads);
    std::atomic<int> failures{0};
    std::vector<std::thread> threads;
    for (int i = 0; i < kThreads; ++i) {
        threads.emplace_back([&, i] {
            shared_handles[i] = RegisterModuleResources(&kShared);
            HINSTANCE mine = RegisterModuleResources(&own[i]);
            for (int round = 0; round < 200; ++round) {
                char text[16];
                if (LoadStringA(mine, 1, text, sizeof text) != 6)
                    ++failures;
                // Another thread's module may or may not be registered yet; either answer
                // must be whole.
                HINSTANCE other = FindModuleInstance(names[(i + 1) % kThreads].c_str());
                if (other != nullptr && FindResourceData(other, RT_STRING, 1, nullptr) != kText)
                    ++failures;
            }
        });
    }
    for (std::thread& t : threads)
        t.join();
    EXPECT_EQ(failures.load(), 0);
    for (HINSTANCE h : shared_handles)
        EXPECT_EQ(h, shared_handles[0]);
    EXPECT_NE(shared_handles[0], nullptr);
}

} // namespace
