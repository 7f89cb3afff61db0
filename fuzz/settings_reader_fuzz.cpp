// Feeds arbitrary bytes to the settings file reader. Besides not crashing, whatever it accepts
// must survive being written and read again unchanged.
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>

#include "engine/platform/BinaryFormatter.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string error;
    const auto record = engine::BinaryFormatter::Deserialize(std::span(data, size), error);
    if (!record) {
        if (error.empty()) std::abort();
        return 0;
    }
    const auto written = engine::BinaryFormatter::Serialize(*record, "L");
    const auto again = engine::BinaryFormatter::Deserialize(written, error);
    if (!again || engine::BinaryFormatter::Serialize(*again, "L") != written) std::abort();
    return 0;
}
