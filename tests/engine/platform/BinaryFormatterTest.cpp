/*
 * Checks a reader and writer for one class record of primitive members in the .NET binary
 * serialization format. A stream built by hand from named parts is the reference: the writer must
 * match it byte for byte and the reader must turn it back into the same record. The damage tests
 * alter one part of it, join the parts and look for the reason in the error text. Round trips
 * cover library names and float values that the hand-built stream lacks.
 */
#include "engine/platform/BinaryFormatter.hpp"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

// A class Probe { float a = 1.5; bool b = true; int c = -2; } of library "LibX", laid out by
// hand record by record.
struct Stream {
    // SerializationHeaderRecord: type 0, root id 1, header id -1, version 1.0.
    Bytes header{0x00, 1, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 1, 0, 0, 0, 0, 0, 0, 0};
    // BinaryLibrary: type 12, library id 2, name.
    Bytes library{0x0C, 2, 0, 0, 0, 4, 'L', 'i', 'b', 'X'};
    // ClassWithMembersAndTypes: type 5, object id 1, class name, member count, member names.
    Bytes classInfo{0x05, 1, 0, 0, 0, 5,   'P', 'r', 'o', 'b', 'e',
                    3,    0, 0, 0, 1, 'a', 1,   'b', 1,   'c'};
    // Binary types (all primitive), then primitive types Single, Boolean, Int32.
    Bytes memberTypes{0, 0, 0, 11, 1, 8};
    // Points back to the library record by its id, so it must equal the 2 stored there.
    Bytes classLibrary{2, 0, 0, 0};
    // 1.5f is 0x3FC00000; -2 is 0xFFFFFFFE.
    Bytes values{0x00, 0x00, 0xC0, 0x3F, 0x01, 0xFE, 0xFF, 0xFF, 0xFF};
    // MessageEnd.
    Bytes end{0x0B};

    // The order of the parts is the order of the stream. They are joined only here, so a test can
    // lengthen one part and the rest moves along. Undamaged, the sizes are 17 + 10 + 21 + 6 + 4 +
    // 9 + 1 = 68 bytes.
    Bytes Join() const {
        Bytes out;
        for (const Bytes* part :
             {&header, &library, &classInfo, &memberTypes, &classLibrary, &values, &end}) {
            out.insert(out.end(), part->begin(), part->end());
        }
        return out;
    }
};

// The same content as Stream holds in bytes; a change to one needs the same change in the other.
engine::ClassRecord Probe() {
    return {"Probe", {{"a", 1.5f}, {"b", true}, {"c", -2}}};
}

std::optional<engine::ClassRecord> Read(const Bytes& bytes, std::string& error) {
    return engine::BinaryFormatter::Deserialize(bytes, error);
}

void ExpectSameRecord(const engine::ClassRecord& actual, const engine::ClassRecord& expected) {
    EXPECT_EQ(actual.className, expected.className);
    // The sizes must agree before the loop indexes both lists. A failed ASSERT leaves only this
    // helper, not the test that called it.
    ASSERT_EQ(actual.members.size(), expected.members.size());
    for (std::size_t i = 0; i < expected.members.size(); ++i) {
        EXPECT_EQ(actual.members[i].name, expected.members[i].name);
        // Values compare as floats do: a NaN would differ from itself and -0 would equal 0. Tests
        // that care about such values check the bits or the sign themselves.
        EXPECT_EQ(actual.members[i].value, expected.members[i].value);
    }
}

TEST(BinaryFormatter, WritesTheRecordsOfTheFormatByteForByte) {
    EXPECT_EQ(engine::BinaryFormatter::Serialize(Probe(), "LibX"), Stream{}.Join());
}

// A name length and the bytes that must encode it.
struct PrefixCase {
    std::size_t length;
    Bytes prefix;
};

class BinaryFormatterLengthPrefix : public ::testing::TestWithParam<PrefixCase> {};

// Each prefix byte carries seven bits of the length, lowest group first, and its top bit says that
// another byte follows. 200 is 1 * 128 + 72, so it becomes 0x48 with the top bit set, 0xC8, and
// then 0x01.
TEST_P(BinaryFormatterLengthPrefix, WritesSevenBitGroupsLowFirst) {
    const PrefixCase& c = GetParam();
    const std::string name(c.length, 'n');
    const Bytes out = engine::BinaryFormatter::Serialize({"C", {}}, name);
    // The library name starts after the header (17 bytes), its record type and id.
    constexpr std::size_t kAt = 17 + 1 + 4;
    // Strictly greater, so that the byte just behind the name, read below, exists.
    ASSERT_GT(out.size(), kAt + c.prefix.size() + c.length);
    EXPECT_EQ(Bytes(out.begin() + kAt, out.begin() + kAt + c.prefix.size()), c.prefix);
    // Finding the next record's type right behind the name proves that prefix and name take up
    // exactly the expected room.
    EXPECT_EQ(out[kAt + c.prefix.size() + c.length], 0x05) << "the class record follows";

    std::string error;
    EXPECT_TRUE(Read(out, error)) << error;
}

// 127 is the last length that fits one byte and 128 the first that needs two. 4096 is also the
// reader's limit for a library name, so that case shows the limit itself is accepted.
INSTANTIATE_TEST_SUITE_P(, BinaryFormatterLengthPrefix,
                         ::testing::Values(PrefixCase{0, {0x00}}, PrefixCase{127, {0x7F}},
                                           PrefixCase{128, {0x80, 0x01}},
                                           PrefixCase{200, {0xC8, 0x01}},
                                           PrefixCase{4096, {0x80, 0x20}}));

TEST(BinaryFormatter, ReadsTheHandBuiltStream) {
    std::string error;
    const auto record = Read(Stream{}.Join(), error);
    ASSERT_TRUE(record) << error;
    ExpectSameRecord(*record, Probe());
    // Find returns null for an unknown name, so the result is tested before it is used.
    ASSERT_NE(record->Find("b"), nullptr);
    EXPECT_EQ(record->Find("b")->value, engine::PrimitiveValue(true));
    EXPECT_EQ(record->Find("zz"), nullptr);
}

TEST(BinaryFormatter, ReadsAnyLibraryName) {
    Stream s;
    const std::string name =
        "Assembly-CSharp, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";
    // The name has 70 characters. Below 128 the length is a single byte, so the cast gives the
    // complete prefix.
    s.library = {0x0C, 2, 0, 0, 0, static_cast<std::uint8_t>(name.size())};
    s.library.insert(s.library.end(), name.begin(), name.end());
    std::string error;
    const auto record = Read(s.Join(), error);
    ASSERT_TRUE(record) << error;
    ExpectSameRecord(*record, Probe());
}

TEST(BinaryFormatter, ReadsBackWhatItWrites) {
    // Values at the edges: the lowest integer, a negative zero and the smallest subnormal, which
    // would be lost if it were flushed to zero.
    const engine::ClassRecord record{"Other",
                                     {{"x", false},
                                      {"y", std::numeric_limits<std::int32_t>::min()},
                                      {"z", -0.0f},
                                      {"w", std::numeric_limits<float>::denorm_min()}}};
    std::string error;
    const auto back = Read(engine::BinaryFormatter::Serialize(record, "L"), error);
    ASSERT_TRUE(back) << error;
    ExpectSameRecord(*back, record);
    // -0 equals 0 in the comparison above, so only the sign bit shows that it survived.
    EXPECT_TRUE(std::signbit(std::get<float>(back->members[2].value)));
}

// Whether such values are acceptable is the caller's business; the reader hands them on as stored.
TEST(BinaryFormatter, HandsOnNonFiniteSinglesBitForBit) {
    // A quiet NaN with a payload in its low bits, to show that these bits pass through unchanged.
    const float nan = std::bit_cast<float>(0x7FC01234u);
    const float inf = std::numeric_limits<float>::infinity();
    std::string error;
    const auto back = Read(engine::BinaryFormatter::Serialize(
                               {"N", {{"nan", nan}, {"inf", inf}, {"ninf", -inf}}}, "L"),
                           error);
    ASSERT_TRUE(back) << error;
    // A NaN is not equal to itself, so its bits are compared instead.
    EXPECT_EQ(std::bit_cast<std::uint32_t>(std::get<float>(back->members[0].value)), 0x7FC01234u);
    EXPECT_EQ(std::get<float>(back->members[1].value), inf);
    EXPECT_EQ(std::get<float>(back->members[2].value), -inf);
}

TEST(BinaryFormatter, RejectsTheStreamTruncatedAtEveryLength) {
    const Bytes full = Stream{}.Join();
    // Runs from the empty stream up to the one that lacks only the final MessageEnd byte. The
    // error string is new on each turn, so an old message can't satisfy the check.
    for (std::size_t n = 0; n < full.size(); ++n) {
        std::string error;
        EXPECT_FALSE(Read(Bytes(full.begin(), full.begin() + n), error)) << "length " << n;
        EXPECT_FALSE(error.empty()) << "length " << n;
    }
}

// One way to spoil the stream, with the part of the error text it must produce.
struct Damage {
    std::string name;
    std::function<void(Stream&)> apply;
    std::string reason;
};

// GoogleTest finds this by argument lookup and prints the case's name instead of the raw bytes of
// the struct.
void PrintTo(const Damage& d, std::ostream* os) {
    *os << d.name;
}

class BinaryFormatterDamage : public ::testing::TestWithParam<Damage> {};

TEST_P(BinaryFormatterDamage, ReturnsAnErrorThatSaysWhy) {
    Stream s;
    // Each case works on its own fresh stream, so damage doesn't add up.
    GetParam().apply(s);
    std::string error;
    EXPECT_FALSE(Read(s.Join(), error));
    // A substring is enough, so a case can leave out the position or the wording around its
    // reason.
    EXPECT_NE(error.find(GetParam().reason), std::string::npos) << error;
}

// Offsets into Stream::classInfo: the class name's length, the member count, the first name.
constexpr std::size_t kNameLength = 5;
// The type byte, four id bytes, the length byte and the five letters of the name come first: 1 + 4
// + 1 + 5 = 11. The count takes four bytes and the first name two, so kCount + 7 is the letter of
// the second name.
constexpr std::size_t kCount = 11;

// Positions in the messages count from the start of the joined stream. The class record begins at
// 17 + 10 = 27 and its name length is at 27 + 5 = 32, which leaves 68 - 33 = 35 bytes behind it.
// The values begin at 27 + 21 + 6 + 4 = 58, so the Boolean after the four-byte float is at 62.
INSTANTIATE_TEST_SUITE_P(
    , BinaryFormatterDamage,
    ::testing::Values(
        Damage{"HeaderRecordType", [](Stream& s) { s.header[0] = 0x0C; },
               "record type 12 where the SerializationHeaderRecord (type 0) belongs (at byte 0)"},
        Damage{"LibraryRecordType", [](Stream& s) { s.library[0] = 0x05; },
               "record type 5 where the BinaryLibrary (type 12) belongs"},
        Damage{"ClassWithMembersInstead", [](Stream& s) { s.classInfo[0] = 0x03; },
               "record type 3 where the ClassWithMembersAndTypes (type 5) belongs (at byte 27)"},
        Damage{"EndRecordType", [](Stream& s) { s.end[0] = 0x00; },
               "record type 0 where the MessageEnd (type 11) belongs"},
        Damage{"MajorVersion", [](Stream& s) { s.header[9] = 2; }, "format version 2.0"},
        Damage{"MinorVersion", [](Stream& s) { s.header[13] = 1; },
               "format version 1.1, expected 1.0 (at byte 13)"},
        Damage{"ObjectIdIsNotTheRoot", [](Stream& s) { s.classInfo[1] = 7; },
               "object id 7 is not the root id 1"},
        Damage{"ClassNamesAnotherLibrary", [](Stream& s) { s.classLibrary[0] = 3; },
               "names library 3 but the stream holds library 2"},
        Damage{"HugeLibraryName",
               [](Stream& s) {
                   // Four groups of seven set bits and then a 7 give 2^31 - 1, the largest length
                   // of 31 bits. It is refused for the limit, before the bytes that are left come
                   // into question.
                   s.library = {0x0C, 2, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0x07, 'L', 'i', 'b', 'X'};
               },
               "the library name claims 2147483647 bytes, over the limit of 4096"},
        Damage{"ClassNameLengthOver31Bits",
               [](Stream& s) {
                   // The old length is one byte and the new one five, so it is erased and inserted
                   // rather than overwritten. The last group, 0x0F, sets bit 31 and takes the
                   // value past 31 bits.
                   s.classInfo.erase(s.classInfo.begin() + kNameLength);
                   s.classInfo.insert(s.classInfo.begin() + kNameLength,
                                      {0xFF, 0xFF, 0xFF, 0xFF, 0x0F});
               },
               "the length of the class name is over 31 bits"},
        Damage{"ClassNamePastTheEnd", [](Stream& s) { s.classInfo[kNameLength] = 100; },
               "the class name claims 100 bytes but only 35 are left (at byte 32)"},
        Damage{"NegativeMemberCount",
               [](Stream& s) { std::fill_n(s.classInfo.begin() + kCount, 4, 0xFF); },
               "negative member count -1"},
        Damage{
            "HugeMemberCount",
            [](Stream& s) {
                // Low byte first, this is 0x7FFFFFFF, the largest positive count. It is
                // overwritten in place, so the later offsets stay valid.
                std::copy_n(Bytes{0xFF, 0xFF, 0xFF, 0x7F}.begin(), 4, s.classInfo.begin() + kCount);
            },
            "member count 2147483647 is over the limit of 1024"},
        Damage{"MemberCountPastTheEnd",
               [](Stream& s) {
                   // 0x03E8 is 1000, which is under the limit of 1024 but more than the 26 bytes
                   // behind the count could describe. The reader has to compare it with what is
                   // left.
                   std::copy_n(Bytes{0xE8, 0x03, 0, 0}.begin(), 4, s.classInfo.begin() + kCount);
               },
               "member count 1000 cannot fit in the"},
        Damage{"DuplicateMember", [](Stream& s) { s.classInfo[kCount + 7] = 'a'; },
               "member 'a' appears twice"},
        Damage{"StringMember", [](Stream& s) { s.memberTypes[1] = 1; },
               "member 'b' has binary type 1; only primitive members are read"},
        Damage{"PrimitiveTypeZero", [](Stream& s) { s.memberTypes[3] = 0; },
               "member 'a' has the unknown or unsupported primitive type 0"},
        Damage{"UnusedPrimitiveType", [](Stream& s) { s.memberTypes[3] = 4; },
               "unknown or unsupported primitive type 4"},
        Damage{"DoubleMember", [](Stream& s) { s.memberTypes[4] = 6; },
               "member 'b' has the unknown or unsupported primitive type 6"},
        Damage{"PrimitiveTypeString", [](Stream& s) { s.memberTypes[5] = 18; },
               "member 'c' has the unknown or unsupported primitive type 18"},
        Damage{"PrimitiveTypeFar", [](Stream& s) { s.memberTypes[5] = 0xFF; },
               "unknown or unsupported primitive type 255"},
        Damage{"BooleanTwo", [](Stream& s) { s.values[4] = 2; },
               "Boolean member 'b' holds 2, not 0 or 1 (at byte 62)"},
        Damage{"TrailingByte", [](Stream& s) { s.end.push_back(0x0B); },
               "1 stray bytes after the MessageEnd"},
        Damage{"Garbage",
               [](Stream& s) {
                   // The parts are filled in the order of their declaration, so the whole text
                   // goes into the header and the rest is empty. The first byte, 'h', is 104 and
                   // is read as a record type.
                   s = Stream{{'h', 'e', 'l', 'l', 'o'}, {}, {}, {}, {}, {}, {}};
               },
               "record type 104 where the SerializationHeaderRecord"}),
    [](const ::testing::TestParamInfo<Damage>& info) { return info.param.name; });

}  // namespace
