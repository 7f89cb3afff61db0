#pragma once
// The ways a night can end, as the autoplay bot is asked for them and reports them.
#include <optional>
#include <string_view>

namespace rudire::app {

enum class Outcome { Ending, Caught, TimeOver };

std::string_view OutcomeName(Outcome outcome);
std::optional<Outcome> OutcomeFromName(std::string_view name);

}  // namespace rudire::app
