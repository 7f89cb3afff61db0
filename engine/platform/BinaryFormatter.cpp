/*
 * Turns a record into a byte stream and back. Writing appends fields to a growing buffer; reading
 * walks the same order with one cursor, checks counts and lengths before using them, and throws at
 * the first mismatch. Deserialize turns that exception into an empty result and a message with a
 * byte position. Members are stored by column, first the names, then the binary types, the
 * primitive types and the values, so both sides must keep the members in one order.
 */
#include "engine/platform/BinaryFormatter.hpp"

#include <algorithm>
#include <array>
#include <bit>
#include <stdexcept>

namespace engine {

namespace {

// Record types.
constexpr std::uint8_t kSerializedStreamHeader = 0;
constexpr std::uint8_t kClassWithMembersAndTypes = 5;
constexpr std::uint8_t kMessageEnd = 11;
constexpr std::uint8_t kBinaryLibrary = 12;
// Binary type of a member held inline by value.
constexpr std::uint8_t kBinaryTypePrimitive = 0;

constexpr std::int32_t kRootId = 1;
constexpr std::int32_t kHeaderId = -1;
constexpr std::int32_t kLibraryId = 2;
constexpr std::int32_t kMajorVersion = 1;
constexpr std::int32_t kMinorVersion = 0;

// What a stream may ask of the reader, whatever its length fields claim.
constexpr std::size_t kMaxStringLength = 4096;
constexpr std::int32_t kMaxMembers = 1024;
// Name length, binary type, primitive type and at least one value byte.
constexpr std::size_t kMinMemberBytes = 4;

// Looked up by the variant's index, so the order must match PrimitiveValue: a float has index 2
// and gives Single. An alternative added there without an entry here would silently get the number
// zero.
constexpr std::array<PrimitiveType, std::variant_size_v<PrimitiveValue>> kTypeOfAlternative{
    PrimitiveType::Boolean, PrimitiveType::Int32, PrimitiveType::Single};

PrimitiveType TypeOf(const PrimitiveValue& value) {
    return kTypeOfAlternative[value.index()];
}

class Writer {
public:
    void Byte(std::uint8_t b) { out.push_back(b); }

    void Int32(std::int32_t value) {
        // Goes out lowest byte first, so 258 becomes 02 01 00 00.
        const auto u = static_cast<std::uint32_t>(value);
        for (int shift = 0; shift < 32; shift += 8)
            Byte(static_cast<std::uint8_t>(u >> shift));
    }

    // Length in 7-bit groups, low group first, the high bit marking that another follows.
    void String(std::string_view s) {
        std::size_t length = s.size();
        // Tests at the end, so an empty string still writes one zero length byte. A length of 300
        // gives the group 44 with the high bit set, 0xAC, and then 0x02.
        do {
            const auto group = static_cast<std::uint8_t>(length & 0x7F);
            length >>= 7;
            Byte(length ? group | 0x80 : group);
        } while (length);
        out.insert(out.end(), s.begin(), s.end());
    }

    // The variant holds one type, so one branch writes. A float goes out as its raw bits, which
    // keeps its exact value: 1.0f is 0x3F800000, written as 00 00 80 3F.
    void Value(const PrimitiveValue& value) {
        if (const bool* b = std::get_if<bool>(&value)) Byte(*b ? 1 : 0);
        if (const std::int32_t* i = std::get_if<std::int32_t>(&value)) Int32(*i);
        if (const float* f = std::get_if<float>(&value)) Int32(std::bit_cast<std::int32_t>(*f));
    }

    std::vector<std::uint8_t> out;
};

// A type of its own, so that Deserialize catches format complaints and lets other exceptions, such
// as a failed allocation, pass through.
struct FormatError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Borrows the bytes, which must outlive it. Each read is checked against remaining() before pos_
// moves, so pos_ stays within the stream and remaining() cannot wrap below zero.
class Reader {
public:
    explicit Reader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

    ClassRecord Stream() {
        ReadHeader();
        const std::int32_t libraryId = ReadLibrary();
        ClassRecord record = ReadClass(libraryId);
        ExpectRecord(kMessageEnd, "MessageEnd");
        // Bytes past the end record make the whole stream invalid, so two streams joined together
        // are refused.
        if (remaining() > 0)
            Fail(std::to_string(remaining()) + " stray bytes after the MessageEnd");
        return record;
    }

private:
    void ReadHeader() {
        ExpectRecord(kSerializedStreamHeader, "SerializationHeaderRecord");
        // Any value will do here; ReadClass later requires the object to carry the same id.
        rootId_ = Int32("the root id");
        Int32("the header id");  // No header objects are read, so its value does not matter.
        const std::int32_t major = Int32("the major version");
        const std::int32_t minor = Int32("the minor version");
        if (major != kMajorVersion || minor != kMinorVersion) {
            Fail("format version " + std::to_string(major) + "." + std::to_string(minor) +
                 ", expected 1.0");
        }
    }

    std::int32_t ReadLibrary() {
        ExpectRecord(kBinaryLibrary, "BinaryLibrary");
        const std::int32_t id = Int32("the library id");
        // Read to get past it and then dropped, though the length checks still apply.
        String("the library name");
        return id;
    }

    ClassRecord ReadClass(std::int32_t libraryId) {
        ExpectRecord(kClassWithMembersAndTypes, "ClassWithMembersAndTypes");
        const std::int32_t objectId = Int32("the object id");
        if (objectId != rootId_) {
            Fail("object id " + std::to_string(objectId) + " is not the root id " +
                 std::to_string(rootId_));
        }
        ClassRecord record{String("the class name"), {}};
        const std::vector<std::string> names = MemberNames();
        // The two type columns need separate loops: with two members the bytes run binary, binary,
        // primitive, primitive. Merging the loops would take the second member's binary type for
        // the first one's primitive type.
        for (const std::string& name : names)
            ExpectPrimitiveMember(name);
        std::vector<PrimitiveType> types;
        types.reserve(names.size());
        for (const std::string& name : names)
            types.push_back(ReadPrimitiveType(name));
        const std::int32_t classLibrary = Int32("the class's library id");
        if (classLibrary != libraryId) {
            Fail("the class names library " + std::to_string(classLibrary) +
                 " but the stream holds library " + std::to_string(libraryId));
        }
        record.members.reserve(names.size());
        for (std::size_t i = 0; i < names.size(); ++i) {
            record.members.push_back({names[i], ReadValue(types[i], names[i])});
        }
        return record;
    }

    std::vector<std::string> MemberNames() {
        const std::int32_t count = Int32("the member count");
        // Has to come before the cast to size_t below, where -1 would turn into a huge count.
        if (count < 0) Fail("negative member count " + std::to_string(count));
        if (count > kMaxMembers) {
            Fail("member count " + std::to_string(count) + " is over the limit of " +
                 std::to_string(kMaxMembers));
        }
        // Bounds the reserve below by what the stream can really hold: with 10 bytes left, 10 / 4
        // allows 2 members, so a short stream cannot claim room for a thousand names.
        if (static_cast<std::size_t>(count) > remaining() / kMinMemberBytes) {
            Fail("member count " + std::to_string(count) + " cannot fit in the " +
                 std::to_string(remaining()) + " bytes left");
        }
        std::vector<std::string> names;
        names.reserve(static_cast<std::size_t>(count));
        for (std::int32_t i = 0; i < count; ++i)
            names.push_back(String("a member name"));
        RejectDuplicates(names);
        return names;
    }

    // Sorting brings equal names together, so one look at neighbours finds a repeat: a, b, a
    // becomes a, a, b. The views are sorted and names keeps its order, which the type and value
    // columns depend on. Without this check, Find would hide the later of two equal members.
    void RejectDuplicates(const std::vector<std::string>& names) {
        std::vector<std::string_view> sorted(names.begin(), names.end());
        std::sort(sorted.begin(), sorted.end());
        const auto twice = std::adjacent_find(sorted.begin(), sorted.end());
        if (twice != sorted.end()) Fail("member '" + std::string(*twice) + "' appears twice");
    }

    void ExpectPrimitiveMember(const std::string& name) {
        const std::uint8_t type = Byte("a member's binary type");
        if (type != kBinaryTypePrimitive) {
            Fail("member '" + name + "' has binary type " + std::to_string(type) +
                 "; only primitive members are read");
        }
    }

    PrimitiveType ReadPrimitiveType(const std::string& name) {
        const std::uint8_t type = Byte("a member's primitive type");
        // The cast may come before the check because the enum has a fixed underlying type, so it
        // can hold any byte. The search then accepts just the types the variant has an alternative
        // for.
        if (std::find(kTypeOfAlternative.begin(), kTypeOfAlternative.end(),
                      static_cast<PrimitiveType>(type)) == kTypeOfAlternative.end()) {
            Fail("member '" + name + "' has the unknown or unsupported primitive type " +
                 std::to_string(type));
        }
        return static_cast<PrimitiveType>(type);
    }

    // Int32 and Single both take four bytes and differ only in how the bits are understood. Relies
    // on ReadPrimitiveType having refused other types, since whatever is neither Boolean nor Int32
    // is returned as a float.
    PrimitiveValue ReadValue(PrimitiveType type, const std::string& name) {
        if (type == PrimitiveType::Boolean) return ReadBoolean(name);
        const std::int32_t bits = Int32("the value of '" + name + "'");
        if (type == PrimitiveType::Int32) return bits;
        return std::bit_cast<float>(bits);
    }

    bool ReadBoolean(const std::string& name) {
        const std::uint8_t b = Byte("the value of '" + name + "'");
        // A byte of 2 or more is refused rather than taken as true, so a Boolean has one encoding
        // for each value.
        if (b > 1) {
            Fail("Boolean member '" + name + "' holds " + std::to_string(b) + ", not 0 or 1");
        }
        return b == 1;
    }

    void ExpectRecord(std::uint8_t expected, const std::string& name) {
        const std::uint8_t type = Byte("the record type of the " + name);
        if (type != expected) {
            Fail("record type " + std::to_string(type) + " where the " + name + " (type " +
                 std::to_string(expected) + ") belongs");
        }
    }

    std::string String(const std::string& what) {
        const std::size_t start = pos_;
        const std::size_t length = StringLength(what);
        // Reading the length left mark_ on its last byte; setting it back makes the errors below
        // point to the start of the string's length prefix.
        mark_ = start;
        if (length > kMaxStringLength) {
            Fail(what + " claims " + std::to_string(length) + " bytes, over the limit of " +
                 std::to_string(kMaxStringLength));
        }
        if (length > remaining()) {
            Fail(what + " claims " + std::to_string(length) + " bytes but only " +
                 std::to_string(remaining()) + " are left");
        }
        const auto* text = reinterpret_cast<const char*>(bytes_.data() + pos_);
        pos_ += length;
        return std::string(text, length);
    }

    // Four 7-bit groups with a high bit that says another follows, then a last one of 3 bits.
    std::size_t StringLength(const std::string& what) {
        std::uint32_t length = 0;
        for (int group = 0; group < 4; ++group) {
            const std::uint8_t b = Byte("the length of " + what);
            // Each group lands 7 bits above the one before: 0xAC, 0x02 gives 44 + (2 << 7) = 300.
            length |= static_cast<std::uint32_t>(b & 0x7F) << (7 * group);
            if ((b & 0x80) == 0) return length;
        }
        const std::uint8_t last = Byte("the length of " + what);
        // Four groups fill bits 0 to 27, which leaves bits 28 to 30 for this byte. Anything over 7
        // would set bit 31 or announce a sixth byte.
        if (last > 0x07) Fail("the length of " + what + " is over 31 bits");
        return length | static_cast<std::uint32_t>(last) << 28;
    }

    std::int32_t Int32(const std::string& what) {
        Need(4, what);
        // Rebuilt in an unsigned value so that the top byte can be shifted into bit 31; FF FF FF
        // FF then converts to -1.
        std::uint32_t u = 0;
        for (int shift = 0; shift < 32; shift += 8)
            u |= std::uint32_t{bytes_[pos_++]} << shift;
        return static_cast<std::int32_t>(u);
    }

    std::uint8_t Byte(const std::string& what) {
        Need(1, what);
        return bytes_[pos_++];
    }

    void Need(std::size_t count, const std::string& what) {
        // Set on success too, so a complaint about the value just read, such as a Boolean of 2,
        // points to where that value began.
        mark_ = pos_;
        if (remaining() < count) Fail("the stream ends inside " + what);
    }

    std::size_t remaining() const { return bytes_.size() - pos_; }

    [[noreturn]] void Fail(const std::string& message) const {
        throw FormatError(message + " (at byte " + std::to_string(mark_) + ")");
    }

    std::span<const std::uint8_t> bytes_;
    std::size_t pos_ = 0;
    // Where the field being read began, for the error message.
    std::size_t mark_ = 0;
    std::int32_t rootId_ = 0;
};

}  // namespace

// The result points into members, so it is lost when the vector reallocates or the record goes
// away. If names repeat, the first match wins.
const ClassMember* ClassRecord::Find(std::string_view name) const {
    const auto it = std::find_if(members.begin(), members.end(),
                                 [&](const ClassMember& m) { return m.name == name; });
    return it == members.end() ? nullptr : &*it;
}

// Does not check the record: to be readable by Deserialize it must keep to 1024 members, 4096
// bytes for each string and no repeated member name.
std::vector<std::uint8_t> BinaryFormatter::Serialize(const ClassRecord& record,
                                                     std::string_view libraryName) {
    Writer w;
    w.Byte(kSerializedStreamHeader);
    w.Int32(kRootId);
    w.Int32(kHeaderId);
    w.Int32(kMajorVersion);
    w.Int32(kMinorVersion);

    w.Byte(kBinaryLibrary);
    w.Int32(kLibraryId);
    w.String(libraryName);

    w.Byte(kClassWithMembersAndTypes);
    // The same id as the header's root id, which the reader insists on.
    w.Int32(kRootId);
    w.String(record.className);
    w.Int32(static_cast<std::int32_t>(record.members.size()));
    for (const ClassMember& m : record.members)
        w.String(m.name);
    for (std::size_t i = 0; i < record.members.size(); ++i)
        w.Byte(kBinaryTypePrimitive);
    for (const ClassMember& m : record.members)
        w.Byte(static_cast<std::uint8_t>(TypeOf(m.value)));
    // Must repeat the id of the library record above, or the reader refuses the class.
    w.Int32(kLibraryId);
    for (const ClassMember& m : record.members)
        w.Value(m.value);

    w.Byte(kMessageEnd);
    // The buffer is a member of w, not a local variable, so without the move it would be copied.
    return std::move(w.out);
}

std::optional<ClassRecord> BinaryFormatter::Deserialize(std::span<const std::uint8_t> bytes,
                                                        std::string& error) {
    // On success error keeps whatever it held; on failure the partly read record is dropped with
    // the exception.
    try {
        return Reader(bytes).Stream();
    } catch (const FormatError& e) {
        error = e.what();
        return std::nullopt;
    }
}

}  // namespace engine
