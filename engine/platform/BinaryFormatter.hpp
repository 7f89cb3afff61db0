#pragma once
// Reads and writes one object of a class with primitive members in the published .NET binary
// serialisation format (MS-NRBF): header, library, class with members and types, values, end.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace engine {

// The primitive types this reader and writer handle, with their numbers in the format.
enum class PrimitiveType : std::uint8_t { Boolean = 1, Int32 = 8, Single = 11 };

// Alternatives in the order Boolean, Int32, Single.
using PrimitiveValue = std::variant<bool, std::int32_t, float>;

struct ClassMember {
    std::string name;
    PrimitiveValue value;
};

struct ClassRecord {
    std::string className;
    std::vector<ClassMember> members;

    // The member of that name, or nullptr.
    const ClassMember* Find(std::string_view name) const;
};

class BinaryFormatter {
public:
    // The record as object 1 of library 2, which carries libraryName.
    static std::vector<std::uint8_t> Serialize(const ClassRecord& record,
                                               std::string_view libraryName);

    // Parses a stream written as Serialize writes it, whatever its library name. On a stream
    // that is not one, returns nothing and says why in error.
    static std::optional<ClassRecord> Deserialize(std::span<const std::uint8_t> bytes,
                                                  std::string& error);
};

}  // namespace engine
