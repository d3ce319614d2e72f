#include "host/host_error.h"
#include "host/page_parser.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <random>
#include <string>

using ::testing::HasSubstr;

void PrintTo(const ObjectParam& param, std::ostream* os) {
    *os << param.name << "=" << param.value;
}

namespace {

constexpr GUID kControl = MakeGuid("5358F99A-5A03-468D-A486-85155ABD6D20");
constexpr GUID kOther = MakeGuid("0002DF01-0000-0000-C000-000000000046");

std::string repeat(std::string_view piece, std::size_t times) {
    std::string out;
    out.reserve(piece.size() * times);
    for (std::size_t i = 0; i < times; ++i)
        out += piece;
    return out;
}

struct FoundCase {
    const char* what;
    std::string html;
    GUID clsid;
    int width;
    int height;
};

class PageParserFinds : public ::testing::TestWithParam<FoundCase> {};

TEST_P(PageParserFinds, TheObjectAndItsSize) {
    const FoundCase& c = GetParam();
    const PageObject object = parse_page(c.html);
    EXPECT_TRUE(object.clsid == c.clsid);
    EXPECT_EQ(object.width, c.width);
    EXPECT_EQ(object.height, c.height);
}

const std::string kId = "5358F99A-5A03-468D-A486-85155ABD6D20";
const std::string kLowerId = "5358f99a-5a03-468d-a486-85155abd6d20";

std::string object_tag(const std::string& attributes) {
    return "<object " + attributes + "></object>";
}

INSTANTIATE_TEST_SUITE_P(
    Table, PageParserFinds,
    ::testing::Values(
        FoundCase{"braces", object_tag("classid=\"clsid:{" + kId + "}\" width=640 height=480"),
                  kControl, 640, 480},
        FoundCase{"no braces, lower case", object_tag("classid='clsid:" + kLowerId + "'"), kControl,
                  929, 576},
        FoundCase{"upper-case scheme and blanks",
                  object_tag("CLASSID=\"  CLSID:" + kLowerId + " \""), kControl, 929, 576},
        FoundCase{"first usable wins",
                  object_tag("classid=\"" + kId + "\" width=1") +
                      object_tag("classid=\"clsid:{0002DF01-0000-0000-C000-000000000046}\"") +
                      object_tag("classid=\"clsid:" + kId + "\""),
                  kOther, 929, 576},
        FoundCase{"unusable sizes fall back",
                  object_tag("classid=\"clsid:" + kId + "\" width=\"50%\" height=\"x\""), kControl,
                  929, 576},
        FoundCase{"zero and negative fall back",
                  object_tag("classid=\"clsid:" + kId + "\" width=0 height=-5"), kControl, 929,
                  576},
        FoundCase{"leading digits count",
                  object_tag("classid=\"clsid:" + kId + "\" width=\" 700px\" height=\"300.9\""),
                  kControl, 700, 300},
        FoundCase{
            "huge sizes are bounded",
            object_tag("classid=\"clsid:" + kId + "\" width=99999999999999999999 height=4097"),
            kControl, kMaxObjectSide, kMaxObjectSide},
        FoundCase{"inside other elements, after an unusable one",
                  "<html><body><table><tr><td><object classid=\"clsid:nope\"></object>"
                  "<div><object classid=\"clsid:" +
                      kId + "\" height=100></object></div></td></tr></table>",
                  kControl, 929, 100}),
    [](const auto& info) {
        std::string name;
        for (const char c : std::string(info.param.what))
            name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
        return name;
    });

TEST(PageParser, KeepsTheObjectsOwnNamedParamsInOrder) {
    const PageObject object =
        parse_page("<object classid=\"clsid:" + kId +
                   "\">"
                   "<param name=\"strIpAddr\" value=\"\">"
                   "<param name=\"IHTTPPORT\" value=\"81\">"
                   "<param value=\"no name\">"
                   "<param name=\"\" value=\"empty name\">"
                   "<param name=\"strUserID\">"
                   "<div><param name=\"nested\" value=\"not the object's own\"></div>"
                   "<param name=\"strUserPWD\" value=\"a&amp;b &quot;c&quot; &#x41;\">"
                   "</object>");
    EXPECT_THAT(object.params,
                ::testing::ElementsAre(ObjectParam{"strIpAddr", ""}, ObjectParam{"IHTTPPORT", "81"},
                                       ObjectParam{"strUserID", ""},
                                       ObjectParam{"strUserPWD", "a&b \"c\" A"}));
}

TEST(PageParser, TakesTheTitleAsABrowserShowsIt) {
    const std::string object = object_tag("classid=\"clsid:" + kId + "\"");
    const struct {
        std::string html;
        std::string title;
    } cases[] = {
        {"<title>NALVWEB</title>" + object, "NALVWEB"},
        {"<html><head><title>\n  Front \t panel\n of  DVR  </title></head><body>" + object,
         "Front panel of DVR"},
        {"<title>A &amp; B</title><title>second</title>" + object, "A & B"},
        {"<title>   </title>" + object, ""},
        {object, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(parse_page(c.html).title, c.title) << c.html;
}

struct RefusedCase {
    const char* what;
    std::string html;
    const char* problem;
};

class PageParserRefuses : public ::testing::TestWithParam<RefusedCase> {};

TEST_P(PageParserRefuses, WithAClearReason) {
    try {
        parse_page(GetParam().html);
        FAIL() << "found an object";
    } catch (const HostError& error) {
        EXPECT_THAT(error.what(), HasSubstr(GetParam().problem));
    }
}

const char kNoObject[] = "has no <object> whose classid is clsid: and a class id";

INSTANTIATE_TEST_SUITE_P(
    Table, PageParserRefuses,
    ::testing::Values(
        RefusedCase{"empty page", "", kNoObject},
        RefusedCase{"no object", "<html><body><p>DVR</p></body></html>", kNoObject},
        RefusedCase{"no classid", "<object data=\"x\"></object>", kNoObject},
        RefusedCase{"classid without clsid:", object_tag("classid=\"" + kId + "\""), kNoObject},
        RefusedCase{"another scheme", object_tag("classid=\"java:" + kId + "\""), kNoObject},
        RefusedCase{"not a class id", object_tag("classid=\"clsid:5358F99A-5A03\""), kNoObject},
        RefusedCase{"class id with trailing text", object_tag("classid=\"clsid:" + kId + "x\""),
                    kNoObject},
        RefusedCase{"one brace", object_tag("classid=\"clsid:{" + kId + "\""), kNoObject},
        RefusedCase{"only in a comment",
                    "<!-- " + object_tag("classid=\"clsid:" + kId + "\"") + " -->", kNoObject},
        RefusedCase{"only in a template",
                    "<template>" + object_tag("classid=\"clsid:" + kId + "\"") + "</template>",
                    kNoObject},
        RefusedCase{"only in a script",
                    "<script>document.write('" + object_tag("classid=\"clsid:" + kId + "\"") +
                        "')</script>",
                    kNoObject},
        RefusedCase{"an SVG element of that name",
                    "<svg>" + object_tag("classid=\"clsid:" + kId + "\"") + "</svg>", kNoObject}),
    [](const auto& info) {
        std::string name;
        for (const char c : std::string(info.param.what))
            name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
        return name;
    });

// Each of these would keep the HTML parser busy for minutes if it saw the whole page: its work
// grows with the tree's depth times the page's length.
TEST(PageParser, ReadsOnlyTheFirstPartOfALargePage) {
    const std::string object = "<object classid=\"clsid:" + kId +
                               "\" width=10>"
                               "<param name=\"a\" value=\"1\">"
                               "</object>";
    const std::string deep = repeat("<div>", 1'000'000);

    EXPECT_EQ(parse_page(object + deep).width, 10);
    EXPECT_EQ(parse_page(repeat("<b><div>", 4000) + object + deep).params.size(), 1u);

    try {
        parse_page(deep + object);
        FAIL() << "found an object past the parsed part";
    } catch (const HostError& error) {
        EXPECT_THAT(error.what(), HasSubstr("within its first 64 KiB"));
    }
}

TEST(PageParser, RefusesAnObjectThatDoesNotEndWithinTheParsedPart) {
    // Its params could go on past the part that was parsed, so it cannot be taken as complete.
    const std::string page = "<object classid=\"clsid:" + kId + "\">" +
                             repeat("<param name=\"p\" value=\"v\">", 10'000) + "</object>";
    try {
        parse_page(page);
        FAIL() << "took an object that was cut off";
    } catch (const HostError& error) {
        EXPECT_THAT(error.what(), HasSubstr("does not end within its first 64 KiB"));
    }
}

TEST(PageParser, SurvivesDeepNestingAndJunkWithinTheParsedPart) {
    const std::string object = object_tag("classid=\"clsid:" + kId + "\" height=7");
    // Deep enough to overflow a recursive walk of the tree.
    EXPECT_EQ(parse_page(repeat("<div>", 12'000) + object).height, 7);
    EXPECT_EQ(parse_page(repeat("<table><tr><td>", 3'000) + object).height, 7);
    EXPECT_EQ(parse_page(repeat("<b><i><u>", 5'000) + object).height, 7);
    EXPECT_EQ(parse_page(repeat("<svg><foreignObject>", 2'000) + object).height, 7);

    std::mt19937 random(1234);
    std::uniform_int_distribution<int> byte(0, 255);
    std::string junk;
    for (int i = 0; i < 4 * 1024 * 1024; ++i)
        junk += static_cast<char>(byte(random));
    EXPECT_THROW(parse_page(junk), HostError);
    std::string tags = "<>/=\"' object param classid clsid: ";
    tags += '\0';
    std::string markup;
    for (int i = 0; i < 60'000; ++i)
        markup += tags[byte(random) % tags.size()];
    EXPECT_THROW(parse_page(markup), HostError);
}

} // namespace
