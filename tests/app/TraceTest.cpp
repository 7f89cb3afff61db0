/*
 * Checks the trace at two levels. The fixture tests run a one-object scene whose component logs,
 * starts a sequence and plays a sound, then parse the stream the trace wrote and filter it by line
 * type. The TraceJson tests call the string and number writers directly and also test the parser,
 * since the other checks rely on it to reject malformed output. The trace is created before the
 * scene is loaded, so that the first scene line and everything written in Start are captured.
 */
#include "app/Trace.hpp"

#include <gtest/gtest.h>

#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "engine/audio/Audio.hpp"
#include "engine/core/Application.hpp"
#include "engine/core/Engine.hpp"
#include "tests/app/JsonShape.hpp"

namespace rudire::app {
namespace {

using test::Json;
using test::ParseJson;
using test::ParseJsonLines;

engine::AudioClipPtr MakeClip(const std::string& name) {
    auto clip = std::make_shared<engine::AudioClip>();
    clip->name = name;
    return clip;
}

// Logs, blinks for a frame, beeps and reloads the scene when told to.
class Chatter final : public engine::Cloneable<Chatter> {
public:
    engine::AudioClipPtr beep = MakeClip("Beep");
    bool reload = false;

    // Each call here yields one line of a different type, log, seq and sound, all in the scene's
    // first frame.
    void Start() override {
        engine::Debug::Log("Hello \"there\"\n");
        StartSequence("Blink");
        GetComponent<engine::AudioSource>()->PlayOneShot(beep, 0.5f);
    }
    void Update() override {
        // The load takes effect at the end of the frame, so clearing the flag afterwards still
        // runs on this object.
        if (reload) engine::SceneManager::LoadScene(0);
        reload = false;
    }

protected:
    // Maps the name given to StartSequence to its coroutine; an unknown name gives an empty
    // Sequence.
    engine::Sequence MakeSequence(std::string_view name) override {
        return name == "Blink" ? Blink() : engine::Sequence{};
    }

private:
    // Waits one frame and then stops itself by name, which is what produces the stop line one
    // frame after the start line.
    engine::Sequence Blink() {
        co_await engine::NextFrame{};
        StopSequence("Blink");
    }
};

void BuildChatter(engine::Scene& scene) {
    engine::GameObject& go = scene.CreateObject("Speaker");
    go.AddComponent<engine::AudioSource>();
    go.AddComponent<Chatter>();
}

class TraceLines : public testing::Test {
protected:
    TraceLines() {
        engine::Debug::SetEchoToStderr(false);
        engine_.RegisterScene(0, BuildChatter);
    }
    // The echo setting is static and outlives the engine, so it is turned back on for the tests
    // that follow.
    ~TraceLines() override { engine::Debug::SetEchoToStderr(true); }

    std::vector<Json> Lines() const { return ParseJsonLines(out_.str()); }
    static std::vector<Json> OfType(const std::vector<Json>& lines, const std::string& type) {
        std::vector<Json> out;
        for (const Json& l : lines)
            if (l["type"].string == type) out.push_back(l);
        return out;
    }

    // The engine and the stream are members while each test's Trace is a local, so the trace is
    // destroyed first and never outlives what it refers to.
    engine::Engine engine_;
    std::ostringstream out_;
};

TEST_F(TraceLines, EveryLineHasFrameTimeAndType) {
    Trace trace(engine_, out_);
    engine_.LoadSceneNow(0);
    for (int i = 0; i < 3; ++i)
        engine_.Step(0.25f);
    const auto lines = Lines();
    ASSERT_FALSE(lines.empty());
    for (const Json& line : lines) {
        ASSERT_TRUE(line.Has("f") && line.Has("t") && line.Has("type"));
        EXPECT_EQ(line["f"].kind, Json::Kind::Number);
        EXPECT_EQ(line["t"].kind, Json::Kind::Number);
        EXPECT_EQ(line["type"].kind, Json::Kind::String);
    }
}

TEST_F(TraceLines, StateAfterEveryFrameWithTheFrameItEnds) {
    Trace trace(engine_, out_);
    engine_.LoadSceneNow(0);
    for (int i = 0; i < 3; ++i)
        engine_.Step(0.25f);
    const auto states = OfType(Lines(), "state");
    ASSERT_EQ(states.size(), 3u);
    for (size_t i = 0; i < states.size(); ++i) {
        // A state line is written after the step, so it carries the number of frames completed,
        // while events inside the step carry the number before it. In the first step the log line
        // has f 0 and t 0, but the state line has f 1 and t 0.25.
        EXPECT_EQ(states[i]["f"].number, i + 1.0);
        EXPECT_EQ(states[i]["t"].number, 0.25 * (i + 1));
        EXPECT_EQ(states[i]["scene"].number, 0);
        EXPECT_EQ(states[i]["timeScale"].number, 1);
    }
}

TEST_F(TraceLines, StateEveryNthFrame) {
    Trace trace(engine_, out_, 4);
    engine_.LoadSceneNow(0);
    for (int i = 0; i < 10; ++i)
        engine_.Step(0.25f);
    const auto states = OfType(Lines(), "state");
    // With an interval of 4, ten steps reach frames 4 and 8; frame 12 is never reached.
    ASSERT_EQ(states.size(), 2u);
    EXPECT_EQ(states[0]["f"].number, 4);
    EXPECT_EQ(states[1]["f"].number, 8);
}

TEST_F(TraceLines, LogLinesCarryTheMessageAsWritten) {
    Trace trace(engine_, out_);
    engine_.LoadSceneNow(0);
    engine_.Step(0.25f);
    const auto logs = OfType(Lines(), "log");
    ASSERT_EQ(logs.size(), 1u);
    EXPECT_EQ(logs[0]["msg"].string, "Hello \"there\"\n");
    EXPECT_EQ(logs[0]["f"].number, 0);
    EXPECT_EQ(logs[0]["t"].number, 0);  // the start of the frame it was written in
}

TEST_F(TraceLines, SequenceStartsAndStopsByName) {
    Trace trace(engine_, out_);
    engine_.LoadSceneNow(0);
    engine_.Step(0.25f);
    engine_.Step(0.25f);
    const auto seqs = OfType(Lines(), "seq");
    ASSERT_EQ(seqs.size(), 2u);
    EXPECT_EQ(seqs[0]["obj"].string, "Speaker");
    EXPECT_EQ(seqs[0]["comp"].string, "Chatter");
    EXPECT_EQ(seqs[0]["name"].string, "Blink");
    EXPECT_EQ(seqs[0]["op"].string, "start");
    EXPECT_EQ(seqs[0]["f"].number, 0);
    EXPECT_EQ(seqs[1]["op"].string, "stop");
    // Start runs in frame 0 and NextFrame resumes in frame 1, which begins at 0.25 seconds.
    EXPECT_EQ(seqs[1]["f"].number, 1);
    EXPECT_EQ(seqs[1]["t"].number, 0.25);
}

TEST_F(TraceLines, SoundLineForEveryPlay) {
    Trace trace(engine_, out_);
    engine_.LoadSceneNow(0);
    engine_.Step(0.25f);
    const auto sounds = OfType(Lines(), "sound");
    ASSERT_EQ(sounds.size(), 1u);
    EXPECT_EQ(sounds[0]["clip"].string, "Beep");
    EXPECT_EQ(sounds[0]["volume"].number, 0.5);
    EXPECT_EQ(sounds[0]["source"].string, "Speaker");
}

TEST_F(TraceLines, SceneLineForTheFirstLoadAndEveryReload) {
    Trace trace(engine_, out_);
    engine_.LoadSceneNow(0);
    engine_.Step(0.25f);
    // Set between steps, so the second step's Update sees it and asks for the reload once.
    engine_.scene().FindObjectOfType<Chatter>()->reload = true;
    engine_.Step(0.25f);
    const auto scenes = OfType(Lines(), "scene");
    ASSERT_EQ(scenes.size(), 2u);
    EXPECT_EQ(scenes[0]["index"].number, 0);
    EXPECT_EQ(scenes[0]["f"].number, 0);
    EXPECT_EQ(scenes[1]["f"].number, 1);  // loaded at the end of the second frame
}

TEST_F(TraceLines, NothingIsWrittenOnceTheTraceIsGone) {
    {
        Trace trace(engine_, out_);
        engine_.LoadSceneNow(0);
    }
    // Taken after the trace's scope has closed, so the later steps and the second load would show
    // up as extra text if the trace were still listening.
    const std::string written = out_.str();
    engine_.Step(0.25f);
    engine_.LoadSceneNow(0);
    engine_.Step(0.25f);
    EXPECT_EQ(out_.str(), written);
}

TEST(TraceJson, StringsAreEscaped) {
    const std::vector<std::pair<std::string, std::string>> cases{
        {"plain", "\"plain\""},
        {"say \"hi\"", "\"say \\\"hi\\\"\""},
        {"back\\slash", "\"back\\\\slash\""},
        {"a\nb\tc\rd", "\"a\\nb\\tc\\rd\""},
        {std::string("nul\0x", 5), "\"nul\\u0000x\""},
        {"\x1f", "\"\\u001f\""},
        {"<color=red> MISSING INDEX NUMBER!!! </color>",
         "\"<color=red> MISSING INDEX NUMBER!!! </color>\""},
        {"caf\xc3\xa9 \xe2\x80\x94 \xf0\x9f\x8e\x81",
         "\"caf\xc3\xa9 \xe2\x80\x94 \xf0\x9f\x8e\x81\""},
        {"cut \xe2\x80", "\"cut \\ufffd\\ufffd\""},
        {"\xff", "\"\\ufffd\""},
        {"\xed\xa0\x80", "\"\\ufffd\\ufffd\\ufffd\""},  // a lone surrogate is not UTF-8
    };
    for (const auto& [text, json] : cases) {
        EXPECT_EQ(JsonString(text), json);
        EXPECT_TRUE(ParseJson(json)) << json;
    }
}

TEST(TraceJson, NumbersAreCompactAndNonFiniteOnesNull) {
    JsonLine line;
    // Number keeps six significant digits, so 1/3 becomes 0.333333 and the float 0.1f loses its
    // rounding tail. Seconds keeps six decimal places instead: 1/60 becomes 0.016667, where six
    // significant digits would give 0.0166667. Infinity turns into null because JSON has no way to
    // write it.
    line.Number("a", 0.1f)
        .Number("b", 1.0 / 3)
        .Number("c", 2)
        .Number("d", 1e-9)
        .Number("e", std::numeric_limits<double>::infinity())
        .Seconds("t", 1.0 / 60)
        .Seconds("u", 12345.5)
        .Seconds("v", 0)
        .Int("f", 42)
        .Bool("g", false)
        .Vector("h", {1.5f, -2, 0});
    EXPECT_EQ(line.str(),
              "{\"a\":0.1,\"b\":0.333333,\"c\":2,\"d\":1e-09,\"e\":null,\"t\":0.016667,"
              "\"u\":12345.5,\"v\":0,\"f\":42,\"g\":false,\"h\":[1.5,-2,0]}");
    EXPECT_TRUE(ParseJson(line.str()));
    EXPECT_EQ(JsonLine().str(), "{}");
}

TEST(TraceJson, ShapeCheckRejectsWhatIsNotJson) {
    // Besides broken syntax, the list holds a repeated key, which JSON's grammar would allow but
    // this parser refuses.
    for (const char* bad : {"", "{", "{\"a\":}", "{\"a\":1,}", "{a:1}", "{\"a\":01}", "{\"a\":1.}",
                            "{\"a\":nan}", "{\"a\":\"x\ny\"}", "{\"a\":\"\\q\"}", "{\"a\":1}x",
                            "{\"a\":1,\"a\":2}", "{\"a\":[1,]}", "{\"a\":tru}"}) {
        EXPECT_FALSE(ParseJson(bad)) << bad;
    }
    for (const char* good : {"{}", "{\"a\":[1,-2.5e3,true,null,{\"b\":\"\\u00e9\"}]}", "[]", "0"}) {
        EXPECT_TRUE(ParseJson(good)) << good;
    }
}

}  // namespace
}  // namespace rudire::app
