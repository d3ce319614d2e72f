#include "viewer/picture_folder.h"

#include "viewer/desktop_folder.h"

#include "tests/support/png_reader.h"
#include "tests/support/scratch_folder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>
#include <vector>

namespace {

namespace fs = std::filesystem;

// 2 June 2024, 03:04:05 in the local time zone.
std::time_t fixed_time() {
    std::tm local{};
    local.tm_year = 124;
    local.tm_mon = 5;
    local.tm_mday = 2;
    local.tm_hour = 3;
    local.tm_min = 4;
    local.tm_sec = 5;
    local.tm_isdst = -1;
    return std::mktime(&local);
}

std::string read_file(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Sets or clears an environment variable for the length of a test.
class ScopedSetting {
public:
    ScopedSetting(const char* name, std::optional<std::string> value) : name_(name) {
        if (const char* old = std::getenv(name))
            old_ = old;
        if (value)
            setenv(name, value->c_str(), 1);
        else
            unsetenv(name);
    }
    ~ScopedSetting() {
        if (old_)
            setenv(name_, old_->c_str(), 1);
        else
            unsetenv(name_);
    }

private:
    const char* name_;
    std::optional<std::string> old_;
};

class PictureFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(scratch.Make("viewerpics"));
        root = scratch.Path();
        pixels.assign(size_t(4 * 3), 0x00102030u);
        pixels[0] = 0x00FF0000u;
    }

    Surface surface() { return Surface{pixels.data(), 4, 3, 4}; }

    nalvtest::ScratchFolder scratch;
    fs::path root;
    std::vector<uint32_t> pixels;
};

TEST_F(PictureFolderTest, TheFolderComesFromTheFirstSettingGiven) {
    using Setting = std::optional<std::string>;
    const std::string home = (root / "home").string();
    fs::create_directories(root / "home" / ".config");
    fs::create_directories(root / "conf");
    std::ofstream(root / "home" / ".config" / "user-dirs.dirs")
        << "# written by the desktop\nXDG_PICTURES_DIR=\"$HOME/Bilder\"\n";
    std::ofstream(root / "conf" / "user-dirs.dirs") << "XDG_PICTURES_DIR=\"/srv/fotos\"\n";
    const std::string conf = (root / "conf").string();
    const std::string empty_conf = (root / "none").string();
    const struct {
        Setting pictures, xdg, config, home;
        std::string folder;
    } cases[] = {
        {"/p/mine", "/x/pics", conf, home, "/p/mine"},
        {"", "/x/pics", conf, home, "/x/pics"},
        {std::nullopt, "/x/pics", conf, home, "/x/pics"},
        {std::nullopt, std::nullopt, std::nullopt, home, home + "/Bilder"},
        {std::nullopt, "", conf, home, "/srv/fotos"},
        {std::nullopt, std::nullopt, empty_conf, home, home + "/Pictures"},
        {"", "", empty_conf, "/home/u", "/home/u/Pictures"},
        {"relative/pics", std::nullopt, conf, home, "relative/pics"},
        {std::nullopt, std::nullopt, empty_conf, std::nullopt, ""},
    };
    for (const auto& c : cases) {
        ScopedSetting pictures("NALVWEB_PICTURES", c.pictures);
        ScopedSetting xdg("XDG_PICTURES_DIR", c.xdg);
        ScopedSetting config("XDG_CONFIG_HOME", c.config);
        ScopedSetting home_setting("HOME", c.home);
        EXPECT_EQ(PictureFolder::from_environment().folder().string(), c.folder);
    }
}

TEST(UserDirsEntryTest, ReadsTheDesktopsLineLikeTheShell) {
    const struct {
        const char* text;
        const char* folder;
    } cases[] = {
        {"XDG_PICTURES_DIR=\"$HOME/Pictures\"\n", "/home/u/Pictures"},
        {"  XDG_PICTURES_DIR=\"$HOME/My \\\"Pics\\\"\"\r\n", "/home/u/My \"Pics\""},
        {"XDG_PICTURES_DIR=\"/data/pics\"", "/data/pics"},
        {"XDG_PICTURES_DIR=\"$HOME/\"", "/home/u"},
        {"XDG_PICTURES_DIR=\"/a\"\nXDG_PICTURES_DIR=\"/b\"\n", "/b"},
        // Not the desktop's forms: ignored rather than guessed at.
        {"XDG_PICTURES_DIR=\"relative\"", ""},
        {"XDG_PICTURES_DIR=$HOME/Pictures", ""},
        {"XDG_PICTURES_DIRS=\"/x\"", ""},
        {"#XDG_PICTURES_DIR=\"/x\"", ""},
        {"XDG_PICTURES_DIR=\"$HOMEX/x\"", ""},
        {"XDG_VIDEOS_DIR=\"/v\"", ""},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(user_dirs_entry(c.text, "XDG_PICTURES_DIR", "/home/u").string(), c.folder)
            << c.text;
}

TEST_F(PictureFolderTest, WritesAPngIntoAFolderItCreates) {
    const PictureFolder folder(root / "new" / "deeper");
    const fs::path file = folder.write_png("capture", surface(), fixed_time());
    EXPECT_EQ(file, root / "new" / "deeper" / "capture-20240602-030405-1.png");
    PngImage image;
    ASSERT_TRUE(ReadPng(file.c_str(), &image));
    EXPECT_EQ(image.width, 4);
    EXPECT_EQ(image.height, 3);
    EXPECT_EQ(image.pixels, pixels);
}

TEST_F(PictureFolderTest, NeverReplacesAFileThatIsThere) {
    const PictureFolder folder(root);
    std::ofstream(root / "save-20240602-030405-1.png") << "someone else's";
    fs::create_directory(root / "save-20240602-030405-2.png");
    const fs::path first = folder.write_png("save", surface(), fixed_time());
    const fs::path second = folder.write_png("save", surface(), fixed_time());
    EXPECT_EQ(first.filename(), "save-20240602-030405-3.png");
    EXPECT_EQ(second.filename(), "save-20240602-030405-4.png");
    EXPECT_EQ(read_file(root / "save-20240602-030405-1.png"), "someone else's");
    EXPECT_TRUE(fs::is_directory(root / "save-20240602-030405-2.png"));
    // Each kind counts on its own.
    EXPECT_EQ(folder.write_png("capture", surface(), fixed_time()).filename(),
              "capture-20240602-030405-1.png");
}

TEST_F(PictureFolderTest, FailsWithoutAUsableFolder) {
    std::ofstream(root / "plain-file") << "x";
    const Surface empty{nullptr, 0, 0, 0};
    EXPECT_TRUE(PictureFolder(fs::path()).write_png("capture", surface(), fixed_time()).empty());
    EXPECT_TRUE(
        PictureFolder(root / "plain-file").write_png("capture", surface(), fixed_time()).empty());
    EXPECT_TRUE(PictureFolder(root / "plain-file" / "below")
                    .write_png("capture", surface(), fixed_time())
                    .empty());
    // A picture that cannot be encoded leaves no empty file behind.
    EXPECT_TRUE(PictureFolder(root / "pics").write_png("capture", empty, fixed_time()).empty());
    EXPECT_TRUE(fs::is_empty(root / "pics"));
}

} // namespace
