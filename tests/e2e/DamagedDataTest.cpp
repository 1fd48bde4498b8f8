// Damaged tuning data: every reader names the same kind of fault in the same words (file, field, rule),
// and a table that cannot be read stops start-up with exit status 1 and that line on standard error.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "content/DataReading.h"
#include "content/DefenceDataReader.h"
#include "content/EnemyDataReader.h"
#include "content/GameDataReader.h"
#include "content/SoundTable.h"
#include "content/WaveData.h"
#include "engine/app/CommandLine.h"
#include "engine/app/MainLoop.h"
#include "engine/core/Debug.h"
#include "engine/platform/Files.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using testing_support::TempDir;

/// One reader, as the message it gives for a file ("" when it reads it).
struct Reader {
    const char* name;
    std::function<std::string(const fs::path&)> read;
    // A document whose top holds a field nobody knows, and the path of that field.
    const char* unknownText;
    const char* unknownField;
    // A document that leaves out the first field the reader needs, and its path.
    const char* missingText;
    const char* missingField;
};

template <class Read> std::function<std::string(const fs::path&)> Message(Read read) {
    return [read](const fs::path& file) {
        DataError error;
        return read(file, &error) ? std::string() : error.message();
    };
}

std::string SoundsMessage(const fs::path& file) {
    std::vector<VarnelKit::Sounds> table;
    std::string error;
    return content::ReadSoundTable(file, table, error) ? std::string() : error;
}

std::string SpikeTableMessage(const fs::path& file) {
    DataError error;
    return ReadDefenceData(file, DefenceType::Spike, &error) ? std::string() : error.message();
}

const std::vector<Reader>& Readers() {
    static const std::vector<Reader> readers = {
        {"game data", Message(ReadGameData), R"({"bogus":1})", "bogus", "{}", "buildingPrice"},
        {"enemies", Message(ReadEnemyData), R"({"bogus":1})", "bogus", "{}", "enemies"},
        {"waves", Message(ReadWaveData), R"({"bogus":1})", "bogus", "{}", "levels"},
        {"defences", SpikeTableMessage, R"({"bogus":1})", "bogus", "{}", "type"},
        {"sounds", SoundsMessage, R"([{"bogus":1}])", "[0].bogus", "[{}]", "[0].Name"},
    };
    return readers;
}

TEST(DamagedDataTest, EveryReaderNamesTheSameFaultInTheSameWords) {
    TempDir dir;
    const fs::path file = dir / "table.json";
    for (const Reader& r : Readers()) {
        SCOPED_TRACE(r.name);
        const std::string at = file.string() + ": ";
        fs::remove(file);
        EXPECT_EQ(r.read(file), at + "(file): file not found");
        fs::create_directory(file);
        EXPECT_EQ(r.read(file), at + "(file): not a regular file");
        fs::remove(file);

        struct Fault {
            std::string text, message; // the message is a prefix of what the reader says
        };
        const std::vector<Fault> faults = {
            {"{", at + "line 1, column 2: not valid JSON: "},
            {"\"text\"", at + "(document): expected "},
            {r.unknownText, at + r.unknownField + ": unknown field"},
            {r.missingText, at + r.missingField + ": missing"},
        };
        for (const Fault& f : faults) {
            SCOPED_TRACE(f.text);
            ASSERT_TRUE(engine::Files::WriteAllText(file, f.text));
            const std::string message = r.read(file);
            EXPECT_EQ(message.rfind(f.message, 0), 0u) << message;
            EXPECT_EQ(message.find('\n'), std::string::npos) << "one line";
        }
    }
}

TEST(DamagedDataTest, ATableThatCannotBeReadStopsStartUpWithItsMessageOnStandardError) {
    TempDir dir;
    const fs::path data = dir / "GameData.json";
    ASSERT_TRUE(engine::Files::WriteAllText(data, R"({"buildingPrice": 5})"));
    engine::CommandLine options;
    options.headless = true;
    options.seconds = 1;
    options.dataDir = (dir / "save").string();
    engine::GameSetup setup{"Test", "Tower", [&data](engine::World&) {
                                // As the game's own start-up reads its shipped tables.
                                using Loaded = content::LoadedAsset<std::shared_ptr<GameData>>;
                                return Loaded::Load(data.string().c_str(), ReadGameData).data != nullptr;
                            }};
    engine::Debug::SetEcho(true);
    testing::internal::CaptureStderr();
    const int status = engine::MainLoop::Run(options, setup);
    const std::string stderrText = testing::internal::GetCapturedStderr();
    EXPECT_EQ(status, 1);
    EXPECT_NE(stderrText.find("error: " + data.string() + ": energyFillValue: missing"), std::string::npos)
        << stderrText;
}

} // namespace
