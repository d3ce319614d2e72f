/*
 * Implements a seekable stream over a growable byte vector. Read and Write share one position,
 * which each advances by the bytes it moved and Seek sets directly. The position may lie past the
 * end of the data: reading there yields nothing, and writing there first extends the vector. Both
 * position and size stay within kMaxSize, which keeps the 64-bit sums here from overflowing.
 */
#include "platform/com/mem_stream.h"

#include "platform/com/com_object.h"

#include <cstring>
#include <new>
#include <vector>

namespace {

// A stream's data is addressed by 32-bit counts, so it never grows beyond what they can reach.
constexpr uint64_t kMaxSize = UINT32_MAX;

class MemoryStream final : public ComObject<IStream, IID_ISequentialStream, IID_IStream> {
public:
    MemoryStream(const BYTE* data, UINT size) : bytes_(data, data + size) {}

    HRESULT Read(void* pv, ULONG cb, ULONG* pcbRead) override {
        if (pcbRead != nullptr)
            *pcbRead = 0;
        if (pv == nullptr && cb > 0)
            return STG_E_INVALIDPOINTER;
        // The comparison comes first because the subtraction is unsigned and would wrap to a huge
        // count when the position is past the end.
        const uint64_t available = position_ < bytes_.size() ? bytes_.size() - position_ : 0;
        const ULONG count = available < cb ? static_cast<ULONG>(available) : cb;
        if (count > 0)
            std::memcpy(pv, bytes_.data() + position_, count);
        position_ += count;
        if (pcbRead != nullptr)
            *pcbRead = count;
        // A short read is still S_OK: asking for 10 bytes with 4 left returns S_OK and a count of
        // 4, and the next read returns S_FALSE.
        return count == 0 && cb > 0 ? S_FALSE : S_OK;
    }

    HRESULT Write(const void* pv, ULONG cb, ULONG* pcbWritten) override {
        if (pcbWritten != nullptr)
            *pcbWritten = 0;
        if (pv == nullptr && cb > 0)
            return STG_E_INVALIDPOINTER;
        if (position_ + cb > kMaxSize)
            return STG_E_MEDIUMFULL;
        const size_t end = static_cast<size_t>(position_ + cb);
        if (end > bytes_.size()) {
            try {
                // New bytes are zero, so any gap reads as zeros: with 4 bytes held and the
                // position at 10, writing 2 makes the size 12 and zeroes bytes 4 to 9. On failure
                // the data and the position are unchanged.
                bytes_.resize(end);
            } catch (const std::bad_alloc&) {
                return STG_E_MEDIUMFULL;
            }
        }
        if (cb > 0)
            std::memcpy(bytes_.data() + position_, pv, cb);
        position_ = end;
        if (pcbWritten != nullptr)
            *pcbWritten = cb;
        return S_OK;
    }

    HRESULT Seek(LARGE_INTEGER dlibMove, DWORD dwOrigin, ULARGE_INTEGER* plibNewPosition) override {
        int64_t base = 0;
        if (dwOrigin == STREAM_SEEK_CUR)
            base = static_cast<int64_t>(position_);
        else if (dwOrigin == STREAM_SEEK_END)
            base = static_cast<int64_t>(bytes_.size());
        else if (dwOrigin != STREAM_SEEK_SET)
            return STG_E_INVALIDFUNCTION;
        // The move may be anything in 64 bits, so it is bounded before it is added.
        const int64_t move = dlibMove.QuadPart;
        // Rejects a target before the start: from base 4, a move of -4 reaches 0 but -5 fails.
        // Negating base rather than move avoids overflow for the lowest 64-bit value.
        if ((move < 0 && move < -base) || move > static_cast<int64_t>(kMaxSize))
            return STG_E_INVALIDFUNCTION;
        const int64_t target = base + move;
        if (target > static_cast<int64_t>(kMaxSize))
            return STG_E_INVALIDFUNCTION;
        position_ = static_cast<uint64_t>(target);
        if (plibNewPosition != nullptr)
            plibNewPosition->QuadPart = position_;
        return S_OK;
    }

private:
    ~MemoryStream() = default;

    std::vector<BYTE> bytes_;
    uint64_t position_ = 0;
};

} // namespace

IStream* SHCreateMemStream(const BYTE* pInit, UINT cbInit) {
    if (pInit == nullptr)
        cbInit = 0;
    try {
        return new MemoryStream(pInit, cbInit);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
