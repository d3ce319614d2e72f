// The keys as nalvweb key reads them from its command line.
#include "host/key_names.h"
#include "host/usage_error.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using ::testing::HasSubstr;

std::vector<int> ButtonsOf(const std::vector<std::string>& words) {
    std::vector<int> ids;
    for (const KeyCode* key : keys_from_words(words))
        ids.push_back(static_cast<int>(key->uButtonId));
    return ids;
}

TEST(KeyNames, NamesIdsAndKeyValuesInAnyCaseAndSpelling) {
    struct Case {
        std::vector<std::string> words;
        std::vector<int> buttons;
    };
    const Case cases[] = {
        {{"Camera 3"}, {5002}},
        {{"camera", "3", "UP"}, {5002, 5062}},
        // The longest run of words that names a key wins, whatever follows it.
        {{"Camera", "1", "Camera", "2", "Up"}, {5000, 5001, 5062}},
        {{"DVR", "Play", "dvr", "rec"}, {5024, 5027}},
        {{"5066", "0xb2", "0XA3"}, {5066, 5062, 5002}},
        // 0x13 is both "1 Select" and "Original": the first row is taken.
        {{"0x13", "original", "1", "select"}, {5040, 5044, 5040}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ButtonsOf(c.words), c.buttons) << ::testing::PrintToString(c.words);
}

TEST(KeyNames, WordsThatNameNoKeyAreUsageErrors) {
    const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
        {{"Camera"}, "no key is called 'Camera'; the keys are Camera 1, Camera 2"},
        {{"Up", "sideways"}, "no key is called 'sideways'"},
        {{"0xzz"}, "no key is called '0xzz'"},
        {{"4999"}, "no key is called '4999'"},
        {{"PC", "Play"}, "PC Play sends no key to the DVR"},
        {{"Camera 9"}, "Camera 9 sends no key to the DVR"},
    };
    for (const auto& [words, message] : cases) {
        try {
            keys_from_words(words);
            ADD_FAILURE() << "accepted " << ::testing::PrintToString(words);
        } catch (const UsageError& error) {
            EXPECT_THAT(error.what(), HasSubstr(message));
        }
    }
}

} // namespace
