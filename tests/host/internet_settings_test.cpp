// The proxy setting in the registry: both values of a change reach the file in one save.
#include "host/internet_settings.h"

#include "tests/support/scratch_folder.h"

#include <gtest/gtest.h>

#include <sys/inotify.h>
#include <unistd.h>

#include <cstring>
#include <string>

namespace {

// How many times a file named name took its place in the folder since the watch began.
class ReplacementCount {
public:
    explicit ReplacementCount(const std::string& folder) {
        m_fd = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        if (m_fd >= 0)
            inotify_add_watch(m_fd, folder.c_str(), IN_MOVED_TO | IN_CREATE);
    }
    ~ReplacementCount() {
        if (m_fd >= 0)
            close(m_fd);
    }
    bool Watching() const { return m_fd >= 0; }

    int Of(const std::string& name) const {
        int count = 0;
        alignas(inotify_event) char buffer[4096];
        for (ssize_t n; (n = read(m_fd, buffer, sizeof buffer)) > 0;) {
            for (ssize_t at = 0; at < n;) {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
                if (event->len > 0 && name == event->name)
                    ++count;
                at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            }
        }
        return count;
    }

private:
    int m_fd = -1;
};

TEST(InternetSettings, SettingTheProxyWritesBothValuesInOneSave) {
    nalvtest::ScratchFolder folder;
    ASSERT_TRUE(folder.Make("proxy-set"));
    folder.Export("NALVWEB_REGISTRY", "registry.reg");
    const ReplacementCount replaced(folder.Path());
    ASSERT_TRUE(replaced.Watching());

    InternetSettings::set_proxy("http=127.0.0.1:3128");
    EXPECT_EQ(replaced.Of("registry.reg"), 1);
    const ProxySetting setting = InternetSettings::read_proxy();
    EXPECT_EQ(setting.enable, 1u);
    EXPECT_EQ(setting.server, "http=127.0.0.1:3128");
}

} // namespace
