// The page that nalvweb start opens for an address.
#include "host/start_page.h"

#include "tests/support/scratch_folder.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

TEST(StartPage, ABareHostIsServedByHttpAndAddressesWithASchemeStayAsTheyAre) {
    const struct {
        const char* address;
        const char* page;
    } cases[] = {
        {"192.168.1.20", "http://192.168.1.20/"},
        {"dvr:8080", "http://dvr:8080/"},
        {"admin:secret@dvr:8080", "http://admin:secret@dvr:8080/"},
        {"dvr/index.html", "http://dvr/index.html"},
        {"http://dvr/", "http://dvr/"},
        {"file:///tmp/page.html", "file:///tmp/page.html"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(start_page(c.address), c.page) << c.address;
}

TEST(StartPage, AnExistingFileIsOpenedAsAFile) {
    nalvtest::ScratchFolder scratch;
    ASSERT_TRUE(scratch.Make("nalv-start"));
    const std::string page = scratch.File("dvr.html");
    std::ofstream(page) << "<html></html>\n";
    EXPECT_EQ(start_page(page), page);
}

} // namespace
