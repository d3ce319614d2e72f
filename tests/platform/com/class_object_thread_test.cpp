/*
 * Loads and unloads the server module from several threads at once and checks that the references
 * come out even. One test lets eight threads create an object together, starting without the
 * module; the other frees unused modules in a loop while four threads acquire it, call into it and
 * release it. Both end with the file no longer mapped.
 */
#include "tests/platform/com/com_fixture.h"

#include "platform/com/class_object.h"
#include "platform/com/server_module.h"

#include <atomic>
#include <thread>

namespace {

class ClassObjectThreadTest : public TempRegistryTest {
protected:
    void SetUp() override {
        TempRegistryTest::SetUp();
        ASSERT_EQ(ServerModuleRegister(kServerPath.c_str()), S_OK);
        // Registration loaded the module, so it is dropped to let the threads meet a true first
        // load.
        CoFreeUnusedLibraries();
        ASSERT_FALSE(ServerLoaded());
    }
};

TEST_F(ClassObjectThreadTest, FirstLoadsOnManyThreadsShareOneModule) {
    constexpr int kThreads = 8;
    std::atomic<int> ready{0};
    IUnknown* objects[kThreads] = {};
    HRESULT results[kThreads] = {};
    std::vector<std::thread> threads;
    for (int i = 0; i < kThreads; ++i) {
        threads.emplace_back([&, i] {
            ++ready;
            // Spin until every thread has arrived, so that the creations overlap.
            while (ready < kThreads) {
            }
            results[i] = CoCreateInstance(kAdderClsid, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown,
                                          reinterpret_cast<void**>(&objects[i]));
        });
    }
    for (std::thread& t : threads)
        t.join();
    for (int i = 0; i < kThreads; ++i) {
        EXPECT_EQ(results[i], S_OK);
        if (objects[i] != nullptr)
            objects[i]->Release();
    }
    // However many threads opened the file at once, the list kept one reference.
    EXPECT_EQ(ServerModuleFreeUnused(), 1u);
    EXPECT_FALSE(ServerLoaded());
}

TEST_F(ClassObjectThreadTest, UnloadingWaitsForCallsUnderWay) {
    std::atomic<bool> stop{false};
    std::atomic<int> calls{0};
    std::thread unloader([&] {
        while (!stop)
            ServerModuleFreeUnused();
    });
    std::vector<std::thread> callers;
    for (int i = 0; i < 4; ++i) {
        callers.emplace_back([&] {
            for (int n = 0; n < 200; ++n) {
                ServerModule* module = nullptr;
                if (FAILED(ServerModuleAcquire(kServerPath.c_str(), &module)))
                    continue;
                // The address stays valid only while the module is held, so the call comes before
                // ServerModuleRelease.
                auto count = reinterpret_cast<int (*)()>(
                    ServerModuleSymbol(module, "ComTestClassObjectCalls"));
                if (count != nullptr && count() >= 0)
                    ++calls;
                ServerModuleRelease(module);
            }
        });
    }
    for (std::thread& t : callers)
        t.join();
    // The callers have finished; without this the unloader would loop on and the join would not
    // return.
    stop = true;
    unloader.join();
    // A round that fails is not counted, so 800 means that each acquire and call succeeded.
    EXPECT_EQ(calls, 4 * 200);
    ServerModuleFreeUnused();
    EXPECT_FALSE(ServerLoaded());
}

} // namespace
