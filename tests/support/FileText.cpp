/*
 * Reads a file through its stream buffer, in binary so that line ends stay as written.
 */
#include "tests/support/FileText.hpp"

#include <fstream>
#include <sstream>

namespace rudire::test {

std::string FileText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace rudire::test
