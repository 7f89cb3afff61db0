/*
 * Has mkdtemp make a folder named after the running test, and deletes it on destruction.
 */
#include "tests/support/TempFolder.hpp"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <string>

namespace rudire::test {

namespace {
std::string RunningTestName() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    if (!info) return "test";
    std::string name = std::string(info->test_suite_name()) + "." + info->name();
    // A slash in a parameterised name would split the path: "A/B.c/0" becomes "A_B.c_0".
    std::replace(name.begin(), name.end(), '/', '_');
    return name;
}
}  // namespace

TempFolder::TempFolder() {
    const auto pattern =
        std::filesystem::temp_directory_path() / ("rudire-" + RunningTestName() + "-XXXXXX");
    std::string name = pattern.string();
    // Overwrites the X's inside name, so path_ is set only afterwards.
    if (!mkdtemp(name.data()))
        throw std::runtime_error("cannot make " + name + ": " + std::strerror(errno));
    path_ = name;
}

TempFolder::~TempFolder() {
    // With an error code, a failed removal doesn't throw from the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

}  // namespace rudire::test
