// The developer's routines: the speed test's alert, the date check's silence, and the answers a
// command line gives to their questions.

#include "tools/devtools/CommandLinePrompts.h"
#include "tools/devtools/DevRoutines.h"

#include "framework/foundation/core/CPPrompts.h"
#include "framework/foundation/core/SystemHelpers.h"
#include "framework/foundation/text/CPPString.h"
#include "platform/system/SystemInfo.h"
#include "platform/time/Clock.h"
#include "tests/documents/account/AccountTesting.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

using namespace testing_account;
using testing_prompts::ScriptedPrompts;

class DevRoutinesTest : public AccountTest {
protected:
    // The tick override and the sound sink are set for the whole process, so they would carry over
    // into later tests. TearDown also runs after a failed assertion.
    void TearDown() override {
        platform::ResetTickOverride();
        platform::SetAlertSoundSink(nullptr);
    }
};

TEST_F(DevRoutinesTest, SpeedTestShowsTheTicksOfItsPass) {
    auto compte = New("Courant.cpt");
    for (int n = 0; n < 3; ++n) {
        Operation operation = MakeOperation("Achat " + std::to_string(n), -30.0);
        // AddOperation fills in this position, and AddSousOperation then uses it to find the
        // operation that the split belongs to.
        std::uint32_t position = 0;
        compte->AddOperation(operation, position, false);
        // The two splits add up to the operation's amount: -10 and -20 make -30.
        for (double amount : {-10.0, -20.0}) {
            SousOperation split = MakeSplit("Ligne", amount);
            std::uint32_t splitPosition = 0;
            compte->AddSousOperation(position, split, splitPosition);
        }
    }
    // With the clock stopped, the pass starts and ends at tick 1234, so the alert shows 0 whatever
    // the machine's speed.
    platform::SetTickOverride(1234);
    ScriptedPrompts prompts;
    prompts.ExpectAlert("Erreur : 0, Test de vitesse");
    SpeedTest(*compte);

    // An empty account times an empty pass.
    auto empty = New("Vide.cpt");
    prompts.ExpectAlert("Erreur : 0, Test de vitesse");
    SpeedTest(*empty);
}

TEST_F(DevRoutinesTest, TheDateCheckIsSilentWhenTheDatesDiffer) {
    int beeps = 0;
    // The sink refers to a local counter, so it must not be called once the test is over; TearDown
    // removes it.
    platform::SetAlertSoundSink([&] { ++beeps; });
    CheckDateConversion();
    EXPECT_EQ(beeps, 0);
}

TEST(CommandLinePrompts, ChoosersTakeTheArgumentsInOrderAndAlertsPressTheirFirstButton) {
    std::FILE* out = std::tmpfile();
    ASSERT_NE(out, nullptr);
    {
        // The block ends the prompts' life before the output is read back and closed, since they
        // write to that file.
        CommandLinePrompts prompts({"/tmp/a.rsrc", "/tmp/b.cpp"}, out);
        EXPECT_EQ(platform::GetPromptService().ChooseFileToOpen("Source :", "", "", nullptr),
                  std::optional<std::string>("/tmp/a.rsrc"));
        // The argument wins over the suggested name a.rsrc.cpp.
        EXPECT_EQ(platform::GetPromptService().ChooseSaveFile("Fichier .cpp :", "a.rsrc.cpp", ""),
                  std::optional<std::string>("/tmp/b.cpp"));
        EXPECT_EQ(platform::GetPromptService().ChooseSaveFile("Fichier de devises :", "Devises", ""), std::nullopt)
            << "no argument left: cancelled";
        EXPECT_EQ(platform::GetPromptService().ShowAlert(platform::AlertStyle::Question, "Continuer ?",
                                                          {"Oui", "Non"}),
                  1);
        Beep();
        platform::WriteSystemLog("trace");
    }
    std::rewind(out);
    std::string text;
    // The character is kept as an int so that EOF differs from a byte of value 255.
    for (int c = std::fgetc(out); c != EOF; c = std::fgetc(out))
        text.push_back(static_cast<char>(c));
    std::fclose(out);
    // The choosers write nothing; the alert's message, the beep and the log entry each give one
    // line.
    EXPECT_EQ(text, "Continuer ?\nBip\ntrace\n");
}

}  // namespace
