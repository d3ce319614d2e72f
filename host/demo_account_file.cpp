#include "host/demo_account_file.h"

#include "host/host_error.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

std::string base_folder() {
    for (const char* name : {"XDG_RUNTIME_DIR", "TMPDIR"}) {
        const char* value = std::getenv(name);
        if (value != nullptr && *value == '/')
            return value;
    }
    return "/tmp";
}

} // namespace

DemoAccountFile::DemoAccountFile(const std::string& host, const std::string& user,
                                 const std::string& password) {
    std::string pattern = base_folder() + "/nalvweb-demo-XXXXXX";
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    if (mkdtemp(name.data()) == nullptr)
        throw HostError("cannot make a folder for the demo's account in " + base_folder() + ": " +
                        std::strerror(errno));
    folder_ = name.data();
    path_ = folder_ + "/netrc";
    const std::string text = "machine " + host + " login " + user + " password " + password + "\n";
    const int fd =
        ::open(path_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    int error = fd < 0 ? errno : 0;
    if (fd >= 0) {
        if (::write(fd, text.data(), text.size()) != static_cast<ssize_t>(text.size()))
            error = errno != 0 ? errno : EIO;
        if (::close(fd) != 0 && error == 0)
            error = errno;
    }
    if (error != 0) {
        ::unlink(path_.c_str());
        ::rmdir(folder_.c_str());
        throw HostError("cannot write the demo's account to " + path_ + ": " +
                        std::strerror(error));
    }
}

DemoAccountFile::~DemoAccountFile() {
    ::unlink(path_.c_str());
    ::rmdir(folder_.c_str());
}
