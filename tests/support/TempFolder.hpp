#pragma once
// A folder of one test's own under the system's temporary folder, made fresh and unique (two
// checkouts running the suite at once never share one) and removed with everything in it.
#include <filesystem>

namespace rudire::test {

class TempFolder {
public:
    // Named after the running test, for whoever looks in /tmp while it runs.
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::filesystem::path& name) const {
        return path_ / name;
    }

private:
    std::filesystem::path path_;
};

}  // namespace rudire::test
