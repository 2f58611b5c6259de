// An address book kept in memory whose entry model, entries, property texts, phones, e-mails,
// addresses and ids come from the bytes, read into third parties as the contact choice and the
// refresh of a linked third party read them. Nothing may crash, and every text read must fit its
// field of the third party.

#include "app/business/sales/QLRAddressBookExchange.h"
#include "model/records/CompanyRecords.h"
#include "tests/testing/MemoryAddressBook.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace {

using testing_addressbook::MemoryAddress;
using testing_addressbook::MemoryAddressBook;
using testing_addressbook::MemoryBookStore;
using testing_addressbook::MemoryEntry;
using testing_addressbook::MemoryItem;

// A read cursor over bytes it borrows, so the buffer must outlive it. Past the end Byte gives 0
// for good: the counts drawn from it become 0, the loops of Fill stop, and a short or empty input
// still builds a complete store.
class FuzzBytes {
public:
    FuzzBytes(const std::uint8_t* data, std::size_t size) : mData(data), mSize(size) {}
    std::uint8_t Byte() { return mAt < mSize ? mData[mAt++] : 0; }
    // The remainder keeps any byte in range: with four codes, byte 6 picks index 2. Once the bytes
    // run out, the first code is picked.
    template <std::size_t N>
    OSType Pick(const std::array<OSType, N>& codes) {
        return codes[Byte() % N];
    }
    // One length byte, then up to that many characters, zeros included. A length of 5 with two
    // bytes left gives those two. Up to 255 characters can come, well over the third party's short
    // fields, so cutting is exercised.
    std::string Text() {
        std::string text;
        const std::size_t length = Byte();
        while (text.size() < length && mAt < mSize)
            text += static_cast<char>(mData[mAt++]);
        return text;
    }

private:
    const std::uint8_t* mData;
    std::size_t mSize;
    std::size_t mAt = 0;
};

constexpr std::array<OSType, 4> kModels = {ab_code::kPersonOrCompany, ab_code::kPersonsAndCompanies,
                                           ab_code::kPersonsOnly, ab_code::kCompaniesOnly};
// The last kind is neither a person nor a company.
constexpr std::array<OSType, 3> kKinds = {ab_code::kPerson, ab_code::kCompany, FourCC("grou")};
constexpr std::array<OSType, 10> kFields = {ab_code::kCompanyName, ab_code::kFirstName, ab_code::kLastName,
                                            ab_code::kGender,      ab_code::kVATNumber, ab_code::kSiren,
                                            ab_code::kEstablishment, ab_code::kSiret,  ab_code::kWeb,
                                            ab_code::kCompanyId};
constexpr std::array<OSType, 6> kItemKinds = {ab_code::kWork,    ab_code::kHome,    ab_code::kMobile,
                                              ab_code::kWorkFax, ab_code::kHomeFax, ab_code::kOffice};
constexpr std::array<OSType, 5> kAddressFields = {ab_code::kStreet, ab_code::kStreet2, ab_code::kAddressZip,
                                                  ab_code::kAddressCity, ab_code::kCountry};

// The order of the reads decides what each input byte means: moving a read, or resizing a table
// above, changes what a saved input builds.
void Fill(FuzzBytes& bytes, MemoryBookStore& store) {
    store.model = bytes.Pick(kModels);
    const int entries = bytes.Byte() % 5;
    for (int e = 0; e < entries; ++e) {
        MemoryEntry& entry = store.Add(bytes.Pick(kKinds), {});
        // The right side of an assignment is evaluated first, so the text's bytes come before the
        // byte that picks its field. In the braced items below, the order is as written: kind,
        // then the two texts.
        for (int n = bytes.Byte() % 12; n > 0; --n)
            entry.fields[bytes.Pick(kFields)] = bytes.Text();
        for (int n = bytes.Byte() % 5; n > 0; --n)
            entry.phones.push_back(MemoryItem{bytes.Pick(kItemKinds), bytes.Text(), bytes.Text()});
        for (int n = bytes.Byte() % 4; n > 0; --n)
            entry.emails.push_back(MemoryItem{bytes.Pick(kItemKinds), bytes.Text(), bytes.Text()});
        for (int n = bytes.Byte() % 3; n > 0; --n) {
            MemoryAddress address{bytes.Pick(kItemKinds), {}};
            for (int f = bytes.Byte() % 6; f > 0; --f)
                address.fields[bytes.Pick(kAddressFields)] = bytes.Text();
            entry.addresses.push_back(address);
        }
    }
}

// The first byte of each text is its length, and the number beside it is the most characters the
// field may hold. A siren of length 9 passes, one of 10 traps, which the fuzzer reports as a
// crash.
void CheckFits(const UserTiers& tiers) {
    const struct {
        const unsigned char* text;
        int length;
    } fields[] = {
        {tiers.facturation.societe, 31}, {tiers.facturation.nom, 31},      {tiers.facturation.prenom, 31},
        {tiers.facturation.adresse1, 70}, {tiers.facturation.adresse2, 70}, {tiers.facturation.cp, 8},
        {tiers.facturation.ville, 30},    {tiers.facturation.pays, 30},     {tiers.genre, 15},
        {tiers.nom, 31},                  {tiers.prenom, 31},               {tiers.nii, 31},
        {tiers.siren, 9},                 {tiers.etablissement, 5},         {tiers.web, 100},
        {tiers.telephone, 30},            {tiers.portable, 30},             {tiers.fax, 30},
        {tiers.email, 100},
    };
    for (const auto& field : fields)
        if (field.text[0] > field.length)
            __builtin_trap();
}

void ToPString(const std::string& text, StringPtr out) {
    testing_addressbook::ToBookText(text, out);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzBytes bytes(data, size);
    MemoryBookStore store;
    Fill(bytes, store);
    MemoryAddressBook book(store);
    // From 0 to 6, while Fill adds at most four entries, so the choice can also fall on no entry.
    const auto chosen = static_cast<CPAddressBookRef>(bytes.Byte() % 7);
    // Stands in for the user's choice: it ignores the title and the book and accepts the same
    // entry each time.
    const QLRContactPicker pick = [chosen](ConstStringPtr, CPAddressBook&, std::uint64_t& entry) {
        entry = static_cast<std::uint64_t>(chosen);
        return true;
    };
    UserTiers tiers;
    bool company = false;
    // Both start as empty texts, since they are read again for the last refresh whatever the first
    // reading did.
    Str255 person{};
    Str255 companyID{};
    ReadTiersFromAddressBookEntry(book, nullptr, company, person, companyID, tiers, pick);
    CheckFits(tiers);

    UserTiers refreshed;
    Str255 personText{};
    Str255 companyText{};
    // Two separate statements fix which text takes its bytes first.
    ToPString(bytes.Text(), personText);
    ToPString(bytes.Text(), companyText);
    ReadContactDetailsFromEntry(book, personText, companyText, refreshed);
    CheckFits(refreshed);
    // Arbitrary texts seldom match an entry, so the refresh is repeated with the ids the first
    // reading gave. It writes over the same record, uncleared, so the check also covers what the
    // earlier refresh left there.
    ReadContactDetailsFromEntry(book, person, companyID, refreshed);
    CheckFits(refreshed);
    return 0;
}
