// The contribution-scale update of an artist-author group: the maker's answer, the scale file
// fetched into the caches folder and applied when newer, and the yearly reminders. The network is
// a double; the clock says 15 May 2024.

#include "documents/group/QLRUserBaremes.h"

#include "framework/foundation/io/CPFileSpec.h"
#include "framework/foundation/text/DateText.h"
#include "model/context/QLRInternetServices.h"
#include "platform/input/KeyModifiers.h"
#include "platform/settings/PreferenceStore.h"
#include "tests/app/shell/ShellTesting.h"
#include "tests/documents/group/GroupTesting.h"
#include "tests/testing/ScriptedPrompts.h"
#include "tests/testing/TempFolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace {

using testing_pstring::Bytes;
using testing_pstring::P;

constexpr const char* kHost = "maj.example.org";
// The whole address is compared as one text, so the order of the parameters and the empty last one
// matter as much as their values.
constexpr const char* kRequest =
    "https://maj.example.org/index.php?query=baremeUpdate&product=QLR_AA&version=1.0.0&platform=MAC&loc=FR&reg=";
constexpr const char* kScaleAddress = "https://maj.example.org/bareme-2024.plist";
constexpr const char* kUpdated = "Les barèmes ont été mis à jour.";
constexpr const char* kForce = "Forcer la mise à jour du barème ?";
constexpr const char* kRemindActivite =
    "Vous devez mettre à jour votre chiffres d'activité (préférences du groupe de comptes).";
constexpr const char* kRemindBoth =
    "Vous devez mettre à jour votre chiffres d'activité et les barèmes (préférences du groupe de comptes).";
constexpr const char* kRemindBaremes = "Vous devez mettre à jour les barèmes (préférences du groupe de comptes).";

// The maker's site as the test sets it up: reachable or not, an answer (none: the request
// fails) and a scale file (none: its download fails).
class NetworkDouble : public QLRInternetServices {
public:
    // The double installs itself for its lifetime and withdraws at the end, so no later test can
    // reach a destroyed object.
    NetworkDouble() { SetInternetServices(this); }
    ~NetworkDouble() override { SetInternetServices(nullptr); }

    bool DownloadUrlToHandle(const std::string& address, Handle& handle) override {
        // Recorded before the outcome is known, so that failed requests count too. An empty list
        // therefore proves that the site was not asked.
        requests.push_back(address);
        handle = nullptr;
        if (!answer)
            return false;
        std::int16_t error = 0;
        // The answer is copied into a handle of exactly its size with no terminating zero, so the
        // reader has to go by the length.
        handle = platform::NewHandleClear(static_cast<std::uint32_t>(answer->size()), error);
        std::memcpy(platform::HandleData(handle), answer->data(), answer->size());
        return true;
    }
    bool DownloadUrlToFile(const std::string& address, const CPFileSpec& file, OSType creator, OSType type) override {
        downloads.push_back(address);
        // The destination is kept as a path so that the test can check it, and it is recorded even
        // when the download then fails.
        downloadedTo = FileSpecToPath(file);
        fileCreator = creator;
        fileType = type;
        if (!scaleFile)
            return false;
        // The stream is a temporary closed at the end of this statement, so the bytes are in the
        // file before the caller is told of success.
        std::ofstream(downloadedTo, std::ios::binary) << *scaleFile;
        return true;
    }
    bool IsInternetReachable() override { return online; }
    bool IsHostReachable(const std::string& host) override {
        // Keeps the host asked about, which must be the bare name without the scheme or the path.
        hosts.push_back(host);
        return online;
    }

    bool online = true;
    std::optional<std::string> answer;
    std::optional<std::string> scaleFile;
    std::vector<std::string> requests;
    std::vector<std::string> downloads;
    std::vector<std::string> hosts;
    std::string downloadedTo;
    OSType fileCreator = 0;
    OSType fileType = 0;
};

// A scale file: the version, the date (none: no "date" key) and the "bareme" entries as they
// stand in the file (none: no dictionary).
std::string ScaleFile(int version, const std::string& date, const std::optional<std::string>& entries) {
    // An absent dictionary and an empty one are different cases: no value for the entries leaves
    // the key out, while an empty text writes a dictionary with nothing in it.
    std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n"
                       "<key>version</key><integer>" +
                       std::to_string(version) + "</integer>\n";
    if (!date.empty())
        text += "<key>date</key><date>" + date + "</date>\n";
    if (entries)
        text += "<key>bareme</key><dict>" + *entries + "</dict>\n";
    return text + "</dict>\n</plist>\n";
}

std::string Entry(const std::string& key, const std::string& value) {
    // The value is passed as text so that a test controls the digits exactly, as with 2024.9 for a
    // year.
    return "<key>" + key + "</key><real>" + value + "</real>";
}

class BaremesTest : public ::testing::Test {
protected:
    // The preferences and the caches folder are redirected to the temporary folder so that no test
    // touches the user's own. The scales start as of 1 May 2024, the day against which each scale
    // file is judged newer or not.
    BaremesTest() {
        platform::SetPreferencesFileOverride(temp / "prefs.ini");
        environment.Set("XDG_CACHE_HOME", temp / "cache");
        SetMakerHost(kHost);
        QLRUserAuteurBaremePrefs baremes;
        baremes.lastUpdate = MakeCPDate(1, 5, 2024);
        group.SetAuteurBaremePrefs(baremes);
        // The store just made was announced as well, and would otherwise be counted by Stores.
        recorder.messages.clear();
    }
    ~BaremesTest() override {
        // One test installs a key source, and leaving it in place would make the Option key seem
        // held down in the tests that follow.
        platform::SetKeyModifierSource(nullptr);
        platform::SetPreferencesFileOverride("");
    }

    QLRUserAuteurBaremePrefs Baremes() {
        QLRUserAuteurBaremePrefs baremes;
        group.GetAuteurBaremePrefs(baremes);
        return baremes;
    }
    void SetActiviteYear(std::int32_t year) {
        QLRUserAuteurActivitePrefs activite;
        activite.annee_ref = year;
        // Passing false stores the figures without adapting the group's lists, so no question
        // appears in these tests.
        group.SetAuteurActivitePrefs(activite, false);
    }
    void SetAutoUpdate(bool on) {
        QLRUserAuteurBaremePrefs baremes = Baremes();
        baremes.autoUpdate = on ? 1 : 0;
        group.SetAuteurBaremePrefs(baremes);
        // Forgets the announcement of this store, so that Stores counts what the update itself
        // does.
        recorder.messages.clear();
    }
    // The site answers with the address and serves this file.
    void Serve(const std::string& file, const std::string& message = "") {
        // Records end with a carriage return and their two fields are parted by a tab. With the
        // message "Bonjour" the answer is MESSAGE, tab, Bonjour, return, then URL, tab, the
        // address, return.
        network.answer = (message.empty() ? "" : "MESSAGE\t" + message + "\r") + "URL\t" + kScaleAddress + "\r";
        network.scaleFile = file;
    }
    // How many times the scales were stored.
    int Stores() const {
        int stores = 0;
        // Counts announcements rather than comparing values, so storing identical scales would
        // still be noticed. The count runs on until the messages are cleared.
        for (const testing_group::UserMessage& message : recorder.messages)
            stores += message.number == qlr_user_message::kBaremesChanged ? 1 : 0;
        return stores;
    }
    // Alerts come in the order shown, which lets a test tell the one before an update from the one
    // after it.
    std::vector<std::pair<platform::AlertStyle, std::string>> Alerts() const {
        std::vector<std::pair<platform::AlertStyle, std::string>> alerts;
        for (const testing_prompts::ShownPrompt& shown : prompts.Shown())
            alerts.emplace_back(shown.style, shown.message);
        return alerts;
    }

    testing_group::ParisPin pin;
    testing_files::TempFolder temp;
    testing_shell::ScopedEnvironment environment;
    testing_prompts::ScriptedPrompts prompts;
    NetworkDouble network;
    // Declared after the network and the prompts, so the group is destroyed before the doubles it
    // may call on.
    testing_group::TestGroup group;
    testing_group::UserRecorder recorder{group};
    // The scales each store announced, copied while the announced record still lives.
    struct StoredBaremes : CPListener {
        explicit StoredBaremes(CPBroadcaster& from) { from.AddListener(this); }
        void ListenToMessage(CPBroadcaster&, OSType kind, std::int32_t number, void* parameter) override {
            // The parameter is read as scales after both the kind and the number have matched,
            // since another message could carry a different record or none.
            if (kind == qlr_user_message::kKind && number == qlr_user_message::kBaremesChanged && parameter != nullptr)
                records.push_back(*static_cast<const QLRUserAuteurBaremePrefs*>(parameter));
        }
        std::vector<QLRUserAuteurBaremePrefs> records;
    } storedBaremes{group};
};

TEST_F(BaremesTest, AMessageAloneIsShownOnceAsAWarningAndAppliesNothing) {
    // The site writes its text with HTML entities, and the message must reach the user decoded,
    // with a plain ampersand.
    network.answer = "MESSAGE\tTarifs 2024 : voir le site &amp; la notice\r";
    prompts.ExpectAlert("Tarifs 2024 : voir le site & la notice");
    const QLRUserAuteurBaremePrefs before = Baremes();

    group.UpdateAuteurBaremes(false);

    ASSERT_EQ(network.requests, std::vector<std::string>{kRequest});
    EXPECT_EQ(network.hosts, std::vector<std::string>{kHost});
    EXPECT_TRUE(network.downloads.empty());
    ASSERT_EQ(Alerts().size(), 1u);
    EXPECT_EQ(Alerts()[0].first, platform::AlertStyle::Warning);
    EXPECT_EQ(Stores(), 0);
    const QLRUserAuteurBaremePrefs after = Baremes();
    // The whole record is compared, so a change to any scale would show, not just to the ones a
    // test thinks of.
    EXPECT_EQ(std::memcmp(&before, &after, sizeof before), 0);
}

TEST_F(BaremesTest, ANewerFileIsAppliedAndTheMessageShownBeforeAndAfter) {
    // The file's date, 20 May, is later than the clock's 15 May and still accepted: it is compared
    // with the last update of 1 May, not with today. The entries mix usable scales with an unknown
    // key and a text value, neither of which may stop the others.
    Serve(ScaleFile(1, "2024-05-20T10:00:00Z",
                    Entry("Agessa_CSG", "9.2") + Entry("mda_crds", "0.6") + Entry("Plafond_S\xC3\xA9" "cu_N", "46368") +
                        Entry("Annee_Ref", "2024.9") + Entry("Inconnu", "5") +
                        "<key>MDA_CSG</key><string>8</string>"),
          "Nouveaux bar&egrave;mes");
    // The site's message appears twice, first as a warning before the update and then as
    // information once it is done, in place of the standard confirmation.
    prompts.ExpectAlert("Nouveaux barèmes").ExpectAlert("Nouveaux barèmes");
    const QLRUserAuteurBaremePrefs before = Baremes();

    group.UpdateAuteurBaremes(false);

    EXPECT_EQ(network.downloads, std::vector<std::string>{kScaleAddress});
    EXPECT_EQ(network.downloadedTo, temp / "cache/org.quillora.Quillora/com.qlraa.bareme.plist");
    EXPECT_EQ(network.fileType, FourCC("TEXT"));
    EXPECT_EQ(network.fileCreator, FourCC("ttxt"));
    ASSERT_EQ(Alerts().size(), 2u);
    EXPECT_EQ(Alerts()[0].first, platform::AlertStyle::Warning);
    EXPECT_EQ(Alerts()[1].first, platform::AlertStyle::Informational);

    const QLRUserAuteurBaremePrefs after = Baremes();
    // All the entries go in with a single store, so listeners are told once and not for each
    // scale.
    EXPECT_EQ(Stores(), 1);
    EXPECT_DOUBLE_EQ(after.agessaCSG, 9.2);
    EXPECT_DOUBLE_EQ(after.mdaCRDS, 0.6) << "keys compare ignoring case";
    EXPECT_DOUBLE_EQ(after.plafondSecu_N, 46368) << "and accents";
    EXPECT_EQ(after.annee_ref, 2024) << "truncated";
    EXPECT_DOUBLE_EQ(after.mdaCSG, before.mdaCSG) << "a text is no number";
    EXPECT_DOUBLE_EQ(after.agessaCRDS, before.agessaCRDS) << "absent: kept";
    // The date kept is the file's own, not the day of the download, so the next comparison is
    // between two dates of the site.
    EXPECT_EQ(after.lastUpdate, MakeCPDate(20, 5, 2024));
}

TEST_F(BaremesTest, AFileThatIsNotANewerVersionOneChangesNothingAndSaysNothing) {
    const std::string scales = Entry("Agessa_CSG", "9.2");
    // The baseline stays at 1 May through the loop because no case applies anything. In the case
    // of the same day, 20:00 UTC is 22:00 in Paris, still 1 May, so a later hour does not make a
    // file newer.
    const struct {
        const char* what;
        std::optional<std::string> file;
    } cases[] = {
        {"version 2", ScaleFile(2, "2024-05-20T10:00:00Z", scales)},
        {"no scales", ScaleFile(1, "2024-05-20T10:00:00Z", std::nullopt)},
        {"the same day", ScaleFile(1, "2024-05-01T20:00:00Z", scales)},
        {"an earlier day", ScaleFile(1, "2024-04-30T10:00:00Z", scales)},
        {"no date", ScaleFile(1, "", scales)},
        {"not a property list", std::string("<plist><dict><key>version</key>")},
        {"a failed download", std::nullopt},
    };
    for (const auto& c : cases) {
        network.answer = std::string("URL\t") + kScaleAddress + "\r";
        network.scaleFile = c.file;
        const QLRUserAuteurBaremePrefs before = Baremes();
        group.UpdateAuteurBaremes(false);
        const QLRUserAuteurBaremePrefs after = Baremes();
        EXPECT_EQ(std::memcmp(&before, &after, sizeof before), 0) << c.what;
        EXPECT_EQ(Stores(), 0) << c.what;
    }
    // Each case went as far as the download, so the refusals come from the file's content or its
    // failure and not from an earlier stop.
    EXPECT_EQ(network.downloads.size(), std::size(cases));
    EXPECT_TRUE(prompts.Shown().empty());
}

TEST_F(BaremesTest, TheOptionKeyForcesAFileOfTheSameDay) {
    platform::SetKeyModifierSource([] { return platform::key_modifier::kOption; });
    // Refusal comes first because acceptance changes the scale for good: after button 2 it must
    // still be 7.5, the starting value, and after button 1 it is 9.2.
    for (const int button : {2, 1}) {
        Serve(ScaleFile(1, "2024-05-01T08:00:00Z", Entry("Agessa_CSG", "9.2")));
        prompts.ExpectAlert(kForce, button);
        // No confirmation is scripted for the refusal, where showing one would be an error.
        if (button == 1)
            prompts.ExpectAlert(kUpdated);
        group.UpdateAuteurBaremes(false);
        EXPECT_DOUBLE_EQ(Baremes().agessaCSG, button == 1 ? 9.2 : 7.5) << button;
        // The messages are not cleared between rounds, so the count is 0 after the refusal and a
        // running total of 1 after the acceptance.
        EXPECT_EQ(Stores(), button == 1 ? 1 : 0) << button;
    }
}

TEST_F(BaremesTest, AQuietUpdateStillShowsTheSitesMessageButNoConfirmation) {
    Serve(ScaleFile(1, "2024-05-20T10:00:00Z", Entry("Agessa_CSG", "9.2")), "Bonjour");
    // One alert is scripted although an update with a message normally shows it twice: being quiet
    // drops the one after the update and keeps the one before.
    prompts.ExpectAlert("Bonjour");
    group.UpdateAuteurBaremes(true);
    EXPECT_DOUBLE_EQ(Baremes().agessaCSG, 9.2);
    EXPECT_EQ(Alerts().size(), 1u);
}

TEST_F(BaremesTest, NothingIsAskedOfTheSiteUnlessAutomaticUpdateIsOnAndTheHostReached) {
    // Each case blocks a single condition and leaves the other two met, so each condition is shown
    // to be enough by itself.
    const struct {
        const char* what;
        bool autoUpdate;
        const char* host;
        bool online;
    } cases[] = {
        {"automatic update off", false, kHost, true},
        {"no host set", true, "", true},
        {"offline", true, kHost, false},
    };
    for (const auto& c : cases) {
        SetAutoUpdate(c.autoUpdate);
        SetMakerHost(c.host);
        network.online = c.online;
        // The site is ready with a newer file and a message, so a request made by mistake would
        // leave a trace in the alerts and the scales.
        Serve(ScaleFile(1, "2024-05-20T10:00:00Z", Entry("Agessa_CSG", "9.2")), "Bonjour");
        group.UpdateAuteurBaremes(false);
        EXPECT_TRUE(network.requests.empty()) << c.what;
    }
    EXPECT_TRUE(prompts.Shown().empty());
    EXPECT_DOUBLE_EQ(Baremes().agessaCSG, 7.5);
}

TEST_F(BaremesTest, AutomaticUpdateOffStillRemindsOfActivityFiguresBehindTheScales) {
    SetAutoUpdate(false);
    SetActiviteYear(2023);
    prompts.ExpectAlert(kRemindActivite);
    group.UpdateAuteurBaremes(false);
    ASSERT_EQ(Alerts().size(), 1u);
    EXPECT_EQ(Alerts()[0].first, platform::AlertStyle::Informational);
    // No second alert is scripted, and the figures are still behind, so silence here comes from
    // the quiet argument alone.
    group.UpdateAuteurBaremes(true);  // quiet: no reminder
    EXPECT_TRUE(network.requests.empty());
}

// An opening started from the reminder's own event loop shows no second reminder on top of it;
// once it is answered, the next opening reminds again.
TEST_F(BaremesTest, TheReminderIsShownOnceWhileItIsOnScreen) {
    SetAutoUpdate(false);
    SetActiviteYear(2023);
    // The callback runs while the alert is still up and starts a nested update, which must return
    // without showing a reminder of its own.
    prompts.ExpectAlertWhile(kRemindActivite, [&] { group.UpdateAuteurBaremes(false); });
    group.UpdateAuteurBaremes(false);
    EXPECT_EQ(Alerts().size(), 1u);
    // The guard has to be lifted once the alert is answered, otherwise the reminder would not
    // return for the rest of the session.
    prompts.ExpectAlert(kRemindActivite);
    group.UpdateAuteurBaremes(false);
    EXPECT_EQ(Alerts().size(), 2u);
    EXPECT_EQ(Stores(), 0) << "a reminder changes nothing";
}

TEST_F(BaremesTest, ScalesOfAnEarlierYearAreMovedOnAYearWithTheirReminder) {
    // Activity figures of 2023 are behind as well as the scales, so one reminder names both;
    // figures of 2024 leave the scales alone to be named. A quiet update shows neither but still
    // moves the year on.
    const struct {
        std::int32_t activite;
        bool quiet;
        std::vector<std::string> alerts;
    } cases[] = {
        {2023, false, {kUpdated, kRemindBoth}},
        {2024, false, {kUpdated, kRemindBaremes}},
        {2023, true, {}},
    };
    for (const auto& c : cases) {
        // Each case has its own script, so alerts left over from one case cannot satisfy the next.
        testing_prompts::ScriptedPrompts script;
        for (const std::string& alert : c.alerts)
            script.ExpectAlert(alert);
        QLRUserAuteurBaremePrefs baremes = Baremes();
        // The previous case left the last update at 20 May, and the same file would then no longer
        // be newer, so the date is put back each time.
        baremes.lastUpdate = MakeCPDate(1, 5, 2024);
        group.SetAuteurBaremePrefs(baremes);
        SetActiviteYear(c.activite);
        recorder.messages.clear();
        // The figures for the three years all differ, so a value moved to the wrong year is
        // visible in the comparison below.
        Serve(ScaleFile(1, "2024-05-20T10:00:00Z",
                        Entry("Annee_Ref", "2023") + Entry("Minimum_Forfaitaire_N", "100") +
                            Entry("Minimum_Forfaitaire_N_1", "90") + Entry("Minimum_Forfaitaire_N_2", "80") +
                            Entry("Plafond_Secu_N", "1000") + Entry("Plafond_Secu_N_1", "900") +
                            Entry("Plafond_Secu_N_2", "800")));

        group.UpdateAuteurBaremes(c.quiet);

        // The first store holds the file's scales for 2023 and the second the same scales moved to
        // 2024.
        EXPECT_EQ(Stores(), 2) << "applied, then moved on";
        // What was stored last, before any roll of a later reading.
        ASSERT_FALSE(storedBaremes.records.empty());
        const QLRUserAuteurBaremePrefs* stored = &storedBaremes.records.back();
        EXPECT_EQ(stored->annee_ref, 2024);
        // Moving on a year shifts the figures back by one place: 100, 90, 80 become 100, 100, 90.
        // The current year keeps its former figure until a newer file supplies one, and the oldest
        // figure drops out.
        EXPECT_EQ((std::vector<double>{stored->minimumForfaitaire_N, stored->minimumForfaitaire_N_1,
                                       stored->minimumForfaitaire_N_2, stored->plafondSecu_N,
                                       stored->plafondSecu_N_1, stored->plafondSecu_N_2}),
                  (std::vector<double>{100, 100, 90, 1000, 1000, 900}))
            << c.activite;
    }
}

// ---- The answer ------------------------------------------------------------------------------

QLRBaremeAnswer Read(const std::string& bytes) {
    // The length is passed explicitly, so the parser gets no terminating zero to rely on.
    return ReadBaremeAnswer(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
}

TEST(BaremeAnswer, KeepsTheLastMessageAndAddressUpToTheFirstRecordNotOfTwoFields) {
    // A record of two fields with an unknown name is passed over, so the address after AUTRE is
    // still read. One with one, three or no fields ends the reading, keeping what came before: in
    // "MESSAGE, A, URL alone" the message A stays. A message of 300 characters is cut to 255, the
    // most a Pascal string's length byte can hold.
    const struct {
        std::string answer;
        std::string message;
        std::string address;
    } cases[] = {
        {"MESSAGE\tBonjour\rURL\thttps://a/b.plist\r", "Bonjour", "https://a/b.plist"},
        {"message\tBonjour\rUrl\tx\r", "Bonjour", "x"},
        {"M\x83SSAGE\tBonjour\r", "Bonjour", ""},  // accents do not count
        {"URL\ta\rAUTRE\tz\rURL\tb\r", "", "b"},
        {"MESSAGE\tA\rMESSAGE\tB", "B", ""},  // the last record may end with the answer
        {"MESSAGE\tA\rURL\r", "A", ""},
        {"MESSAGE\tA\r\rURL\tb\r", "A", ""},
        {"URL\ta\tb\rMESSAGE\tA\r", "", ""},
        {"MESSAGE\tCaf&eacute; &amp; th&eacute;\r", "Caf\x8E & th\x8E", ""},
        {"MESSAGE\t" + std::string(300, 'x') + "\r", std::string(255, 'x'), ""},
        {"\r\n", "", ""},
        {"", "", ""},
    };
    for (const auto& c : cases) {
        const QLRBaremeAnswer answer = Read(c.answer);
        EXPECT_EQ(Bytes(answer.message), c.message) << c.answer;
        EXPECT_EQ(answer.address, c.address) << c.answer;
    }
    // A null pointer is accepted along with a length of zero.
    EXPECT_EQ(ReadBaremeAnswer(nullptr, 0).address, "");
}

TEST(BaremeAnswer, GarbageNeverReadsOutsideItsBytes) {
    // The fixed seed gives the same bytes on each run, so a failure can be reproduced.
    std::mt19937 random(36);
    // Made of the characters the parser acts on, namely field names, separators and the parts of
    // an entity, so that random text gets further into it than plain noise would.
    const std::string alphabet = "MESAGURL\t\r&;#x \x8E\xFF";
    for (int round = 0; round < 2000; ++round) {
        // Sizes run from 0 to 599, which takes in the empty answer and messages beyond 255 bytes.
        const std::size_t size = random() % 600;
        // Exactly sized, so that a read past the end is caught under the address checker.
        std::vector<std::uint8_t> bytes(size);
        // Even rounds use arbitrary bytes and odd ones the alphabet above.
        for (std::uint8_t& byte : bytes)
            byte = round % 2 == 0 ? static_cast<std::uint8_t>(random()) : alphabet[random() % alphabet.size()];
        const QLRBaremeAnswer answer = ReadBaremeAnswer(bytes.data(), bytes.size());
        // The address is part of the answer, so it can never be longer than the answer itself.
        EXPECT_LE(answer.address.size(), size);
    }
}

TEST(BaremeField, AKeySetsItsFieldIgnoringCaseAndAccents) {
    using B = QLRUserAuteurBaremePrefs;
    // Member pointers let one loop check each key against its own field, so a new scale needs just
    // a new row.
    const struct {
        const char* key;
        double B::*field;
    } cases[] = {
        {"Agessa_AssurancesSociales", &B::agessaAssuranceSociales},
        {"AGESSA_CSGDEDUCTIBLE", &B::agessaCSGDeductible},
        {"MDA_CRDSDeductible", &B::mdaCRDSDeductible},
        {"mda_assurancevieillesse", &B::mdaAssuranceVieillesse},
        {"Taux_TVA_Frais", &B::tauxTVA_Frais},
        {"Minimum_Forfaitaire_N_2", &B::minimumForfaitaire_N_2},
        {"Plafond_S\x8E" "cu_N_1", &B::plafondSecu_N_1},
        {"Contribution_diffuseur", &B::contribution_diffuseur},
        {"Formation_pro_diffuseur", &B::formation_pro_diffuseur},
    };
    for (const auto& c : cases) {
        QLRUserAuteurBaremePrefs prefs;
        const QLRUserAuteurBaremePrefs before = prefs;
        ASSERT_TRUE(SetBaremeField(prefs, P(c.key), 12.5)) << c.key;
        EXPECT_EQ(prefs.*(c.field), 12.5) << c.key;
        // Putting the one field back makes the records equal again unless another was touched, so
        // the comparison catches a key that writes into a neighbour.
        prefs.*(c.field) = before.*(c.field);
        EXPECT_EQ(std::memcmp(&prefs, &before, sizeof prefs), 0) << c.key << ": that field only";
    }
    QLRUserAuteurBaremePrefs prefs;
    const QLRUserAuteurBaremePrefs before = prefs;
    // An unknown key and an empty one are both reported as not found, and the record stays as it
    // was.
    EXPECT_FALSE(SetBaremeField(prefs, P("Agessa_Autre2"), 1));
    EXPECT_FALSE(SetBaremeField(prefs, P(""), 1));
    EXPECT_EQ(std::memcmp(&prefs, &before, sizeof prefs), 0);
}

TEST(BaremeField, TheReferenceYearIsTruncatedTowardZero) {
    const struct {
        double value;
        std::int32_t year;
    } cases[] = {
        {2024.9, 2024}, {2025.0, 2025}, {-3.7, -3}, {1e12, 7}, {-1e12, 7}, {std::nan(""), 7},
    };
    for (const auto& c : cases) {
        QLRUserAuteurBaremePrefs prefs;
        prefs.annee_ref = 7;
        // The result is true even when the value is unusable: it tells that the key is known, not
        // that the year changed.
        EXPECT_TRUE(SetBaremeField(prefs, P("annee_ref"), c.value));
        EXPECT_EQ(prefs.annee_ref, c.year) << c.value;
    }
}

}  // namespace
