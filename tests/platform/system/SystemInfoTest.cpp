#include "platform/system/SystemInfo.h"

#include "tests/platform/ScopedApplication.h"
#include "tests/testing/TempFolder.h"
#include "tests/testing/TraceCapture.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QString>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using testing_files::TempFolder;
using testing_files::WriteFileText;

void Put16(std::string& bytes, std::uint16_t value) {
    bytes += static_cast<char>(value & 0xFF);
    bytes += static_cast<char>(value >> 8);
}

void Put32(std::string& bytes, std::uint32_t value) {
    Put16(bytes, static_cast<std::uint16_t>(value & 0xFFFF));
    Put16(bytes, static_cast<std::uint16_t>(value >> 16));
}

// A tenth of a second of 8 kHz 16-bit mono PCM, a square wave; `extra` goes between the format
// and the data, and the data chunk may promise more than it holds.
std::string ShortWav(const std::string& extra = "", std::uint32_t promised = 0, std::uint16_t encoding = 1) {
    constexpr std::uint32_t kSamples = 800;
    std::string bytes = "RIFF";
    Put32(bytes, static_cast<std::uint32_t>(36 + extra.size() + kSamples * 2));
    bytes += "WAVEfmt ";
    Put32(bytes, 16);
    Put16(bytes, encoding);   // 1: PCM
    Put16(bytes, 1);          // mono
    Put32(bytes, 8000);       // samples per second
    Put32(bytes, 8000 * 2);   // bytes per second
    Put16(bytes, 2);          // bytes per frame
    Put16(bytes, 16);         // bits per sample
    bytes += extra;
    bytes += "data";
    Put32(bytes, promised != 0 ? promised : kSamples * 2);
    for (std::uint32_t i = 0; i < kSamples; ++i)
        Put16(bytes, (i / 10) % 2 == 0 ? 0x2000 : 0xE000);
    return bytes;
}

std::string Chunk(const std::string& id, const std::string& body) {
    std::string bytes = id;
    Put32(bytes, static_cast<std::uint32_t>(body.size()));
    return bytes + body;
}

TEST(PlaySoundFile, WithoutAnApplicationNothingPlays) {
    if (QCoreApplication::instance() != nullptr)
        GTEST_SKIP() << "another test of this process made the application";
    TempFolder temp;
    WriteFileText(temp / "bip.wav", ShortWav());
    EXPECT_FALSE(platform::PlaySoundFile(temp / "bip.wav"));
}

// No sound device is needed: the answer says whether the file reads as a sound. Where there is
// no device, as in the offscreen runs, nothing is heard and the answer is the same.
TEST(PlaySoundFile, AnswersWhetherTheFileReadsAsASound) {
    const testing_platform::ScopedApplication<QCoreApplication> application;

    TempFolder temp;
    const std::string wav = ShortWav();
    const struct {
        const char* name;
        std::string bytes;
        bool plays;
    } cases[] = {
        {"bip.wav", wav, true},
        {"Bip sans extension", wav, true},
        {"bip avec liste.wav", ShortWav(Chunk("LIST", "INFOISFT" + std::string(6, 'q'))), true},
        {"aiff.wav", std::string("FORM\0\0\0\xD2" "AIFFCOMM", 16) + std::string(200, '\x01'), false},
        {"vide.wav", "", false},
        {"en-tete seul.wav", wav.substr(0, 44), false},
        {"coupe.wav", wav.substr(0, 1000), false},
        {"promet trop.wav", ShortWav("", 1u << 20), false},
        {"mp3 en wav.wav", ShortWav("", 0, 0x55), false},
        {"flottants de 16 bits.wav", ShortWav("", 0, 3), false},
        {"sans format.wav", std::string("RIFF\x0E\0\0\0WAVE", 12) + Chunk("data", "\x01\x02"), false},
        {"morceau impair.wav", ShortWav(Chunk("junk", "abc") + std::string(1, '\0')), true},
        {"morceau trop long.wav", ShortWav(Chunk("junk", "abc").replace(4, 1, "\xFF")), false},
    };
    for (const auto& c : cases)
        WriteFileText(temp / c.name, c.bytes);
    std::filesystem::create_directory(temp.Path() / "dossier.wav");

    for (const auto& c : cases)
        EXPECT_EQ(platform::PlaySoundFile(temp / c.name), c.plays) << c.name;
    EXPECT_FALSE(platform::PlaySoundFile(temp / "absent.wav"));
    EXPECT_FALSE(platform::PlaySoundFile(temp / "dossier.wav"));

    // What plays was read whole: the file may go at once.
    ASSERT_TRUE(platform::PlaySoundFile(temp / "bip.wav"));
    std::filesystem::remove(temp.Path() / "bip.wav");
    QCoreApplication::processEvents();
}

}  // namespace

namespace {

struct LoggedLine {
    QtMsgType type;
    std::string category;
    std::string text;
};

std::vector<LoggedLine>& Logged() {
    static std::vector<LoggedLine> lines;
    return lines;
}

// Qt's messages kept in Logged() from a clear start, until released.
class QtMessagesCaught {
public:
    QtMessagesCaught() {
        Logged().clear();
        mPrevious = qInstallMessageHandler(
            [](QtMsgType type, const QMessageLogContext& context, const QString& message) {
                Logged().push_back(
                    LoggedLine{type, context.category != nullptr ? context.category : "", message.toStdString()});
            });
    }
    ~QtMessagesCaught() { Release(); }
    void Release() {
        if (mCaught)
            qInstallMessageHandler(mPrevious);
        mCaught = false;
    }

private:
    QtMessageHandler mPrevious = nullptr;
    bool mCaught = true;
};

// The system log's lines are the program's traces: none reaches Qt's messages, which a person's
// terminal or journal shows; each reaches the trace as it stands, which writes it only when
// QLR_TRACE asks.
TEST(WriteSystemLog, EachLineIsATraceAndNoneReachesQtsMessages) {
    QtMessagesCaught caught;
    testing_trace::TraceCapture traces;
    // Percent signs are the line's own, not a format's.
    platform::WriteSystemLog("LoadGraph Entry 12 %s %d 100 %");
    platform::WriteSystemLog("S\xC3\xA9rie \xC3\xA0 repr\xC3\xA9senter");
    caught.Release();
    EXPECT_TRUE(Logged().empty());
    EXPECT_EQ(traces.Lines(),
              (std::vector<std::string>{"LoadGraph Entry 12 %s %d 100 %", "S\xC3\xA9rie \xC3\xA0 repr\xC3\xA9senter"}));
}

TEST(SystemLogLines, HeldLinesGoOutLineByLineAtWriteOrAtTheEnd) {
    QtMessagesCaught caught;
    testing_trace::TraceCapture traces;
    {
        platform::SystemLogLines lines;
        lines.Add("LoadGraph Entry 1 %s 100 %");
        lines.Add("");
        lines.Add("S\xC3\xA9rie 2");
        EXPECT_TRUE(traces.Lines().empty()) << "held until written";
        lines.Write();
        lines.Write();
        lines.Add("fin");
    }
    {
        platform::SystemLogLines none;
    }
    caught.Release();
    EXPECT_TRUE(Logged().empty());
    EXPECT_EQ(traces.Lines(), (std::vector<std::string>{"LoadGraph Entry 1 %s 100 %", "", "S\xC3\xA9rie 2", "fin"}));

    std::vector<std::string> sunk;
    platform::SetSystemLogSink([&](const std::string& line) { sunk.push_back(line); });
    {
        platform::SystemLogLines lines;
        lines.Add("a");
        lines.Add("");
        lines.Add("b c");
        EXPECT_TRUE(sunk.empty());
    }
    platform::SetSystemLogSink(nullptr);
    EXPECT_EQ(sunk, (std::vector<std::string>{"a", "", "b c"}));
}

}  // namespace
