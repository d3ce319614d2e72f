/*
 * Tests the text form of the registry without going through the registry calls: text is parsed
 * into a tree, formatted, parsed again and formatted again, and the two formatted texts must
 * match. The inputs are a hand-written seed, thousands of random mutations of it, and a tree with
 * very long names and values. RegistryTextParse returns 0 on success and otherwise the number of
 * the line it blames.
 */
#include "platform/reg/registry.h"
#include "platform/reg/registry_text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>

namespace {

// A file that uses every construct the reader knows.
const std::string kSeed = "REGEDIT4\n"
                          "\n"
                          "[HKEY_CLASSES_ROOT\\CLSID\\{1}\\InprocServer32]\n"
                          "@=\"/opt/nalv/NALVWEB.OCX\"\n"
                          "\"ThreadingModel\"=\"Apartment\"\n"
                          "\n"
                          "[HKEY_CURRENT_USER\\Software\\X]\n"
                          "\"q\\\"uote\"=\"a\\\\b\\n\\r\\t\\x01\"\n"
                          "\"d\"=dword:0000001f\n"
                          "\"b\"=hex:0a,0b,\\\n"
                          "  0c\n"
                          "\"e\"=hex(2):41,00\n"
                          "; note\n"
                          "[HKEY_CURRENT_USER]\n"
                          "@=\"root\"\n";

// Text after the last newline counts as a line even when empty, so "a\n" has 2. This is the
// highest line number the reader may blame.
int LineCount(const std::string& text) {
    return static_cast<int>(std::count(text.begin(), text.end(), '\n')) + 1;
}

TEST(RegistryText, SeedIsReadAndWrittenBackTheSameWay) {
    RegistryTree tree;
    std::string what;
    ASSERT_EQ(RegistryTextParse(kSeed, tree, &what), 0) << what;
    const std::string once = RegistryTextFormat(tree);
    RegistryTree again;
    ASSERT_EQ(RegistryTextParse(once, again, &what), 0) << what;
    // Compared with the first written text and not with kSeed, whose comment and line layout the
    // writer need not reproduce.
    EXPECT_EQ(RegistryTextFormat(again), once);
    // The seed spells the path "Software\X"; keys and values are both found in any letter case.
    const RegistryNode* x = tree.Find(RegistryRoot::CurrentUser, {"software", "x"});
    ASSERT_NE(x, nullptr);
    ASSERT_NE(x->FindValue("Q\"UOTE"), nullptr);
    const std::vector<BYTE>& data = x->FindValue("q\"uote")->data;
    // The literal has 7 characters, so a length of 8 takes in its NUL: the stored data of a quoted
    // string includes the terminator.
    EXPECT_EQ(std::string(data.begin(), data.end()), std::string("a\\b\n\r\t\x01", 8));
}

// Whatever the bytes, the reader either takes the text whole, in which case what it writes
// back reads the same again, or blames a line that exists.
TEST(RegistryText, HostileTextNeverBreaksTheReader) {
    const std::string alphabet = "\"\\[]\n\r=@:,-;x0aFhexdword()\t \xff";
    // The fixed seed makes every run produce the same mutations, so a failure can be repeated.
    std::mt19937 random(20240611);
    int accepted = 0;
    for (int round = 0; round < 20000; ++round) {
        std::string text = kSeed;
        const int edits = 1 + static_cast<int>(random() % 4);
        // Erasing or truncating can leave the text empty, and the modulo below would then divide
        // by zero.
        for (int e = 0; e < edits && !text.empty(); ++e) {
            const size_t at = random() % text.size();
            // About one edit in eight uses an arbitrary byte; the others draw on characters that
            // occur in the format, which keeps more of the texts close to valid.
            const char ch = (random() % 8 == 0) ? static_cast<char>(random() % 256)
                                                : alphabet[random() % alphabet.size()];
            switch (random() % 4) {
            case 0:
                text[at] = ch;
                break;
            case 1:
                text.insert(text.begin() + static_cast<ptrdiff_t>(at), ch);
                break;
            case 2:
                // Removes 1 to 3 characters, or fewer when the end of the text comes first.
                text.erase(at, 1 + random() % 3);
                break;
            default:
                // Cuts the text off at the chosen position, as a partly written file would be.
                text.resize(at);
            }
        }
        RegistryTree tree;
        std::string what;
        const int line = RegistryTextParse(text, tree, &what);
        if (line != 0) {
            // Lines are numbered from 1, and a refusal must also come with a message.
            EXPECT_GE(line, 1) << text;
            EXPECT_LE(line, LineCount(text)) << text;
            EXPECT_FALSE(what.empty());
            continue;
        }
        ++accepted;
        const std::string written = RegistryTextFormat(tree);
        RegistryTree again;
        ASSERT_EQ(RegistryTextParse(written, again, &what), 0) << what << "\n" << written;
        ASSERT_EQ(RegistryTextFormat(again), written) << text;
    }
    EXPECT_GT(accepted, 100); // the mutations also reach the writer, not only the errors
}

TEST(RegistryText, LongLinesAndLongValues) {
    RegistryTree tree;
    RegistryNode& key = tree.Root(RegistryRoot::CurrentUser).AddChild("Big");
    // This REG_SZ value has no terminating NUL, while "text" below ends in one. The difference
    // must survive the round trip.
    key.SetValue(std::string(100000, 'n'), REG_SZ, std::vector<BYTE>(200000, 'v'));
    std::vector<BYTE> zeroEnded(200000, 'v');
    zeroEnded.back() = 0;
    key.SetValue("text", REG_SZ, zeroEnded);
    key.SetValue("bin", REG_BINARY, std::vector<BYTE>(100000, 0xAB));
    const std::string written = RegistryTextFormat(tree);
    RegistryTree again;
    std::string what;
    ASSERT_EQ(RegistryTextParse(written, again, &what), 0) << what;
    EXPECT_EQ(RegistryTextFormat(again), written);
    const RegistryNode* big = again.Find(RegistryRoot::CurrentUser, {"big"});
    ASSERT_NE(big, nullptr);
    EXPECT_EQ(big->FindValue("text")->data, zeroEnded);
    // Exactly 200000 bytes come back, so no terminator was added, and a name of 100000 characters
    // is still matched without regard to case.
    EXPECT_EQ(big->FindValue(std::string(100000, 'N'))->data.size(), 200000u);
}

} // namespace
