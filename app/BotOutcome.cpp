/*
 * Maps each outcome to its name and back through one shared table, so both directions agree; names
 * match exactly, case included, and an unlisted name gives no outcome.
 */
#include "app/BotOutcome.hpp"

#include <utility>

namespace rudire::app {

namespace {

constexpr std::pair<Outcome, std::string_view> kNames[] = {
    {Outcome::Ending, "ending"},
    {Outcome::Caught, "caught"},
    {Outcome::TimeOver, "timeover"},
};

}  // namespace

std::string_view OutcomeName(Outcome outcome) {
    for (const auto& [o, name] : kNames)
        if (o == outcome) return name;
    return "";
}

std::optional<Outcome> OutcomeFromName(std::string_view name) {
    for (const auto& [o, n] : kNames)
        if (n == name) return o;
    return std::nullopt;
}

}  // namespace rudire::app
