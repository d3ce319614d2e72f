// Runs a fuzz target over inputs without libFuzzer, so that every build, the sanitizer builds
// included, checks each committed input: any crash, sanitizer report or hang fails the run.
//   NAME_replay FILE|FOLDER ...
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);
extern "C" __attribute__((weak)) int LLVMFuzzerInitialize(int* argc, char*** argv);

namespace {

// Far beyond what any input of a corpus takes; an input that runs longer hangs.
constexpr unsigned kSecondsPerInput = 10;

// The input being run, for the alarm handler, which may only make async-signal-safe calls.
char g_current[4096] = "";

void on_alarm(int) {
    constexpr char kPrefix[] = "replay: no end after 10 seconds: ";
    [[maybe_unused]] auto n = write(STDERR_FILENO, kPrefix, sizeof kPrefix - 1);
    n = write(STDERR_FILENO, g_current, strnlen(g_current, sizeof g_current));
    n = write(STDERR_FILENO, "\n", 1);
    _exit(70);
}

std::optional<std::vector<uint8_t>> read_bytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                               std::istreambuf_iterator<char>());
    if (in.bad())
        return std::nullopt;
    return bytes;
}

// The target gets a heap block of exactly the input's size, as under libFuzzer, so that the
// sanitizers see a read one byte past its end.
void run_input(const std::string& name, const std::vector<uint8_t>& bytes) {
    std::snprintf(g_current, sizeof g_current, "%s", name.c_str());
    std::fprintf(stderr, "replay: %s (%zu bytes)\n", name.c_str(), bytes.size());
    std::unique_ptr<uint8_t[]> copy(new uint8_t[bytes.size()]);
    std::copy(bytes.begin(), bytes.end(), copy.get());
    alarm(kSecondsPerInput);
    LLVMFuzzerTestOneInput(copy.get(), bytes.size());
    alarm(0);
}

// The regular files named or found directly in a named folder, in a stable order; nothing for
// a name that is neither, which the caller reports.
std::vector<std::filesystem::path> inputs_of(const std::filesystem::path& path) {
    std::error_code error;
    if (std::filesystem::is_regular_file(path, error))
        return {path};
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(path, error)) {
        if (entry.is_regular_file(error))
            files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    return files;
}

} // namespace

int main(int argc, char** argv) {
    if (LLVMFuzzerInitialize != nullptr)
        LLVMFuzzerInitialize(&argc, &argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s FILE|FOLDER ...\n", argv[0]);
        return 2;
    }
    std::signal(SIGALRM, on_alarm);

    // libFuzzer always tries the empty input first; so does the replay.
    run_input("(empty input)", {});
    size_t count = 1;
    for (int i = 1; i < argc; ++i) {
        const std::vector<std::filesystem::path> files = inputs_of(argv[i]);
        // A corpus that went missing or empty must not pass as if it had been replayed.
        if (files.empty()) {
            std::fprintf(stderr, "replay: no inputs in %s\n", argv[i]);
            return 1;
        }
        for (const auto& file : files) {
            const auto bytes = read_bytes(file);
            if (!bytes) {
                std::fprintf(stderr, "replay: cannot read %s\n", file.c_str());
                return 1;
            }
            run_input(file.string(), *bytes);
            ++count;
        }
    }
    std::printf("replayed %zu inputs\n", count);
    return 0;
}
