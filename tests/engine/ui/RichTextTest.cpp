/*
 * Feeds marked-up strings to ParseRichText and compares the spans that come back, text and colour,
 * in order. The table covers names the engine knows, hex values, names registered by a game, and
 * tags that are unknown, unopened or unclosed.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/Widgets.hpp"

namespace rudire::test {
namespace {

using engine::Color;

constexpr Color kBase{0.1f, 0.1f, 0.1f, 1};
constexpr Color kClue{0.85f, 0.2f, 0.15f, 1};

struct Span {
    std::string text;
    Color color;
};

struct Case {
    const char* what;
    std::string text;
    std::vector<Span> spans;
};

// The names a game registers on a canvas; the engine knows none of them.
const engine::ColorNames kNames{{"ClueColor", kClue}};

class RichText : public testing::TestWithParam<Case> {};

TEST_P(RichText, TagsColourTheirSpansAndNeverShowAsText) {
    const Case& c = GetParam();
    const std::vector<engine::TextSpan> spans = engine::ParseRichText(c.text, kBase, kNames);
    // Stops the test on a mismatch, as the loop indexes both lists by the same count.
    ASSERT_EQ(spans.size(), c.spans.size());
    for (size_t i = 0; i < spans.size(); ++i) {
        EXPECT_EQ(spans[i].text, c.spans[i].text) << i;
        EXPECT_EQ(spans[i].color, c.spans[i].color) << i;
    }
}

// Neighbouring spans of the same colour are not joined: a stray closing tag between a and b gives
// two spans in the base colour. An unknown name still counts as opened, so its closing tag does
// not end the red around it.
INSTANTIATE_TEST_SUITE_P(
    Cases, RichText,
    testing::Values(
        Case{"plain", "Open the closet.", {{"Open the closet.", kBase}}},
        Case{"engine name",
             "<color=red>Wrong</color> one",
             {{"Wrong", Color::Red()}, {" one", kBase}}},
        Case{"hex", "<color=#00ff00>go</color>", {{"go", {0, 1, 0, 1}}}},
        Case{"registered name",
             "Find the clue!\n\n<color=ClueColor>\"Lost Signal...\"</color>",
             {{"Find the clue!\n\n", kBase}, {"\"Lost Signal...\"", kClue}}},
        Case{"unknown name keeps the colour around it",
             "<color=red>a<color=Nowhere>b</color>c</color>",
             {{"a", Color::Red()}, {"b", Color::Red()}, {"c", Color::Red()}}},
        Case{"closing tag without an opening one", "a</color>b", {{"a", kBase}, {"b", kBase}}},
        Case{"an unclosed tag is only text", "<color=red", {{"<color=red", kBase}}}),
    [](const testing::TestParamInfo<Case>& info) {
        std::string name;
        // Test names may hold only letters, digits and underscores, so "engine name" becomes
        // enginename; two rows must not shrink to the same name.
        for (const char* p = info.param.what; *p; ++p)
            if (std::isalnum(static_cast<unsigned char>(*p))) name += *p;
        return name;
    });

}  // namespace
}  // namespace rudire::test
