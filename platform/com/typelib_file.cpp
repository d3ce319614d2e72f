/*
 * Converts a TypeLibData to the bytes of a type-library file and back. Encoding checks the model
 * with ValidLibrary, lets a Writer append the body to one buffer, and then puts a header with the
 * body's length and checksum in front. Decoding goes the other way: it checks the header, walks
 * the body with a bounds-checked Reader, and runs the same ValidLibrary on the result, so both
 * directions accept the same models. Writer and Reader must handle fields in the same order, so a
 * change to one needs the matching change in the other.
 */
#include "platform/com/typelib_file.h"

#include <cstring>

namespace {

constexpr char kMagic[4] = {'N', 'T', 'L', 'B'};

// The smallest encodings, by which a count is checked against the bytes that are left before
// anything is allocated for it.
constexpr size_t kGuidSize = 16;
// Kind, GUID, flags, two empty strings (a 4-byte length each) and one count: 31 bytes. An
// interface stores two counts and needs at least 35, but the bound has to hold for both kinds, so
// the smaller class layout sets it.
constexpr size_t kMinType = 1 + kGuidSize + 2 + 4 + 4 + 4;
constexpr size_t kMinProperty = 4 + 2 + 2 + 4 + 4;
constexpr size_t kMinMethod = kMinProperty + 4;
constexpr size_t kMinParam = 2 + 2 + 4;
// Unlike the sizes above this one is exact, as an entry holds no string.
constexpr size_t kImplSize = 4 + 4;

bool IsPropertyType(VARTYPE vt) {
    return vt == VT_I4 || vt == VT_BSTR;
}

bool IsResultType(VARTYPE vt) {
    return IsPropertyType(vt) || vt == VT_VOID;
}

bool ValidString(const std::string& s) {
    return s.size() <= TYPELIB_MAX_STRING;
}

// Names are what scripts call members by and what GetIDsOfNames matches, so they are plain
// identifiers: no zero bytes, no text that would not survive the trip through UTF-16.
bool ValidName(const std::string& s) {
    // The empty test must come first, since s[0] is then known to be a real character.
    if (s.empty() || !ValidString(s) || (s[0] >= '0' && s[0] <= '9'))
        return false;
    for (char c : s) {
        // The ranges are spelled out so that the result does not depend on the C locale. Bytes of
        // multi-byte UTF-8 fall outside them whether char is signed or not.
        const bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
        if (!letter && !(c >= '0' && c <= '9') && c != '_')
            return false;
    }
    return true;
}

bool ValidMember(const TypeLibMember& member, bool method) {
    // MEMBERID_NIL stands for the type itself in GetDocumentation and for "not found" in
    // GetIDsOfNames, so no member may have it.
    if (!ValidName(member.name) || !ValidString(member.helpString) || member.memid == MEMBERID_NIL)
        return false;
    if (!(method ? IsResultType(member.vt) : IsPropertyType(member.vt)))
        return false;
    // The encoding of a property has no parameter list, so parameters accepted here would be lost
    // on writing.
    if (!method && !member.params.empty())
        return false;
    if (member.params.size() > TYPELIB_MAX_PARAMS)
        return false;
    for (const TypeLibParam& param : member.params) {
        if (!ValidName(param.name) || !IsPropertyType(param.vt))
            return false;
    }
    return true;
}

// The rules of the header comment that are not about the encoding itself.
bool ValidLibrary(const TypeLibData& lib) {
    // The string and count limits checked here also keep the casts to DWORD in Writer from cutting
    // off a length or a count.
    if (!ValidName(lib.name) || !ValidString(lib.helpString) || !ValidString(lib.helpFile) ||
        lib.types.size() > TYPELIB_MAX_TYPES)
        return false;
    for (const TypeLibType& type : lib.types) {
        if (!ValidName(type.name) || !ValidString(type.helpString))
            return false;
        if (type.kind == TKIND_DISPATCH) {
            if (!type.implTypes.empty() || type.properties.size() > TYPELIB_MAX_MEMBERS ||
                type.methods.size() > TYPELIB_MAX_MEMBERS)
                return false;
            for (const TypeLibMember& property : type.properties) {
                if (!ValidMember(property, false))
                    return false;
            }
            for (const TypeLibMember& method : type.methods) {
                if (!ValidMember(method, true))
                    return false;
            }
        } else if (type.kind == TKIND_COCLASS) {
            if (!type.properties.empty() || !type.methods.empty() ||
                type.implTypes.size() > TYPELIB_MAX_MEMBERS)
                return false;
            for (const TypeLibImplType& impl : type.implTypes) {
                // The bounds test must precede the lookup on the next line. An index may point to
                // a later type, or to the class itself, which then fails the kind test; this is
                // why the check needs the complete library and cannot be made while types are
                // still being read.
                if (impl.typeIndex >= lib.types.size() ||
                    lib.types[impl.typeIndex].kind != TKIND_DISPATCH)
                    return false;
            }
        } else {
            return false;
        }
    }
    return true;
}

// Appends to a vector owned by the caller, which must outlive the writer. It checks nothing
// itself, so the model has to pass ValidLibrary first.
class Writer {
public:
    explicit Writer(std::vector<BYTE>& out) : out_(out) {}

    void U8(BYTE v) { out_.push_back(v); }
    // Shifting the value puts the low byte first whatever the host's byte order: 0x0409 becomes 09
    // 04. U32 builds on this by writing its low half first.
    void U16(WORD v) {
        U8(static_cast<BYTE>(v));
        U8(static_cast<BYTE>(v >> 8));
    }
    void U32(DWORD v) {
        U16(static_cast<WORD>(v));
        U16(static_cast<WORD>(v >> 16));
    }
    void Str(const std::string& s) {
        U32(static_cast<DWORD>(s.size()));
        out_.insert(out_.end(), s.begin(), s.end());
    }
    // Written field by field, because copying the struct whole would store the first three fields
    // in the host's byte order.
    void Guid(const GUID& g) {
        U32(g.Data1);
        U16(g.Data2);
        U16(g.Data3);
        out_.insert(out_.end(), g.Data4, g.Data4 + 8);
    }
    void Member(const TypeLibMember& m, bool method) {
        U32(static_cast<DWORD>(m.memid));
        U16(m.vt);
        U16(m.flags);
        Str(m.name);
        Str(m.helpString);
        // A property ends here without even a zero parameter count, so the reader must be told by
        // the same flag which of the two it is reading.
        if (!method)
            return;
        U32(static_cast<DWORD>(m.params.size()));
        for (const TypeLibParam& p : m.params) {
            U16(p.vt);
            U16(p.flags);
            Str(p.name);
        }
    }

private:
    std::vector<BYTE>& out_;
};

// Reads from a fixed span; once a read would pass the end the reader stays failed and every
// later read yields zeros, so the structure is walked without a check after each field.
class Reader {
public:
    Reader(const BYTE* data, size_t size) : data_(data), size_(size) {}

    bool failed() const { return failed_; }
    // Gives 0 after a failure, so 0 alone does not prove that the input was used up; callers look
    // at failed() as well.
    size_t left() const { return failed_ ? 0 : size_ - pos_; }
    // For values that could be read but are not acceptable, such as an unknown kind or an
    // excessive length. It stops further reading just as running out of bytes does.
    void Fail() { failed_ = true; }

    BYTE U8() {
        const BYTE* p = Take(1);
        return p != nullptr ? p[0] : 0;
    }
    WORD U16() {
        const BYTE* p = Take(2);
        return p != nullptr ? static_cast<WORD>(p[0] | (p[1] << 8)) : 0;
    }
    DWORD U32() {
        const BYTE* p = Take(4);
        // Each byte is widened to DWORD before its shift. As a plain int, a top byte of 0x80 or
        // more shifted by 24 would run into the sign bit.
        return p != nullptr
                   ? static_cast<DWORD>(p[0]) | (static_cast<DWORD>(p[1]) << 8) |
                         (static_cast<DWORD>(p[2]) << 16) | (static_cast<DWORD>(p[3]) << 24)
                   : 0;
    }
    std::string Str() {
        const DWORD length = U32();
        // Checked before any bytes are taken, so a string allocates at most TYPELIB_MAX_STRING
        // characters. A length of 0 is valid and gives an empty string; after a failure U32 also
        // gives 0, and Take then refuses.
        if (length > TYPELIB_MAX_STRING) {
            Fail();
            return {};
        }
        const BYTE* p = Take(length);
        return p != nullptr ? std::string(reinterpret_cast<const char*>(p), length) : std::string();
    }
    GUID Guid() {
        GUID g{};
        g.Data1 = U32();
        g.Data2 = U16();
        g.Data3 = U16();
        // When the bytes are missing, Data4 keeps the zeros from the initialisation above.
        if (const BYTE* p = Take(8))
            std::memcpy(g.Data4, p, 8);
        return g;
    }
    // A count that at most limit items of at least itemSize bytes each can fill from what is
    // left; anything larger cannot be genuine and fails the reader.
    size_t Count(size_t limit, size_t itemSize) {
        const DWORD count = U32();
        // Dividing what is left avoids a product that could overflow. With 100 bytes left and
        // 8-byte items, a count of 12 passes and 13 fails. itemSize must not be 0.
        if (count > limit || count > left() / itemSize) {
            Fail();
            return 0;
        }
        return count;
    }

    TypeLibMember Member(bool method) {
        TypeLibMember m{};
        m.memid = static_cast<MEMBERID>(U32());
        m.vt = U16();
        m.flags = U16();
        m.name = Str();
        m.helpString = Str();
        if (!method)
            return m;
        const size_t params = Count(TYPELIB_MAX_PARAMS, kMinParam);
        // Stops at the first failed read instead of adding zero-filled parameters up to the count.
        // The partial member is dropped later, when the decoder sees the failure.
        for (size_t i = 0; i < params && !failed_; ++i) {
            TypeLibParam p{};
            p.vt = U16();
            p.flags = U16();
            p.name = Str();
            m.params.push_back(std::move(p));
        }
        return m;
    }

private:
    const BYTE* Take(size_t n) {
        // pos_ never exceeds size_, so the subtraction cannot wrap, whereas pos_ + n could for a
        // huge n. A refused read leaves pos_ where it was.
        if (failed_ || n > size_ - pos_) {
            failed_ = true;
            return nullptr;
        }
        const BYTE* p = data_ + pos_;
        pos_ += n;
        return p;
    }

    const BYTE* data_;
    size_t size_;
    size_t pos_ = 0;
    bool failed_ = false;
};

// Fills one type in place and reports problems only through the reader's failed state, so the
// caller must test that before using the result.
void ReadType(Reader& in, TypeLibType& type) {
    const BYTE kind = in.U8();
    // A read past the end yields 0, which is neither kind, so a missing type stops here too. The
    // kind must be settled first because it decides what follows the help string.
    if (kind != TKIND_DISPATCH && kind != TKIND_COCLASS) {
        in.Fail();
        return;
    }
    type.kind = static_cast<TYPEKIND>(kind);
    type.guid = in.Guid();
    type.flags = in.U16();
    type.name = in.Str();
    type.helpString = in.Str();
    if (type.kind == TKIND_DISPATCH) {
        const size_t properties = in.Count(TYPELIB_MAX_MEMBERS, kMinProperty);
        for (size_t i = 0; i < properties && !in.failed(); ++i)
            type.properties.push_back(in.Member(false));
        // The method count lies after the last property, so it can be read only once the
        // properties have been consumed.
        const size_t methods = in.Count(TYPELIB_MAX_MEMBERS, kMinMethod);
        for (size_t i = 0; i < methods && !in.failed(); ++i)
            type.methods.push_back(in.Member(true));
    } else {
        const size_t impls = in.Count(TYPELIB_MAX_MEMBERS, kImplSize);
        for (size_t i = 0; i < impls && !in.failed(); ++i) {
            TypeLibImplType impl{};
            impl.typeIndex = in.U32();
            impl.flags = static_cast<INT>(in.U32());
            type.implTypes.push_back(impl);
        }
    }
}

} // namespace

DWORD TypeLibFileChecksum(const void* data, size_t size) {
    const BYTE* p = static_cast<const BYTE*>(data);
    // Starting from all ones makes leading zero bytes count. For size 0 the loop never runs, data
    // is not touched and the result is 0.
    DWORD crc = 0xFFFFFFFFu;
    for (size_t i = 0; i < size; ++i) {
        crc ^= p[i];
        // One bit per round, lowest first. 0u - (crc & 1u) is all ones when the outgoing bit is 1
        // and zero otherwise, so the polynomial is applied only for a 1 bit, without a branch.
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

HRESULT TypeLibFileEncode(const TypeLibData& lib, std::vector<BYTE>* bytes) {
    if (bytes == nullptr)
        return E_INVALIDARG;
    if (!ValidLibrary(lib))
        return E_INVALIDARG;
    // The body is built in its own buffer because the header in front of it needs its final length
    // and checksum. *bytes is assigned only after everything has been written.
    std::vector<BYTE> body;
    Writer out(body);
    out.Guid(lib.guid);
    out.U16(lib.majorVersion);
    out.U16(lib.minorVersion);
    out.U32(lib.lcid);
    out.U16(lib.flags);
    out.Str(lib.name);
    out.Str(lib.helpString);
    out.Str(lib.helpFile);
    out.U32(static_cast<DWORD>(lib.types.size()));
    for (const TypeLibType& type : lib.types) {
        out.U8(static_cast<BYTE>(type.kind));
        out.Guid(type.guid);
        out.U16(type.flags);
        out.Str(type.name);
        out.Str(type.helpString);
        if (type.kind == TKIND_DISPATCH) {
            out.U32(static_cast<DWORD>(type.properties.size()));
            for (const TypeLibMember& property : type.properties)
                out.Member(property, false);
            out.U32(static_cast<DWORD>(type.methods.size()));
            for (const TypeLibMember& method : type.methods)
                out.Member(method, true);
        } else {
            out.U32(static_cast<DWORD>(type.implTypes.size()));
            for (const TypeLibImplType& impl : type.implTypes) {
                out.U32(impl.typeIndex);
                out.U32(static_cast<DWORD>(impl.flags));
            }
        }
    }

    std::vector<BYTE> file;
    file.reserve(TYPELIB_HEADER_SIZE + body.size());
    Writer header(file);
    for (char c : kMagic)
        header.U8(static_cast<BYTE>(c));
    header.U16(TYPELIB_FORMAT_VERSION);
    // The reserved field; decoding rejects a value other than 0. Together the header fields take 4
    // + 2 + 2 + 4 + 4 = 16 bytes, which must stay equal to TYPELIB_HEADER_SIZE.
    header.U16(0);
    header.U32(static_cast<DWORD>(body.size()));
    header.U32(TypeLibFileChecksum(body.data(), body.size()));
    file.insert(file.end(), body.begin(), body.end());
    *bytes = std::move(file);
    return S_OK;
}

HRESULT TypeLibFileDecode(const void* data, size_t size, TypeLibData* lib) {
    if (lib == nullptr || (data == nullptr && size > 0))
        return E_INVALIDARG;
    const BYTE* bytes = static_cast<const BYTE*>(data);
    // The size test guards the comparison, and it also ends the call for a null pointer with size
    // 0.
    if (size < sizeof kMagic || std::memcmp(bytes, kMagic, sizeof kMagic) != 0)
        return TYPE_E_UNSUPFORMAT;
    Reader header(bytes + sizeof kMagic, size - sizeof kMagic);
    const WORD version = header.U16();
    const WORD reserved = header.U16();
    const DWORD bodySize = header.U32();
    const DWORD checksum = header.U32();
    if (header.failed())
        return TYPE_E_INVDATAREAD;
    // Tested before the other header fields are judged, so a file of another version is reported
    // as unsupported and not as damaged.
    if (version != TYPELIB_FORMAT_VERSION)
        return TYPE_E_UNSUPFORMAT;
    // The header was read without failure, so size is at least 16 and the subtraction cannot wrap.
    // Requiring equality refuses both a truncated body and extra bytes after it.
    if (reserved != 0 || bodySize != size - TYPELIB_HEADER_SIZE)
        return TYPE_E_INVDATAREAD;
    const BYTE* body = bytes + TYPELIB_HEADER_SIZE;
    // A matching checksum shows only that the body is unchanged since it was written, not that it
    // keeps the format, so the checks below still run in full.
    if (TypeLibFileChecksum(body, bodySize) != checksum)
        return TYPE_E_INVDATAREAD;

    Reader in(body, bodySize);
    // Read into a local so that *lib stays untouched until the whole body has been accepted.
    TypeLibData read{};
    read.guid = in.Guid();
    read.majorVersion = in.U16();
    read.minorVersion = in.U16();
    read.lcid = in.U32();
    read.flags = in.U16();
    read.name = in.Str();
    read.helpString = in.Str();
    read.helpFile = in.Str();
    const size_t types = in.Count(TYPELIB_MAX_TYPES, kMinType);
    for (size_t i = 0; i < types && !in.failed(); ++i) {
        read.types.emplace_back();
        ReadType(in, read.types.back());
    }
    // Failure is tested first because left() is 0 after one. Leftover bytes mean that the counts
    // did not describe the whole body. ValidLibrary then covers what the reader lets through, such
    // as names, value types and interface indexes.
    if (in.failed() || in.left() != 0 || !ValidLibrary(read))
        return TYPE_E_INVDATAREAD;
    *lib = std::move(read);
    return S_OK;
}
