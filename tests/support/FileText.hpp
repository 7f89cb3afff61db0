#pragma once
// A whole file as one string, for tests that read back what a run wrote.
#include <filesystem>
#include <string>

namespace rudire::test {

// Empty when the file is missing or cannot be read.
std::string FileText(const std::filesystem::path& path);

}  // namespace rudire::test
