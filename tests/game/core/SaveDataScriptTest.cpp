/*
 * Drives the settings file from outside: a test puts bytes on disk, starts the main scene, then
 * compares the hub's fields, the log and the bytes left behind. Expected files are assembled by
 * hand in SettingsFile rather than by the game's own writer, so a mistake shared by reading and
 * writing would still show. A start both loads and saves, so one StartNight takes a file through
 * the whole path and a second one shows what survived. The folder and the collected warnings last
 * for the whole test, while each start gets a fresh simulation with its own log.
 */
#include "game/core/SaveDataScript.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Application.hpp"
#include "engine/ui/Widgets.hpp"
#include "game/core/MainControl.hpp"
#include "game/ui/DialogControl.hpp"
#include "tests/support/Sim.hpp"
#include "tests/support/TestDataFolder.hpp"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;
using rudire::MainControl;

void Append(Bytes& out, const Bytes& more) {
    out.insert(out.end(), more.begin(), more.end());
}

// Every string here is shorter than 128 bytes, so its length takes one byte.
void AppendString(Bytes& out, const std::string& s) {
    // "SavedData" becomes the byte 9 followed by its nine characters, with no terminator.
    out.push_back(static_cast<std::uint8_t>(s.size()));
    out.insert(out.end(), s.begin(), s.end());
}

// The settings file laid out by hand: header, library, class with members and types, values, end.
struct SettingsFile {
    // The game writes this library text itself, so the byte comparisons depend on it, though a
    // file naming another library is still read.
    std::string library = "Rudire, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null";
    std::string className = "SavedData";
    // The order here is also the order in types and values. A test that adds or drops a name has
    // to change all three lists together, or the file breaks in a way it did not intend.
    std::vector<std::string> names{"GlobalMouseSensitivity", "GlobalAmbientVol", "GlobalSoundVol",
                                   "xGameComplete"};
    // Binary types (primitive), then primitive types: Single, Single, Single, Boolean.
    Bytes types{0, 0, 0, 0, 11, 11, 11, 1};
    // 2.0f, 1.0f, 1.0f, false.
    Bytes values{0x00, 0x00, 0x00, 0x40, 0x00, 0x00, 0x80, 0x3F, 0x00, 0x00, 0x80, 0x3F, 0x00};

    Bytes Join() const {
        // These 17 bytes and the 5 of the next line put the length of the library string at offset
        // 22, which is where DamagedFiles cuts for its absurd length.
        Bytes out{0x00, 1, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 1, 0, 0, 0, 0, 0, 0, 0};
        Append(out, {0x0C, 2, 0, 0, 0});
        AppendString(out, library);
        Append(out, {0x05, 1, 0, 0, 0});
        AppendString(out, className);
        // The count takes four bytes, lowest first: four names give 4, 0, 0, 0. Filling only the
        // lowest byte holds for up to 255 names.
        Append(out, {static_cast<std::uint8_t>(names.size()), 0, 0, 0});
        for (const std::string& name : names)
            AppendString(out, name);
        Append(out, types);
        Append(out, {2, 0, 0, 0});
        Append(out, values);
        out.push_back(0x0B);
        return out;
    }
};

// What a first start must write, byte for byte; the truncated and absurd-length cases are also cut
// from it.
const Bytes kInitialFile = SettingsFile{}.Join();

// The hub on its object with the settings component, and the dialogue box with its fade image
// that the hub's creation blacks out.
void HubScene(engine::Scene& scene) {
    engine::GameObject& hub = scene.CreateObject("MainControl");
    engine::GameObject& fade = scene.CreateObject("ScreenFade", &hub.transform());
    auto& dialog = hub.AddComponent<rudire::DialogControl>();
    // The image is assigned before the hub is added, so it is in place whenever the hub's creation
    // reaches for it.
    dialog.ScreenFadeImage = fade.AddComponent<engine::Image>();
    hub.AddComponent<MainControl>();
    hub.AddComponent<rudire::SaveDataScript>();
}

class SaveDataScript : public ::testing::Test {
protected:
    void SetUp() override {
        // Warnings gather over every start within one test, unlike sim->logs, so a test that
        // starts twice sees the warnings of both. The text is copied because the listener only
        // gets a view of it.
        listener = engine::Debug::AddListener([this](engine::LogLevel level, std::string_view m) {
            if (level == engine::LogLevel::Warning) warnings.emplace_back(m);
        });
    }

    void TearDown() override {
        // The scene goes first, so the listener still hears it shut down; the listener must then
        // go before the fixture, whose address it captured.
        sim.reset();
        engine::Debug::RemoveListener(listener);
    }

    // A new run of the main scene: the hub is created and reads the settings file.
    MainControl& StartNight() {
        // The old scene is destroyed before the static pointer is cleared, and both happen before
        // the new hub is built, so nothing of the last night carries over except the file. A hub
        // reference from an earlier call dangles from here on.
        sim.reset();
        MainControl::MCtrl = nullptr;
        sim.emplace();
        sim->Build(HubScene);
        return *sim->scene().FindObjectOfType<MainControl>();
    }

    fs::path file() const { return folder / "GameData.dat"; }

    void WriteFile(const Bytes& bytes) {
        fs::create_directories(folder.path());
        // The stream is a temporary that closes at the end of this statement, so the bytes are on
        // disk before a test starts the scene.
        std::ofstream(file(), std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
    }

    Bytes FileBytes() const {
        // A file that can't be opened reads as empty, so a missing file fails a comparison with
        // expected bytes instead of throwing.
        std::ifstream in(file(), std::ios::binary);
        return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    std::vector<fs::path> FolderEntries() const {
        // Directory order is unspecified, so compare the result only with a single expected entry,
        // or sort it first. Listing a folder that does not exist throws.
        std::vector<fs::path> out;
        for (const auto& e : fs::directory_iterator(folder.path()))
            out.push_back(e.path().filename());
        return out;
    }

    static void ExpectInitialSettings(const MainControl& hub) {
        EXPECT_EQ(hub.GlobalMouseSensitivity, 2);
        EXPECT_EQ(hub.GlobalAmbientVol, 1);
        EXPECT_EQ(hub.GlobalSoundVol, 1);
        EXPECT_FALSE(hub.xGameComplete);
    }

    rudire::test::TestDataFolder folder;
    std::optional<rudire::test::Sim> sim;
    std::vector<std::string> warnings;
    int listener = 0;
};

TEST_F(SaveDataScript, FirstStartCreatesTheFolderAndTheFileWithTheInitialValues) {
    const MainControl& hub = StartNight();
    ExpectInitialSettings(hub);
    EXPECT_EQ(FileBytes(), kInitialFile);
    EXPECT_EQ(FolderEntries(), std::vector<fs::path>{"GameData.dat"});
    // No "Load!" here: without a file there is nothing to read, and the start only saves.
    EXPECT_EQ(sim->logs, std::vector<std::string>{"Saving Data!"});
    EXPECT_TRUE(warnings.empty());
}

TEST_F(SaveDataScript, StartTakesTheFileValuesAndRewritesThemUnchanged) {
    SettingsFile other;
    // 0.5f, 0.25f, 0.75f, true.
    other.values = {0x00, 0x00, 0x00, 0x3F, 0x00, 0x00, 0x80, 0x3E, 0x00, 0x00, 0x40, 0x3F, 0x01};
    WriteFile(other.Join());

    const MainControl& hub = StartNight();
    EXPECT_EQ(hub.GlobalMouseSensitivity, 0.5f);
    EXPECT_EQ(hub.GlobalAmbientVol, 0.25f);
    EXPECT_EQ(hub.GlobalSoundVol, 0.75f);
    EXPECT_TRUE(hub.xGameComplete);
    // The start has saved by now, so equal bytes mean the values went through the hub and back
    // without change.
    EXPECT_EQ(FileBytes(), other.Join());
    EXPECT_EQ(sim->logs, (std::vector<std::string>{"Load!", "Saving Data!"}));
    EXPECT_TRUE(warnings.empty());
}

TEST_F(SaveDataScript, AFileOfAnotherLibraryIsTakenAndRewrittenAsOurs) {
    SettingsFile foreign;
    foreign.library = "Assembly-CSharp, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";
    // 3.0f, 0.0f, 0.5f, true. The zero volume must be taken as a real value and not replaced by
    // the initial 1.
    foreign.values = {0x00, 0x00, 0x40, 0x40, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x3F, 0x01};
    WriteFile(foreign.Join());

    const MainControl& hub = StartNight();
    EXPECT_EQ(hub.GlobalMouseSensitivity, 3.0f);
    EXPECT_EQ(hub.GlobalAmbientVol, 0.0f);
    EXPECT_EQ(hub.GlobalSoundVol, 0.5f);
    EXPECT_TRUE(hub.xGameComplete);
    SettingsFile ours;
    ours.values = foreign.values;
    EXPECT_EQ(FileBytes(), ours.Join());
}

TEST_F(SaveDataScript, ASliderChangeReachesTheFileOnlyThroughDataSave) {
    MainControl& hub = StartNight();
    hub.GlobalSoundVol = 0.25f;
    hub.GlobalMouseSensitivity = 4;
    // Setting the fields alone leaves the file as the start wrote it.
    EXPECT_EQ(FileBytes(), kInitialFile);
    EXPECT_EQ(StartNight().GlobalSoundVol, 1) << "the change was lost with the night";

    // This night begins from the file again, so the sensitivity of 4 is gone too and the saved
    // file below keeps 2.0f.
    MainControl& next = StartNight();
    next.GlobalSoundVol = 0.25f;
    ASSERT_TRUE(next.SDS);
    next.SDS->DataSave();
    // One save from the start and one from the call above; the log of the earlier nights went with
    // their simulations.
    EXPECT_EQ(sim->CountLogged("Saving Data!"), 2);
    SettingsFile saved;
    // The sound volume is the third float, at bytes 8 to 11 with the lowest first, so its top two
    // bytes are at 11 and 10. Only byte 11 really differs from 1.0f, which is 0x3F800000.
    saved.values[10] = 0x80;  // 0.25f is 0x3E800000.
    saved.values[11] = 0x3E;
    EXPECT_EQ(FileBytes(), saved.Join());
    EXPECT_EQ(StartNight().GlobalSoundVol, 0.25f);
}

TEST_F(SaveDataScript, CompletionSavedByTheEndingShowsOnTheNextNight) {
    MainControl& hub = StartNight();
    hub.xGameComplete = true;
    ASSERT_TRUE(hub.SDS);
    hub.SDS->DataSave();
    EXPECT_TRUE(StartNight().xGameComplete);
    // The start before this one rewrote the file, so a second true shows that the rewrite keeps
    // the flag as well.
    EXPECT_TRUE(StartNight().xGameComplete) << "nothing writes it back to false";
}

TEST_F(SaveDataScript, AStaleTemporaryFromACrashIsReplacedAndRemoved) {
    fs::create_directories(folder.path());
    std::ofstream(folder / "GameData.dat.tmp") << "half a file";
    StartNight();
    EXPECT_EQ(FileBytes(), kInitialFile);
    EXPECT_EQ(FolderEntries(), std::vector<fs::path>{"GameData.dat"});
}

TEST_F(SaveDataScript, AFolderWhereTheFileBelongsIsReportedAndSurvived) {
    // Creating a child makes GameData.dat itself a directory, and one that is not empty, so it can
    // be neither read as a file nor simply replaced by one.
    fs::create_directories(file() / "inside");
    const MainControl& hub = StartNight();
    ExpectInitialSettings(hub);
    EXPECT_TRUE(sim->Logged("Load!"));
    EXPECT_TRUE(sim->Logged("Saving Data!"));
    // One warning comes from the load and one from the save. The assertion stops the test here,
    // since the lines below index both.
    ASSERT_EQ(warnings.size(), 2u);
    EXPECT_NE(warnings[0].find("not a regular file"), std::string::npos) << warnings[0];
    EXPECT_NE(warnings[1].find("Settings not saved to " + file().string()), std::string::npos)
        << warnings[1];
    EXPECT_TRUE(fs::is_directory(file() / "inside"));
}

// What the hub holds after a start, and so what the rewritten file holds.
struct Settings {
    // These defaults must match the values in SettingsFile, as they stand for the members a
    // damaged file could not supply.
    float sensitivity = 2, ambient = 1, sound = 1;
    bool complete = false;
};

Bytes ValuesOf(const Settings& s) {
    Bytes out(13);
    const float floats[3] = {s.sensitivity, s.ambient, s.sound};
    // Copies the floats in the host's byte order, which matches the file only on a little-endian
    // machine. They fill bytes 0 to 11, and the flag takes byte 12.
    std::memcpy(out.data(), floats, sizeof floats);
    out[12] = s.complete ? 1 : 0;
    return out;
}

Bytes WithValues(Bytes values) {
    SettingsFile f;
    f.values = std::move(values);
    return f.Join();
}

struct Damaged {
    // Becomes the suffix of the test's name, so it must be unique and made of letters, digits or
    // underscores.
    std::string name;
    Bytes content;
    // A part of the expected warning, not the whole text.
    std::string reason;
    // A file that is no settings record is kept aside whole; a record with bad members gives
    // its good ones.
    bool notOurs;
    Settings kept;
};

// GoogleTest finds this through the argument's namespace, so it has to stay beside Damaged.
// Without it a failure would print the raw content instead of the case name.
void PrintTo(const Damaged& d, std::ostream* os) {
    *os << d.name;
}

// 0.5f, 0.25f, 0.75f and true, with one value replaced by the 4 bytes given (little-endian).
Bytes OtherValuesWith(size_t member, Bytes bad) {
    Bytes values = ValuesOf({0.5f, 0.25f, 0.75f, true});
    // Only members 0 to 2 fit: member 2 covers bytes 8 to 11, while four bytes for the flag at 12
    // would run past the 13 in the vector.
    std::copy(bad.begin(), bad.end(), values.begin() + static_cast<long>(member * 4));
    return WithValues(values);
}

std::vector<Damaged> DamagedFiles() {
    SettingsFile otherClass;
    otherClass.className = "PlayerData";
    SettingsFile missing;
    // Name, both type entries and the value byte all go, so the record stays well formed and lacks
    // just the last member.
    missing.names.pop_back();
    missing.types = {0, 0, 0, 11, 11, 11};
    missing.values = ValuesOf({0.5f, 0.25f, 0.75f, true});
    missing.values.pop_back();
    SettingsFile wrongType;
    wrongType.types.back() = 8;  // Int32
    wrongType.values = ValuesOf({0.5f, 0.25f, 0.75f, true});
    // An Int32 takes four bytes, so the flag's single byte is padded to 1, 0, 0, 0. Without the
    // padding the end marker would be read as part of the number and the case would test
    // truncation instead.
    wrongType.values.insert(wrongType.values.end(), {0, 0, 0});
    SettingsFile extra;
    extra.names.push_back("Brightness");
    // Five binary types come first and then five primitive ones; the added member is a Single with
    // the value 1.0f.
    extra.types = {0, 0, 0, 0, 0, 11, 11, 11, 1, 11};
    extra.values = ValuesOf({0.5f, 0.25f, 0.75f, true});
    extra.values.insert(extra.values.end(), {0x00, 0x00, 0x80, 0x3F});
    // Drops the end marker, the flag and three bytes of the sound volume, so the data stops in the
    // middle of a float.
    const Bytes truncated(kInitialFile.begin(), kInitialFile.end() - 5);
    // Keeps everything up to the library's length, then gives a length spread over five bytes,
    // seven bits in each, that comes to 2147483647 with a single character behind it.
    Bytes absurdLength(kInitialFile.begin(), kInitialFile.begin() + 22);
    Append(absurdLength, {0xFF, 0xFF, 0xFF, 0xFF, 0x07, 'R'});
    // The first byte is read as a record type: 'v' is 118 here, and 0x89 in the picture is 137,
    // the numbers expected in the warnings.
    const std::string text = "volume=1\n";
    const Bytes png{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
    const Settings initial;
    // The values of OtherValuesWith with the sensitivity back at its initial 2, since only the
    // member that is not finite is given up.
    const Settings others{2, 0.25f, 0.75f, true};

    return {
        {"Empty", {}, "the stream ends inside", true, initial},
        {"Truncated", truncated, "the stream ends inside", true, initial},
        {"Text", Bytes(text.begin(), text.end()), "record type 118 where the", true, initial},
        {"Picture", png, "record type 137 where the", true, initial},
        {"AbsurdStringLength", absurdLength, "claims 2147483647 bytes, over the limit", true,
         initial},
        {"AnotherClass", otherClass.Join(), "it holds a PlayerData, not a SavedData", true,
         initial},
        {"HugeFile", Bytes(100000, 0), "more than the limit of 65536 bytes", true, initial},
        {"MissingMember",
         missing.Join(),
         "member xGameComplete is missing",
         false,
         {0.5f, 0.25f, 0.75f, false}},
        {"WrongMemberType",
         wrongType.Join(),
         "member xGameComplete has the wrong type",
         false,
         {0.5f, 0.25f, 0.75f, false}},
        {"ExtraMember", extra.Join(), "it has 5 members, not 4", false, {0.5f, 0.25f, 0.75f, true}},
        {"NaNSensitivity", OtherValuesWith(0, {0x00, 0x00, 0xC0, 0x7F}),
         "member GlobalMouseSensitivity is not a finite number", false, others},
        {"InfiniteAmbience",
         OtherValuesWith(1, {0x00, 0x00, 0x80, 0x7F}),
         "member GlobalAmbientVol is not a finite number",
         false,
         {0.5f, 1, 0.75f, true}},
        {"MinusInfiniteSound",
         OtherValuesWith(2, {0x00, 0x00, 0x80, 0xFF}),
         "member GlobalSoundVol is not a finite number",
         false,
         {0.5f, 0.25f, 1, true}},
    };
}

// The fixture already derives from testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class SaveDataScriptDamaged : public SaveDataScript,
                              public ::testing::WithParamInterface<Damaged> {};

TEST_P(SaveDataScriptDamaged, KeepsWhatIsGoodSaysWhyAndWritesAGoodFile) {
    const Damaged& d = GetParam();
    WriteFile(d.content);
    const MainControl& hub = StartNight();
    EXPECT_EQ(hub.GlobalMouseSensitivity, d.kept.sensitivity);
    EXPECT_EQ(hub.GlobalAmbientVol, d.kept.ambient);
    EXPECT_EQ(hub.GlobalSoundVol, d.kept.sound);
    EXPECT_EQ(hub.xGameComplete, d.kept.complete);
    ASSERT_EQ(warnings.size(), 1u);
    // The order matters: the warning falls between load and save, so the problem is reported
    // before the file is rewritten.
    EXPECT_EQ(sim->logs, (std::vector<std::string>{"Load!", warnings[0], "Saving Data!"}));
    EXPECT_NE(warnings[0].find("Settings file " + file().string()), std::string::npos)
        << warnings[0];
    EXPECT_NE(warnings[0].find(d.reason), std::string::npos) << warnings[0];
    // Whatever the damage, the rewritten file has the normal layout: an extra member is gone, and
    // a missing or bad one is back with its initial value.
    EXPECT_EQ(FileBytes(), WithValues(ValuesOf(d.kept)));
    // The user's file is never destroyed: what is not ours is moved aside as it was.
    const fs::path aside = folder / "GameData.dat.bad";
    EXPECT_EQ(fs::exists(aside), d.notOurs);
    if (d.notOurs) {
        EXPECT_NE(warnings[0].find("moved to " + aside.string()), std::string::npos) << warnings[0];
        // Even an empty file must be set aside, and its copy has to match byte for byte.
        std::ifstream in(aside, std::ios::binary);
        EXPECT_EQ(Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()),
                  d.content);
    }
}

// The player made the file read-only; a save replaces it and leaves it so.
TEST_F(SaveDataScript, AReadOnlyFileIsReadAndStaysReadOnly) {
    const Bytes theirs = WithValues(ValuesOf({0.5f, 0.25f, 0.75f, true}));
    WriteFile(theirs);
    const auto readOnly = fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;
    fs::permissions(file(), readOnly);
    EXPECT_TRUE(StartNight().xGameComplete);
    // The mask leaves only the read, write and execute bits of owner, group and others to compare.
    EXPECT_EQ(fs::status(file()).permissions() & fs::perms::all, readOnly);
    EXPECT_EQ(FileBytes(), theirs);
    // A save that failed on the read-only file would leave the same bytes, so the absence of
    // warnings is what shows it went through.
    EXPECT_TRUE(warnings.empty());
}

// With the empty prefix the tests are listed under the plain suite name, each ending in its case
// name instead of an index.
INSTANTIATE_TEST_SUITE_P(, SaveDataScriptDamaged, ::testing::ValuesIn(DamagedFiles()),
                         [](const ::testing::TestParamInfo<Damaged>& info) {
                             return info.param.name;
                         });

}  // namespace
