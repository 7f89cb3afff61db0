/*
 * Turns the command line into one run and its exit code: 2 with the usage text for a bad argument,
 * 0 for help or version, otherwise what Runner returns, or 1 when a standard exception escapes it.
 */
#include <exception>
#include <iostream>
#include <string_view>
#include <vector>

#include "app/Options.hpp"
#include "app/Runner.hpp"

int main(int argc, char** argv) {
    using namespace rudire::app;
    Options options;
    try {
        options = ParseOptions(std::vector<std::string_view>(argv + 1, argv + argc));
    } catch (const UsageError& e) {
        std::cerr << "rudire: " << e.what() << "\n\n" << UsageText();
        return 2;
    }
    if (options.help) {
        std::cout << UsageText();
        return 0;
    }
    if (options.version) {
        std::cout << VersionText();
        return 0;
    }
    try {
        return Runner(std::move(options)).Run();
    } catch (const std::exception& e) {
        std::cerr << "rudire: fatal: " << e.what() << '\n';
        return 1;
    }
}
