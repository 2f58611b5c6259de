// The yearly contribution scales of an artist-author group: fetched from the maker's site when
// automatic update is on, applied when the scale file is newer than the last one applied, then
// the reminder when the scales or the activity figures are behind the year.

#include "documents/group/QLRUserBaremes.h"

#include "documents/group/QLRUserPreferences.h"
#include "framework/foundation/core/CPCommandHandler.h"
#include "framework/foundation/core/CPPrompts.h"
#include "framework/foundation/core/SystemHelpers.h"
#include "framework/foundation/io/CPFileOperations.h"
#include "framework/foundation/settings/CPPropertyList.h"
#include "framework/foundation/text/CPPString.h"
#include "framework/foundation/text/DateText.h"
#include "framework/foundation/text/HTMLEntities.h"
#include "model/context/QLRInternetServices.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <limits>

namespace {

constexpr std::uint8_t kBaremeCR = 0x0D;
constexpr std::uint8_t kTab = 0x09;
constexpr std::uint16_t kBaremeOptionKey = 0x0800;
constexpr std::int32_t kBaremeFileVersion = 1;

// RequestAddress fills ^1 to ^5 in this order; ^5 is replaced by an empty text, so the query ends
// in "reg=".
constexpr const char* kRequestQuery = "query=baremeUpdate&product=^1&version=^2&platform=^3&loc=^4&reg=^5";
constexpr const char* kProductCode = "QLR_AA";
constexpr const char* kPlatformCode = "MAC";
constexpr const char* kLocaleCode = "FR";
constexpr const char* kBaremeFileName = "com.qlraa.bareme.plist";
constexpr OSType kBaremeTextType = FourCC("TEXT");
constexpr OSType kBaremeTextCreator = FourCC("ttxt");

// The accented letters of these texts are Mac Roman bytes: \x88 is à, \x8E is é and \x8F is è.
constexpr const char* kForceQuestion = "Forcer la mise \x88 jour du bar\x8Fme ?";
constexpr const char* kUpdated = "Les bar\x8Fmes ont \x8Et\x8E mis \x88 jour.";
// The literal is cut after \x8E because a hexadecimal escape takes in the hex digits that follow
// it: without the cut, the next f would become part of the escape.
constexpr const char* kRemindActivite =
    "Vous devez mettre \x88 jour votre chiffres d'activit\x8E (pr\x8E" "f\x8Erences du groupe de comptes).";
constexpr const char* kRemindBoth = "Vous devez mettre \x88 jour votre chiffres d'activit\x8E et les bar\x8Fmes "
                                    "(pr\x8E" "f\x8Erences du groupe de comptes).";
constexpr const char* kRemindBaremes =
    "Vous devez mettre \x88 jour les bar\x8Fmes (pr\x8E" "f\x8Erences du groupe de comptes).";

// Pairs a key of the scale file with a pointer to the member it sets, so that SetBaremeField needs
// one loop rather than a branch per field.
struct BaremeKey {
    const char* key;
    double QLRUserAuteurBaremePrefs::*field;
};

using P = QLRUserAuteurBaremePrefs;
// The size has to equal the number of rows. A larger one would leave rows with a null key, which
// SetBaremeField would still hand to KeyIs.
constexpr std::array<BaremeKey, 27> kBaremeKeys = {{
    {"Agessa_AssurancesSociales", &P::agessaAssuranceSociales},
    {"Agessa_BaseCSG", &P::agessaBaseCSG},
    {"Agessa_CSG", &P::agessaCSG},
    {"Agessa_CSGDeductible", &P::agessaCSGDeductible},
    {"Agessa_BaseCRDS", &P::agessaBaseCRDS},
    {"Agessa_CRDS", &P::agessaCRDS},
    {"Agessa_CRDSDeductible", &P::agessaCRDSDeductible},
    {"Agessa_FormationContinue", &P::agessaFormationContinue},
    {"Agessa_AssuranceVieillesse", &P::agessaAssuranceVieillesse},
    {"MDA_AssurancesSociales", &P::mdaAssuranceSociales},
    {"MDA_BaseCSG", &P::mdaBaseCSG},
    {"MDA_CSG", &P::mdaCSG},
    {"MDA_CSGDeductible", &P::mdaCSGDeductible},
    {"MDA_BaseCRDS", &P::mdaBaseCRDS},
    {"MDA_CRDS", &P::mdaCRDS},
    {"MDA_CRDSDeductible", &P::mdaCRDSDeductible},
    {"MDA_FormationContinue", &P::mdaFormationContinue},
    {"MDA_AssuranceVieillesse", &P::mdaAssuranceVieillesse},
    {"Taux_TVA_Frais", &P::tauxTVA_Frais},
    {"Minimum_Forfaitaire_N", &P::minimumForfaitaire_N},
    {"Minimum_Forfaitaire_N_1", &P::minimumForfaitaire_N_1},
    {"Minimum_Forfaitaire_N_2", &P::minimumForfaitaire_N_2},
    {"Plafond_Secu_N", &P::plafondSecu_N},
    {"Plafond_Secu_N_1", &P::plafondSecu_N_1},
    {"Plafond_Secu_N_2", &P::plafondSecu_N_2},
    {"Contribution_diffuseur", &P::contribution_diffuseur},
    {"Formation_pro_diffuseur", &P::formation_pro_diffuseur},
}};
// Kept out of the table because annee_ref is an integer, while the table's member pointers reach
// double fields.
constexpr const char* kAnneeRefKey = "Annee_Ref";

bool KeyIs(ConstStringPtr key, const char* name) {
    return EqualPStringsWithOptions(key, CPPString::FromCString(name), false, false);
}

CPPString BaremeText(const char* text) {
    return CPPString::FromCString(text);
}

// The bytes as a Pascal string, cut at 255 characters.
void BytesToPString(const std::uint8_t* bytes, std::size_t count, StringPtr text) {
    // A Pascal string keeps its length in byte 0, so the buffer must hold 256 bytes; a count of
    // 300 becomes 255 before the copy.
    const std::size_t length = std::min<std::size_t>(count, CPPString::kMaxLength);
    std::memcpy(text + 1, bytes, length);
    text[0] = static_cast<unsigned char>(length);
}

std::string RequestAddress(const std::string& host) {
    CPPString query = BaremeText(kRequestQuery);
    Str255 version;
    GetApplicationVersion(version);
    ReplaceParam(query, 1, BaremeText(kProductCode));
    ReplaceParam(query, 2, version);
    ReplaceParam(query, 3, BaremeText(kPlatformCode));
    ReplaceParam(query, 4, BaremeText(kLocaleCode));
    ReplaceParam(query, 5, CPPString());
    return "https://" + host + "/index.php?" +
           std::string(reinterpret_cast<const char*>(query.GetPtr() + 1), query.Length());
}

// The answer of the maker's site, when automatic update is on and the site is reached.
bool FetchAnswer(QLRInternetServices& network, QLRBaremeAnswer& answer) {
    if (!network.IsInternetReachable())
        return false;
    const std::string host = GetMakerHost();
    if (host.empty() || !network.IsHostReachable(host))
        return false;
    Handle bytes = nullptr;
    const bool fetched = network.DownloadUrlToHandle(RequestAddress(host), bytes);
    // The answer copies what it needs out of the handle, which can therefore be disposed right
    // after.
    if (fetched && bytes != nullptr)
        answer = ReadBaremeAnswer(platform::HandleData(bytes), platform::GetHandleSize(bytes));
    platform::DisposeHandle(bytes);
    // True tells that bytes came, even if no record could be read in them; the caller then finds
    // an empty message and an empty address.
    return fetched && bytes != nullptr;
}

bool DownloadBaremeFile(QLRInternetServices& network, const std::string& address, CPFileSpec& file) {
    CPFileSpec caches;
    if (address.empty() || !GetCachesFolderSpec(caches) || !CreateFolder(caches))
        return false;
    // The file need not exist yet: its location is all that is asked here.
    file = CPFileSpec();
    MakeFileSpecInFolder(caches, BaremeText(kBaremeFileName), file);
    return file.path[0] != 0 && network.DownloadUrlToFile(address, file, kBaremeTextCreator, kBaremeTextType);
}

// Applies the scale file to the scales when it holds version 1 of the scales, newer than the
// last file applied; false when it changes nothing.
bool ApplyBaremeFile(const CPFileSpec& file, QLRUserAuteurBaremePrefs& baremes) {
    CPPropertyList plist;
    CPPlistDictionary* root = plist.ReadFile(file);
    // With the option key down, a yes sets the last date to 0, which switches off the date test
    // below and lets a file of an equal or older date through.
    if ((GetCurrentKeyModifiers() & kBaremeOptionKey) != 0 && AskYesNo(BaremeText(kForceQuestion)))
        baremes.lastUpdate = 0;
    std::int32_t version = 0;
    CPPlistDictionary* bareme = plist.GetDictionary(root, BaremeText("bareme"));
    if (root == nullptr || !plist.GetLong(root, BaremeText("version"), version) || version != kBaremeFileVersion ||
        bareme == nullptr)
        return false;
    CPDate date = 0;
    plist.GetDate(root, BaremeText("date"), date);
    // An equal date counts as already applied, so the same file fetched again changes nothing.
    if (baremes.lastUpdate != 0 && CompareCPDates(date, baremes.lastUpdate, false) <= 0)
        return false;

    CPArray_T<Str255> keys{5};
    plist.GetKeys(bareme, keys);
    // Positions run from 1. Fields whose key is absent from the file, or whose value does not read
    // as a number, keep what they had; a key that matches no field is passed over.
    for (std::uint32_t i = 1; i <= keys.GetCount(); ++i) {
        Str255 key;
        keys.GetItem(i, key);
        double value = 0;
        if (key[0] != 0 && plist.GetDouble(bareme, key, value))
            SetBaremeField(baremes, key, value);
    }
    baremes.lastUpdate = date;
    return true;
}

// One reminder at a time: an opening that starts from the event loop of a reminder on screen
// shows none of its own.
void ShowReminder(const char* text) {
    static bool shown = false;
    if (shown)
        return;
    shown = true;
    // The destructor lowers the flag on the way out, also when the alert throws; otherwise the
    // flag would stay raised and silence later reminders.
    struct Done {
        ~Done() { shown = false; }
    } done;
    ShowInfoAlert(BaremeText(text));
}

// The scales come to the year when they are behind it; the user is told what to bring up to date.
void Remind(QLRUserPreferences& group, QLRUserAuteurBaremePrefs& baremes, bool quiet) {
    const std::int32_t year = GetCurrentYear();
    QLRUserAuteurActivitePrefs activite;
    group.GetAuteurActivitePrefs(activite);
    // The activity figures are measured against the year of the scales, not against the calendar.
    if (baremes.annee_ref >= year) {
        if (!quiet && activite.annee_ref < baremes.annee_ref)
            ShowReminder(kRemindActivite);
        return;
    }
    // The oldest value must be overwritten first: 300, 200 and 100 for N, N-1 and N-2 become 300,
    // 300 and 200, while the other order would put 300 in all three. N keeps its old figure, hence
    // the reminder.
    baremes.minimumForfaitaire_N_2 = baremes.minimumForfaitaire_N_1;
    baremes.minimumForfaitaire_N_1 = baremes.minimumForfaitaire_N;
    baremes.plafondSecu_N_2 = baremes.plafondSecu_N_1;
    baremes.plafondSecu_N_1 = baremes.plafondSecu_N;
    baremes.annee_ref += 1;
    group.SetAuteurBaremePrefs(baremes);
    // annee_ref has already moved on here: scales going from 2023 to 2024 give the double reminder
    // with activity figures of 2023, and the one about the scales with figures of 2024.
    if (!quiet)
        ShowReminder(activite.annee_ref < baremes.annee_ref ? kRemindBoth : kRemindBaremes);
}

}  // namespace

QLRBaremeAnswer ReadBaremeAnswer(const std::uint8_t* bytes, std::size_t size) {
    QLRBaremeAnswer answer;
    std::size_t start = 0;
    // For "MESSAGE", a tab, "Hi" and a CR, tab is 7, end is 10, the value takes 10 - 7 - 1 = 2
    // bytes and the next record starts at 11.
    while (bytes != nullptr && start < size) {
        std::size_t end = start;
        std::size_t tab = size;
        int tabs = 0;
        for (; end < size && bytes[end] != kBaremeCR; ++end) {
            // The position of the first tab is kept, but the count goes on so that a second one is
            // noticed.
            if (bytes[end] == kTab && tabs++ == 0)
                tab = end;
        }
        // Records read before this one stay in the answer. An empty record has no tab and ends the
        // reading too.
        if (tabs != 1)
            break;
        Str255 key;
        BytesToPString(bytes + start, tab - start, key);
        const std::uint8_t* value = bytes + tab + 1;
        const std::size_t valueLength = end - tab - 1;
        if (KeyIs(key, "MESSAGE")) {
            BytesToPString(value, valueLength, answer.message);
            DecodeHTMLEntities(answer.message);
        } else if (KeyIs(key, "URL")) {
            answer.address.assign(reinterpret_cast<const char*>(value), valueLength);
        }
        // Without a final CR, end equals size and start passes it, which ends the loop.
        start = end + 1;
    }
    return answer;
}

bool SetBaremeField(QLRUserAuteurBaremePrefs& prefs, ConstStringPtr key, double value) {
    for (const BaremeKey& entry : kBaremeKeys) {
        if (KeyIs(key, entry.key)) {
            prefs.*(entry.field) = value;
            return true;
        }
    }
    if (!KeyIs(key, kAnneeRefKey))
        return false;
    const double year = std::trunc(value);
    // Converting a double outside the 32-bit range is undefined in C++, so the range is tested
    // first; a NaN fails the comparisons and is left out too.
    if (year >= std::numeric_limits<std::int32_t>::min() && year <= std::numeric_limits<std::int32_t>::max())
        prefs.annee_ref = static_cast<std::int32_t>(year);
    // True even for a year out of range: the result tells that the key is known, not that a value
    // was stored.
    return true;
}

void QLRUserPreferences::UpdateAuteurBaremes(bool quiet) {
    QLRUserAuteurBaremePrefs baremes;
    GetAuteurBaremePrefs(baremes);
    QLRInternetServices& network = GetInternetServices();
    QLRBaremeAnswer answer;
    // With automatic update off the network is not used, and the method goes straight to the
    // reminder.
    if (baremes.autoUpdate != 0 && FetchAnswer(network, answer)) {
        if (answer.message[0] != 0)
            ShowWarningAlert(answer.message);
        CPFileSpec file;
        if (DownloadBaremeFile(network, answer.address, file) && ApplyBaremeFile(file, baremes)) {
            SetAuteurBaremePrefs(baremes);
            if (!quiet)
                ShowInfoAlert(answer.message[0] != 0 ? CPPString::FromPString(answer.message) : BaremeText(kUpdated));
        }
    }
    // Works on the scales as just updated: a file that brought annee_ref to this year keeps Remind
    // from shifting the figures.
    Remind(*this, baremes, quiet);
}
