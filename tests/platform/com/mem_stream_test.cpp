/*
 * Tests the in-memory stream through its COM interface: reading, writing, seeking and the
 * interfaces it offers. The fixture's stream starts with the six bytes "abcdef". Reads and writes
 * share one position, so the outcome of each step depends on where the step before it stopped.
 */
#include "platform/com/mem_stream.h"

#include "platform/com/dispatch.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

class MemStreamTest : public ::testing::Test {
protected:
    void TearDown() override { stream->Release(); }

    // Goes back to the start and joins pieces of 4 bytes; ten bytes arrive as 4, 4 and 2. The
    // position is left at the end, so a test has to seek before it goes on.
    std::string ReadAll() {
        LARGE_INTEGER start{0};
        EXPECT_EQ(stream->Seek(start, STREAM_SEEK_SET, nullptr), S_OK);
        std::string all;
        char buffer[4];
        ULONG got = 0;
        while (stream->Read(buffer, sizeof buffer, &got) == S_OK && got > 0)
            all.append(buffer, got);
        return all;
    }

    IStream* stream = SHCreateMemStream(reinterpret_cast<const BYTE*>("abcdef"), 6);
};

TEST_F(MemStreamTest, ReadsTheInitialBytesThenReportsTheEnd) {
    char buffer[8] = {};
    ULONG got = 0;
    EXPECT_EQ(stream->Read(buffer, 4, &got), S_OK);
    EXPECT_EQ(got, 4u);
    EXPECT_EQ(stream->Read(buffer, 8, &got), S_OK);
    // Two of the eight bytes wanted are left. A short read is still S_OK; S_FALSE comes once
    // nothing is left.
    EXPECT_EQ(got, 2u);
    EXPECT_EQ(std::string(buffer, 2), "ef");
    EXPECT_EQ(stream->Read(buffer, 8, &got), S_FALSE);
    EXPECT_EQ(got, 0u);
}

TEST_F(MemStreamTest, WritesOverwriteAndExtend) {
    // 6 - 2 = 4, so the three bytes written replace "ef" and add one, for a length of 7.
    LARGE_INTEGER back{-2};
    ULARGE_INTEGER at{};
    ASSERT_EQ(stream->Seek(back, STREAM_SEEK_END, &at), S_OK);
    EXPECT_EQ(at.QuadPart, 4u);
    ULONG written = 0;
    ASSERT_EQ(stream->Write("XYZ", 3, &written), S_OK);
    EXPECT_EQ(written, 3u);
    EXPECT_EQ(ReadAll(), "abcdXYZ");

    // A write past the end fills the gap with zeros.
    LARGE_INTEGER far{9};
    ASSERT_EQ(stream->Seek(far, STREAM_SEEK_SET, nullptr), S_OK);
    ASSERT_EQ(stream->Write("!", 1, nullptr), S_OK);
    // Bytes 7 and 8 are the gap and byte 9 is the mark. The length is given because the text
    // contains nulls.
    EXPECT_EQ(ReadAll(), std::string("abcdXYZ\0\0!", 10));
}

TEST_F(MemStreamTest, SeeksOutsideTheStreamAreRefused) {
    ULARGE_INTEGER at{};
    LARGE_INTEGER two{2};
    ASSERT_EQ(stream->Seek(two, STREAM_SEEK_SET, &at), S_OK);
    struct Case {
        int64_t move;
        DWORD origin;
    };
    // From position 2 of 6 bytes, -3 and -7 both lead to -1. INT64_MAX added to 2 does not fit in
    // 64 bits, and 3 is not a valid origin.
    for (const Case& c :
         {Case{-3, STREAM_SEEK_CUR}, Case{-7, STREAM_SEEK_END}, Case{INT64_MIN, STREAM_SEEK_END},
          Case{INT64_MAX, STREAM_SEEK_CUR}, Case{0, 3}}) {
        LARGE_INTEGER move{c.move};
        EXPECT_EQ(stream->Seek(move, c.origin, &at), STG_E_INVALIDFUNCTION) << c.move;
    }
    LARGE_INTEGER none{0};
    ASSERT_EQ(stream->Seek(none, STREAM_SEEK_CUR, &at), S_OK);
    EXPECT_EQ(at.QuadPart, 2u) << "a refused seek must not move the stream";
}

TEST(MemStreamQueryTest, OffersItsStreamInterfacesOnly) {
    IStream* stream = SHCreateMemStream(nullptr, 100);
    void* found = nullptr;
    EXPECT_EQ(stream->QueryInterface(IID_ISequentialStream, &found), S_OK);
    // Gives back the reference QueryInterface added, or the last Release could not return 0.
    static_cast<IUnknown*>(found)->Release();
    EXPECT_EQ(stream->QueryInterface(IID_IDispatch, &found), E_NOINTERFACE);
    EXPECT_EQ(found, nullptr);
    char byte = 0;
    ULONG got = 9;
    EXPECT_EQ(stream->Read(&byte, 1, &got), S_FALSE) << "a null start holds no bytes";
    EXPECT_EQ(stream->Release(), 0u);
}

} // namespace
