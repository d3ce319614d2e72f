/*
 * Checks the string class at the edges of its arguments: searches, substrings, construction with a
 * length, formatting and loading from a module's string table. The first four need only a string
 * object; the last makes a module state current, because the table searched depends on it.
 */
#include "tests/platform/afx/afx_fixture.h"
#include "tests/platform/afx/test_ids.h"

TEST(CStringTest, FindReportsFirstPositionAtOrAfterStartOrMinusOne) {
    const CString text("http://host/path/");
    // The text is 17 characters long. Starting at 17 is allowed, so the empty string is found
    // there and "/" is not; -1 and 99 lie outside and give -1.
    struct Case {
        const char* sub;
        int start;
        int expected;
    } cases[] = {
        {"/", 0, 5},        {"/", 7, 11},  {"/", 17, -1}, {"http://", 0, 0},
        {"http://", 1, -1}, {"/", -1, -1}, {"/", 99, -1}, {"", 17, 17},
    };
    for (const Case& c : cases)
        EXPECT_EQ(text.Find(c.sub, c.start), c.expected) << c.sub << " from " << c.start;
    EXPECT_EQ(text.Find('h', 1), 7);
    EXPECT_EQ(text.Find(static_cast<const char*>(nullptr)), -1);
}

TEST(CStringTest, LeftAndMidClampToTheText) {
    const CString text("abcdef");
    // A negative count gives an empty string, while a negative start counts as 0.
    struct Case {
        CString got;
        const char* expected;
    } cases[] = {
        {text.Left(3), "abc"}, {text.Left(99), "abcdef"}, {text.Left(0), ""},
        {text.Left(-2), ""},   {text.Mid(2), "cdef"},     {text.Mid(-4), "abcdef"},
        {text.Mid(6), ""},     {text.Mid(1, 2), "bc"},    {text.Mid(4, 99), "ef"},
        {text.Mid(1, -1), ""}, {text.Mid(7, 1), ""},
    };
    for (const Case& c : cases)
        EXPECT_STREQ(c.got, c.expected);
}

TEST(CStringTest, LengthConstructorStopsAtTheTextsEnd) {
    EXPECT_STREQ(CString("abc", 2), "ab");
    EXPECT_STREQ(CString("abc", 10), "abc");
    EXPECT_STREQ(CString("abc", -1), "");
    EXPECT_STREQ(CString(nullptr, 3), "");
}

TEST(CStringTest, FormatReplacesTheContentWithoutALengthLimit) {
    CString text("old");
    const std::string longWord(5000, 'x');
    text.Format("%04d. %02d. %s", 2008, 3, longWord.c_str());
    EXPECT_EQ(text.GetLength(), 10 + 5000);
    EXPECT_EQ(text.Left(10), "2008. 03. ");
}

TEST(CStringTest, LoadStringReadsTheCurrentModulesTable) {
    AFX_MANAGE_STATE(&g_moduleStateA);
    CString text("stale");
    EXPECT_TRUE(text.LoadString(IDS_WHO));
    EXPECT_EQ(text, "Module A");
    // Missing strings and identifiers beyond 16 bits leave the text empty; 0x10001 must not
    // wrap onto string 1.
    for (UINT id : {999u, 0x10001u}) {
        // Refilled for each id, so that an empty text proves the failed load cleared it.
        text = "stale";
        EXPECT_FALSE(text.LoadString(id)) << id;
        EXPECT_TRUE(text.IsEmpty()) << id;
    }
}
