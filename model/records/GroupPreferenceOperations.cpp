// The operations of the group's own settings: the artist-author activity and contribution
// scales, and the links to outside address books.

#include "framework/foundation/core/CPPrompts.h"
#include "framework/foundation/io/Scrambler.h"
#include "framework/foundation/text/DateText.h"
#include "framework/foundation/text/StringLists.h"
#include "model/context/AddressBookServices.h"
#include "model/records/BusinessPreferenceRecords.h"
#include "model/records/CompanyRecords.h"
#include "model/records/RecordText.h"

#include <array>
#include <utility>

// ---- QLRUserAuteurActivitePrefs --------------------------------------------------------------

namespace {

// The record's separate fields for one activity, gathered in one shape so that the sums and tests
// below can loop over activities instead of naming each field.
struct Activity {
    bool practised;
    bool bnc;
    double incomeN1;
    double incomeN2;
};

// The six activities in their stored order; photography is always declared as non-commercial
// profits, whatever its flag says.
constexpr std::size_t kPhotographie = 4;

// Builds copies, so changing an entry leaves the record untouched. The order of the rows matters:
// kPhotographie is an index into this array, and a row inserted before photography would shift it.
std::array<Activity, 6> ActivitiesOf(const QLRUserAuteurActivitePrefs& p) {
    return {{
        {p.ecrivain != 0, p.ecrivain_bnc != 0, p.ecrivain_N_1, p.ecrivain_N_2},
        {p.illustrateur != 0, p.illustrateur_bnc != 0, p.illustrateur_N_1, p.illustrateur_N_2},
        {p.audiovisuel != 0, p.audiovisuel_bnc != 0, p.audiovisuel_N_1, p.audiovisuel_N_2},
        {p.musique != 0, p.musique_bnc != 0, p.musique_N_1, p.musique_N_2},
        {p.photographie != 0, p.photographie_bnc != 0, p.photographie_N_1, p.photographie_N_2},
        {p.artsGraphiques != 0, p.artsGraphiques_bnc != 0, p.artsGraphiques_N_1, p.artsGraphiques_N_2},
    }};
}

// The member pointer picks the year, so SumN1 and SumN2 share one rule: income left on an activity
// that is not practised is ignored. With 1000 on a practised ecrivain and 500 on an unpractised
// musique, the sum is 1000.
double PractisedSum(const QLRUserAuteurActivitePrefs& p, double Activity::*income) {
    double sum = 0;
    for (const Activity& activity : ActivitiesOf(p)) {
        if (activity.practised)
            sum += activity.*income;
    }
    return sum;
}

}  // namespace

// Treats a year below 2000, zero included, as not set. A year from 2000 on is kept, even if it is
// past.
void QLRUserAuteurActivitePrefs::FixReferenceYear() {
    if (annee_ref < 2000)
        annee_ref = GetCurrentYear();
}

// Reads the stored flags alone, without asking whether the activity is practised; the special case
// of photography is applied in SplitByRegime.
bool QLRUserAuteurActivitePrefs::HasBNCActivity() const {
    for (const Activity& activity : ActivitiesOf(*this)) {
        if (activity.bnc)
            return true;
    }
    return false;
}

bool QLRUserAuteurActivitePrefs::HasActivity() const {
    for (const Activity& activity : ActivitiesOf(*this)) {
        if (activity.practised)
            return true;
    }
    return false;
}

// Unlike the sums, this counts income on activities that are not practised, and a negative amount
// too. With no income at all, a filled numero is enough.
bool QLRUserAuteurActivitePrefs::DeclaresAuteurIncome() const {
    for (const Activity& activity : ActivitiesOf(*this)) {
        if (activity.incomeN1 != 0.0 || activity.incomeN2 != 0.0)
            return true;
    }
    return numero[0] != 0;
}

double QLRUserAuteurActivitePrefs::SumN1() const {
    return PractisedSum(*this, &Activity::incomeN1);
}

double QLRUserAuteurActivitePrefs::SumN2() const {
    return PractisedSum(*this, &Activity::incomeN2);
}

// Puts both years of a practised activity on the same side, so the two N1 results together make up
// SumN1, and likewise for N2. For example, a practised ecrivain with 1000 and no bnc flag, plus a
// practised photographie with 400, gives 1000 in salaries and 400 in bnc.
void QLRUserAuteurActivitePrefs::SplitByRegime(double& salairesN1, double& salairesN2, double& bncN1,
                                               double& bncN2) const {
    // The loop adds to the caller's variables, so they must start at zero and be four distinct
    // ones.
    salairesN1 = salairesN2 = bncN1 = bncN2 = 0;
    const std::array<Activity, 6> activities = ActivitiesOf(*this);
    for (std::size_t i = 0; i < activities.size(); ++i) {
        const Activity& activity = activities[i];
        if (!activity.practised)
            continue;
        if (activity.bnc || i == kPhotographie) {
            bncN1 += activity.incomeN1;
            bncN2 += activity.incomeN2;
        } else {
            salairesN1 += activity.incomeN1;
            salairesN2 += activity.incomeN2;
        }
    }
}

// ---- QLRUserAuteurBaremePrefs ----------------------------------------------------------------

void QLRUserAuteurBaremePrefs::RollToCurrentYear() {
    // Read once, so that the tests and the year stored at the end agree even if the year changes
    // during the call.
    const std::int32_t year = GetCurrentYear();
    if (annee_ref == year - 1) {
        // The older slot is filled first; the other way round, N_1 would be overwritten before it
        // reached N_2. A record of 2023 opened in 2024 moves its N value to N_1 and its N_1 value
        // to N_2.
        minimumForfaitaire_N_2 = minimumForfaitaire_N_1;
        minimumForfaitaire_N_1 = minimumForfaitaire_N;
        plafondSecu_N_2 = plafondSecu_N_1;
        plafondSecu_N_1 = plafondSecu_N;
    } else if (annee_ref == year - 2) {
        // Two years late, the stored N is already the year before last: the N value of a 2022
        // record becomes N_2 in 2024.
        minimumForfaitaire_N_2 = minimumForfaitaire_N;
        plafondSecu_N_2 = plafondSecu_N;
    }
    // Set whatever the gap was, which makes a second call in the same year change nothing.
    annee_ref = year;
}

// ---- QLRExternLink ---------------------------------------------------------------------------

namespace {

// Values of a link's type. Any other value yields no address book and no login.
constexpr std::uint8_t kSystemBook = 1;
constexpr std::uint8_t kRemoteBook = 2;
constexpr std::uint8_t kNamedRemoteBook = 3;

// Messages of the address-book exchanges.
constexpr std::int32_t kAddressBookMessages = 614;
constexpr std::uint32_t kCannotReach = 3;
constexpr std::uint32_t kCannotOpen = 4;

bool IsRemote(std::uint8_t type) {
    return type == kRemoteBook || type == kNamedRemoteBook;
}

// An address of the remote server: "^1" becomes the host.
CPPString ServerAddress(const char* pattern, ConstStringPtr host) {
    CPPString address = CPPString::FromCString(pattern);
    ReplaceParam(address, 1, host);
    return address;
}

// The result is false in every case, so that a caller can warn and fail in a single return
// statement.
bool RefuseAddressBook(std::uint32_t item, ConstStringPtr name) {
    Str255 message;
    GetListString(kAddressBookMessages, item, message);
    ReplaceParam(message, 1, name);
    ShowWarningAlert(message);
    return false;
}

}  // namespace

// Creates the book without opening it. The caller's pointer is emptied first, so it stays null
// when there is no maker or the type is unknown.
bool QLRExternLink::MakeAddressBook(std::unique_ptr<CPAddressBook>& book) const {
    book.reset();
    CPAddressBookMaker* maker = GetAddressBookMaker();
    if (maker == nullptr)
        return false;
    if (type == kSystemBook) {
        book = maker->MakeSystemAddressBook();
    } else if (IsRemote(type)) {
        const CPPString host = RecordText(param1);
        // The two remote types differ here only: one uses a fixed service name, the other takes it
        // from the record.
        const CPPString service =
            type == kRemoteBook ? CPPString::FromCString("SV_WebServices") : RecordText(param2);
        book = maker->MakeSOAPAddressBook(ServerAddress("http://^1/4DSOAP/", host),
                                          ServerAddress("http://^1/4DWSDL/", host), service, RecordText(param3),
                                          RecordText(param4));
    }
    return book != nullptr;
}

// Both buffers are emptied before the type is tested, so a link that is not remote still leaves
// two valid empty strings.
bool QLRExternLink::GetLogin(StringPtr user, StringPtr plainPassword) const {
    user[0] = 0;
    plainPassword[0] = 0;
    if (!IsRemote(type))
        return false;
    RecordText(param2).CopyTo(user);
    UnscrambleString(RecordText(password), crypt, plainPassword);
    return true;
}

// Hands over the book only once it is open; after any failure the caller's pointer is as it was.
// Failing to create the book is silent, while the two later failures show a warning naming the
// link.
bool QLRExternLink::OpenAddressBook(const QLRExternLink& link, ConstStringPtr name,
                                    std::unique_ptr<CPAddressBook>& book) {
    std::unique_ptr<CPAddressBook> made;
    if (!link.MakeAddressBook(made))
        return false;
    Str255 user;
    Str255 plainPassword;
    // The result is ignored on purpose: a system book has no login and is opened with the two
    // empty strings.
    link.GetLogin(user, plainPassword);
    // Tested before opening, so that an unreachable book gets its own message rather than the one
    // for a refused opening.
    if (!made->IsAvailable())
        return RefuseAddressBook(kCannotReach, name);
    if (!made->Open(user, plainPassword))
        return RefuseAddressBook(kCannotOpen, name);
    book = std::move(made);
    return true;
}
