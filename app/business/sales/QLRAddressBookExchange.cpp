/*
 * Carries the texts of a third party (`UserTiers`) to and from an address book that may keep
 * persons, companies or both. Tables map each exchanged text to a field key and an offset in the
 * record, and the reading and writing helpers loop over them. An entry is saved before its
 * address, and the book's entry model decides which entries are written, updated and linked. The
 * person and company ids tie a third party to its entries: they come back from a choice or a write
 * and must be given again to update. The service methods open the link's book, run one of these
 * operations on it and show the resulting message.
 */
#include "app/business/sales/QLRAddressBookExchange.h"

#include "app/business/sales/QLRContactSearch.h"
#include "framework/foundation/core/CPPrompts.h"
#include "framework/foundation/text/CPPString.h"
#include "framework/foundation/text/DateText.h"
#include "model/records/CompanyRecords.h"

#include <cstddef>
#include <cstdio>
#include <memory>
#include <utility>

namespace {

// List of the failure messages. The three indexes that follow are places in it, and `OnLinkBook`
// puts the link's name in the text it takes from there.
constexpr std::int16_t kExchangeTexts = 614;
constexpr std::int16_t kNotAdded = 6;
constexpr std::int16_t kNotModified = 8;
constexpr std::int16_t kEventNotAdded = 12;
// The message for an added event comes from this other list and takes two parameters, the third
// party's name and the link's name.
constexpr std::int16_t kHistoryTexts = 606;
constexpr std::int16_t kHistoryUpdated = 36;

// Where a text of the third party goes to or comes from in an entry, cut to its length.
struct ExchangedText {
    OSType key;
    // Counted from the start of `UserTiers` to a Pascal string, whose first byte is its length.
    std::size_t offset;
    // Most characters kept when reading, without the length byte. Writing hands the record's text
    // over uncut.
    int length;
    // When false, `ReadBookEntry` skips the row, unless it is the gender and the caller asks for
    // it.
    bool read;
    bool toPerson;
    bool toCompany;
};

// Lets a row name a nested field such as `facturation.societe`. It is undefined again after the
// tables.
#define QLR_TIERS_AT(field) offsetof(UserTiers, field)
// A new row needs no other code, but its length must fit the field at its offset, since reading
// copies up to that many characters there.
constexpr ExchangedText kBookEntryTexts[] = {
    {ab_code::kCompanyName, QLR_TIERS_AT(facturation.societe), 31, true, true, true},
    {ab_code::kGender, QLR_TIERS_AT(genre), 15, false, true, false},
    {ab_code::kFirstName, QLR_TIERS_AT(prenom), 31, true, true, false},
    {ab_code::kLastName, QLR_TIERS_AT(nom), 31, true, true, false},
    {ab_code::kVATNumber, QLR_TIERS_AT(nii), 31, true, false, true},
    {ab_code::kSiren, QLR_TIERS_AT(siren), 9, true, false, true},
    {ab_code::kEstablishment, QLR_TIERS_AT(etablissement), 5, true, false, true},
    {ab_code::kWeb, QLR_TIERS_AT(web), 100, true, true, true},
};
// These rows go to and come from the entry's address, not the entry itself, for persons and
// companies alike.
constexpr ExchangedText kBookAddressTexts[] = {
    {ab_code::kStreet, QLR_TIERS_AT(facturation.adresse1), 70, true, true, true},
    {ab_code::kStreet2, QLR_TIERS_AT(facturation.adresse2), 70, true, true, true},
    {ab_code::kAddressZip, QLR_TIERS_AT(facturation.cp), 8, true, true, true},
    {ab_code::kAddressCity, QLR_TIERS_AT(facturation.ville), 30, true, true, true},
    {ab_code::kCountry, QLR_TIERS_AT(facturation.pays), 30, true, true, true},
};
// The phone kinds written, and read in two passes: the first kinds, then their stand-ins.
struct PhoneText {
    OSType kind;
    std::size_t offset;
    bool secondPass;
};
constexpr PhoneText kBookPhoneTexts[] = {
    {ab_code::kMobile, QLR_TIERS_AT(portable), false},   {ab_code::kWorkFax, QLR_TIERS_AT(fax), false},
    {ab_code::kWork, QLR_TIERS_AT(telephone), false},    {ab_code::kHomeFax, QLR_TIERS_AT(fax), true},
    {ab_code::kHome, QLR_TIERS_AT(telephone), true},
};
constexpr int kPhoneLength = 30;
constexpr int kEmailLength = 100;
#undef QLR_TIERS_AT

// The offset must be one of the tables' offsets. Nothing here checks that it falls on a text of
// the record.
unsigned char* BookTiersText(UserTiers& tiers, std::size_t offset) {
    return reinterpret_cast<unsigned char*>(&tiers) + offset;
}
const unsigned char* BookTiersText(const UserTiers& tiers, std::size_t offset) {
    return reinterpret_cast<const unsigned char*>(&tiers) + offset;
}

// ---- Reading -------------------------------------------------------------------------------------

void ReadPhonesAndEmail(CPAddressBookEntry& entry, UserTiers& tiers) {
    // The entry can list its phones in any order, so one pass would let a home number listed first
    // take the place of the work number. With home then work in the entry, the first pass puts the
    // work number in `telephone`, and the second finds the field filled and leaves the home number
    // out.
    for (const bool second : {false, true}) {
        const std::int64_t count = entry.CountPhones();
        // Phones, emails and addresses of an entry are numbered from 1.
        for (std::int64_t index = 1; index <= count; ++index) {
            OSType kind = 0;
            Str255 name{};
            Str255 number{};
            if (!entry.GetPhoneAt(index, kind, name, number))
                continue;
            // The test for an empty field makes the first of two numbers of one kind win. It also
            // keeps a number the record already held, unlike the other texts, which reading
            // replaces.
            for (const PhoneText& phone : kBookPhoneTexts)
                if (phone.secondPass == second && phone.kind == kind && BookTiersText(tiers, phone.offset)[0] == 0)
                    CopyPString(BookTiersText(tiers, phone.offset), number, kPhoneLength);
        }
    }
    // An address already in the record is kept, as for the phones.
    if (tiers.email[0] != 0)
        return;
    Str255 first{};
    bool hasFirst = false;
    const std::int64_t count = entry.CountEmails();
    for (std::int64_t index = 1; index <= count; ++index) {
        OSType kind = 0;
        Str255 name{};
        Str255 address{};
        if (!entry.GetEmailAt(index, kind, name, address))
            continue;
        // A work address ends the search at once, wherever it stands in the list. Without one, the
        // first address that could be read is used.
        if (kind == ab_code::kWork) {
            CopyPString(tiers.email, address, kEmailLength);
            return;
        }
        if (!hasFirst) {
            CopyPString(first, address, 255);
            hasFirst = true;
        }
    }
    if (hasFirst)
        CopyPString(tiers.email, first, kEmailLength);
}

// A SIRET without SIREN nor establishment gives both: its first nine characters (all but four
// of a short one) and its last five.
void SplitSiret(CPAddressBookEntry& entry, UserTiers& tiers, bool hadSiren, bool hadEstablishment) {
    Str255 siret{};
    // The flags tell whether the entry had the fields, even empty ones: either of them is enough
    // to leave the SIRET aside.
    if (hadSiren || hadEstablishment || !entry.GetField(ab_code::kSiret, siret) || siret[0] < 6)
        return;
    const int length = siret[0];
    // For 14 characters, the SIREN takes characters 1 to 9 and the establishment starts at 14 - 4
    // = 10 and takes 10 to 14. The first piece has at most nine characters and the second five,
    // the lengths the table gives for these two fields.
    const int sirenLength = length <= 12 ? length - 4 : 9;
    CPPString::FromSubstring(siret, 1, sirenLength).CopyTo(tiers.siren);
    CPPString::FromSubstring(siret, length - 4, 5).CopyTo(tiers.etablissement);
}

void ReadBookEntry(CPAddressBookEntry& entry, bool withGenre, UserTiers& tiers) {
    bool hadSiren = false;
    bool hadEstablishment = false;
    for (const ExchangedText& text : kBookEntryTexts) {
        // Gender is the one row not marked as read, so without `withGenre` the record keeps the
        // gender it had.
        if (!text.read && !(withGenre && text.key == ab_code::kGender))
            continue;
        Str255 value{};
        const bool found = entry.GetField(text.key, value);
        // A field the entry lacks empties the record's text, so nothing of an earlier contact
        // stays beside the new one.
        if (!found)
            value[0] = 0;
        CopyPString(BookTiersText(tiers, text.offset), value, text.length);
        hadSiren = hadSiren || (text.key == ab_code::kSiren && found);
        hadEstablishment = hadEstablishment || (text.key == ab_code::kEstablishment && found);
    }
    // Must come after the loop, which empties the SIREN and the establishment when the entry lacks
    // them and would erase what the SIRET gives.
    SplitSiret(entry, tiers, hadSiren, hadEstablishment);
    ReadPhonesAndEmail(entry, tiers);
    std::unique_ptr<CPAddressBookAddress> address;
    // The first address alone is exchanged. The count is tested before it is asked for, and the
    // pointer before it is used.
    const bool hasAddress = entry.CountAddresses() > 0 && entry.GetAddressAt(1, address) && address != nullptr;
    for (const ExchangedText& text : kBookAddressTexts) {
        Str255 value{};
        // Without an address, all the billing address texts are emptied.
        if (!hasAddress || !address->GetField(text.key, value))
            value[0] = 0;
        CopyPString(BookTiersText(tiers, text.offset), value, text.length);
    }
    // A third party without a company is billed under the person's own names. With a company, the
    // billing names stay as they were.
    if (tiers.facturation.societe[0] == 0) {
        CopyPString(tiers.facturation.prenom, tiers.prenom, 31);
        CopyPString(tiers.facturation.nom, tiers.nom, 31);
    }
}

bool FindBookEntry(CPAddressBook& book, ConstStringPtr id, std::unique_ptr<CPAddressBookEntry>& entry) {
    CPAddressBookRef ref = 0;
    // The order matters: a null or empty id ends the test before the book is searched, and `entry`
    // may be used only when the result is true.
    return id != nullptr && id[0] != 0 && book.FindEntryRef(id, ref) && book.GetEntry(ref, entry) && entry != nullptr;
}

// ---- Writing -------------------------------------------------------------------------------------

// What entries the third party wants: a company for its company name, a person for its name; the
// book that keeps one kind per entry writes a third party with both as a person.
struct WantedKinds {
    bool person;
    bool company;
};
WantedKinds WantedEntries(const UserTiers& tiers, OSType model) {
    const bool hasCompany = tiers.facturation.societe[0] != 0;
    // The last name alone decides; a first name without it does not ask for a person.
    const bool hasName = tiers.nom[0] != 0;
    // With both a company name and a last name, this model gives person only, while the others
    // give both kinds. With neither, no entry is wanted.
    if (model == ab_code::kPersonOrCompany)
        return {hasName, hasCompany && !hasName};
    return {hasName, hasCompany};
}

void SetBookTexts(CPAddressBookEntry& entry, const UserTiers& tiers, bool person, bool clearPersonTexts) {
    for (const ExchangedText& text : kBookEntryTexts) {
        // Empty texts are set too, so a text cleared in the third party is also cleared in its
        // entry.
        if (person ? text.toPerson : text.toCompany)
            entry.SetField(text.key, BookTiersText(tiers, text.offset));
        else if (clearPersonTexts && text.toPerson)
            entry.SetField(text.key, CPPString());
    }
    // Each number is written once, under its first kind; the home kinds serve for reading.
    for (const PhoneText& phone : kBookPhoneTexts)
        if (!phone.secondPass)
            entry.SetPhoneByKind(phone.kind, BookTiersText(tiers, phone.offset));
    // Written as the work address, the kind that reading prefers.
    entry.SetEmailByKind(ab_code::kWork, tiers.email);
}

bool SaveBookAddress(CPAddressBookAddress& address, const UserTiers& tiers) {
    for (const ExchangedText& text : kBookAddressTexts)
        address.SetField(text.key, BookTiersText(tiers, text.offset));
    // The address has its own save, apart from the entry's, so callers must check both results.
    return address.Save();
}

bool WriteBookEntry(const UserTiers& tiers, CPAddressBook& book, bool person, StringPtr id) {
    // Emptied first, so that a failure on the way leaves no id from before.
    id[0] = 0;
    const OSType kind = person ? ab_code::kPerson : ab_code::kCompany;
    std::unique_ptr<CPAddressBookEntry> entry;
    if (!book.NewEntry(kind, entry) || entry == nullptr)
        return false;
    entry->SetKind(kind);
    SetBookTexts(*entry, tiers, person, false);
    // The entry is saved before its id is asked for and its address is made.
    if (!entry->Save())
        return false;
    entry->GetId(id);
    std::unique_ptr<CPAddressBookAddress> address;
    // A book that gives no new address does not make the write fail, but an address that cannot be
    // saved empties the id, and with it the result becomes false.
    if (entry->NewAddress(person ? ab_code::kWork : ab_code::kOffice, address) && address != nullptr &&
        !SaveBookAddress(*address, tiers))
        id[0] = 0;
    return id[0] != 0;
}

bool UpdateBookEntry(const UserTiers& tiers, CPAddressBook& book, bool person, ConstStringPtr id) {
    std::unique_ptr<CPAddressBookEntry> entry;
    if (!FindBookEntry(book, id, entry))
        return false;
    // The kind is set again because the entry may have been written as the other one, in a book
    // that keeps one entry per third party.
    entry->SetKind(person ? ab_code::kPerson : ab_code::kCompany);
    // For a company, the texts that belong to persons alone (gender, first name, last name) are
    // emptied, which matters when a person's entry becomes a company's.
    SetBookTexts(*entry, tiers, person, !person);
    if (!entry->Save())
        return false;
    std::unique_ptr<CPAddressBookAddress> address;
    // Rewrites the first address, the one that reading uses. A new one is made when this one
    // cannot be had.
    if (entry->CountAddresses() > 0 && entry->GetAddressAt(1, address) && address != nullptr)
        return SaveBookAddress(*address, tiers);
    if (entry->NewAddress(ab_code::kOffice, address) && address != nullptr)
        return SaveBookAddress(*address, tiers);
    return true;
}

// Links the two entries when both ids still name entries of the book.
void LinkBoth(CPAddressBook& book, ConstStringPtr personID, ConstStringPtr companyID) {
    // The ids are looked up again because writing an entry returns its id and not its reference.
    // When one is missing the entries stay unlinked, and the caller is not told.
    CPAddressBookRef person = 0;
    CPAddressBookRef company = 0;
    if (personID[0] != 0 && companyID[0] != 0 && book.FindEntryRef(personID, person) &&
        book.FindEntryRef(companyID, company) && person != 0 && company != 0)
        book.LinkEntries(person, company);
}

// The work on the link's book, which is released whatever happens; a book that cannot be opened
// fails quietly, and work that fails shows the failure message given (0: none).
template <typename Work>
bool OnLinkBook(const QLRExternLink& link, ConstStringPtr linkName, std::int16_t failure, Work work) {
    std::unique_ptr<CPAddressBook> book;
    if (!QLRExternLink::OpenAddressBook(link, linkName, book))
        return false;
    // `work` gets the open book and must not keep a reference to it after it returns.
    const bool done = work(*book);
    // The book is released before the alert, so it is not held while the user reads the message.
    book.reset();
    if (!done && failure != 0) {
        CPPString text = CPPString::FromStringList(kExchangeTexts, failure);
        ReplaceParam(text, 1, linkName);
        ShowInfoAlert(text);
    }
    return done;
}

}  // namespace

bool ReadTiersFromAddressBookEntry(CPAddressBook& book, ConstStringPtr prompt, bool& company, StringPtr personID,
                                   StringPtr companyID, UserTiers& tiers, const QLRContactPicker& pick) {
    std::uint64_t chosen = 0;
    // A missing picker or a choice given up returns false before anything is changed.
    if (!pick || !pick(prompt, book, chosen))
        return false;
    std::unique_ptr<CPAddressBookEntry> entry;
    if (!book.GetEntry(static_cast<CPAddressBookRef>(chosen), entry) || entry == nullptr)
        return false;
    // The texts are read before the kind is checked, so callers may use `tiers` only when the
    // result is true.
    ReadBookEntry(*entry, true, tiers);
    Str255 id{};
    entry->GetId(id);
    const OSType kind = entry->GetKind();
    // A company's entry gives no person, so that id is emptied rather than left with an earlier
    // value.
    if (kind == ab_code::kCompany) {
        company = true;
        personID[0] = 0;
        CopyPString(companyID, id, 255);
        return true;
    }
    if (kind != ab_code::kPerson)
        return false;
    company = false;
    CopyPString(personID, id, 255);
    companyID[0] = 0;
    // In a book that keeps both kinds, a person's entry can name its company's entry; that id is
    // handed back so that later updates reach both. The second emptying drops whatever a failed
    // read left.
    if (book.GetEntryModel() == ab_code::kPersonsAndCompanies && !entry->GetField(ab_code::kCompanyId, companyID))
        companyID[0] = 0;
    return true;
}

bool ReadContactDetailsFromEntry(CPAddressBook& book, ConstStringPtr personID, ConstStringPtr companyID,
                                 UserTiers& tiers) {
    std::unique_ptr<CPAddressBookEntry> entry;
    // The company is used when there is no person id. A person id the book no longer knows fails
    // without trying the company.
    if (!FindBookEntry(book, personID != nullptr && personID[0] != 0 ? personID : companyID, entry))
        return false;
    ReadBookEntry(*entry, false, tiers);
    return true;
}

// `id` must have room for a `Str255`; it receives the new entry's id and is empty when the result
// is false.
bool WritePersonEntry(const UserTiers& tiers, CPAddressBook& book, StringPtr id) {
    return WriteBookEntry(tiers, book, true, id);
}

bool WriteCompanyEntry(const UserTiers& tiers, CPAddressBook& book, StringPtr id) {
    return WriteBookEntry(tiers, book, false, id);
}

bool WriteTiersToAddressBook(const UserTiers& tiers, CPAddressBook& book, StringPtr personID, StringPtr companyID) {
    const OSType model = book.GetEntryModel();
    const WantedKinds wanted = WantedEntries(tiers, model);
    const bool both = model == ab_code::kPersonsAndCompanies;
    // Both are emptied first, so a kind that is not wanted, or that the book does not keep, comes
    // back without an id.
    personID[0] = 0;
    companyID[0] = 0;
    // The model must accept the kind as well. A third party with just a last name, in a book of
    // companies, passes both tests without a write, and the last line then returns false.
    if (wanted.company && (both || model == ab_code::kCompaniesOnly || model == ab_code::kPersonOrCompany) &&
        !WriteCompanyEntry(tiers, book, companyID))
        return false;
    if (wanted.person && (both || model == ab_code::kPersonsOnly || model == ab_code::kPersonOrCompany) &&
        !WritePersonEntry(tiers, book, personID))
        return false;
    // Does nothing unless both entries were written, which can happen only in a book of persons
    // and companies.
    LinkBoth(book, personID, companyID);
    return personID[0] != 0 || companyID[0] != 0;
}

bool UpdatePersonEntry(const UserTiers& tiers, CPAddressBook& book, ConstStringPtr id) {
    return UpdateBookEntry(tiers, book, true, id);
}

bool UpdateCompanyEntry(const UserTiers& tiers, CPAddressBook& book, ConstStringPtr id) {
    return UpdateBookEntry(tiers, book, false, id);
}

// Both ids go in and out: the caller must store them again after a success, since they can change
// places or receive a new entry's id.
bool UpdateTiersInAddressBook(const UserTiers& tiers, CPAddressBook& book, StringPtr personID, StringPtr companyID) {
    const OSType model = book.GetEntryModel();
    const WantedKinds wanted = WantedEntries(tiers, model);
    if (model == ab_code::kPersonOrCompany) {
        // One entry per third party, whatever kind it was written as.
        if (wanted.company && personID[0] != 0 && companyID[0] == 0) {
            // The company name remains but the last name is gone: the person's id moves over, and
            // the same entry is updated as a company.
            CopyPString(companyID, personID, 255);
            personID[0] = 0;
        } else if (wanted.person && companyID[0] != 0 && personID[0] == 0) {
            // A third party written as a company that later gets a last name now wants a person.
            // Its id moves here, and the update turns the same entry into a person instead of
            // adding a second one.
            CopyPString(personID, companyID, 255);
            companyID[0] = 0;
        }
        // This model creates nothing on update: without an id the result is false.
        if (wanted.person)
            return personID[0] != 0 && UpdatePersonEntry(tiers, book, personID);
        if (wanted.company)
            return companyID[0] != 0 && UpdateCompanyEntry(tiers, book, companyID);
        return false;
    }
    // In the books of a single kind, the id alone decides. The entry is updated even if the name
    // that asked for it is now empty, and none is created.
    if (model == ab_code::kCompaniesOnly)
        return companyID[0] != 0 && UpdateCompanyEntry(tiers, book, companyID);
    if (model == ab_code::kPersonsOnly)
        return personID[0] != 0 && UpdatePersonEntry(tiers, book, personID);
    if (model != ab_code::kPersonsAndCompanies)
        return false;
    // A known id means update, a wanted kind without id means create, and otherwise the kind is
    // passed over. For a person already in the book whose company name is new, the company is
    // created here, the person updated next, and the two linked at the end.
    if (companyID[0] != 0 ? !UpdateCompanyEntry(tiers, book, companyID)
                          : wanted.company && !WriteCompanyEntry(tiers, book, companyID))
        return false;
    if (personID[0] != 0 ? !UpdatePersonEntry(tiers, book, personID)
                         : wanted.person && !WritePersonEntry(tiers, book, personID))
        return false;
    LinkBoth(book, personID, companyID);
    return true;
}

bool AddEventToEntries(CPAddressBook& book, ConstStringPtr personID, ConstStringPtr companyID, CPDate date,
                       ConstStringPtr type, ConstStringPtr note, bool hasAmount, double amount) {
    // Both ids must be non-null here, with an empty text for none, because their length bytes are
    // read directly.
    Str255 day{};
    DateToPString(date, day);
    std::unique_ptr<CPAddressBookEvent> event;
    // A book that can make events gets a real one. Otherwise the event becomes a line in the notes
    // of the entries.
    if (book.NewEvent(event) && event != nullptr) {
        event->SetField(ab_code::kEventDate, day);
        event->SetField(ab_code::kEventType, type);
        event->SetField(ab_code::kEventNote, note);
        if (hasAmount) {
            char figures[64];
            // Two decimals, so 12.5 gives "12.50". `snprintf` cuts a longer number to the buffer
            // and still ends it properly.
            std::snprintf(figures, sizeof figures, "%.2f", amount);
            event->SetField(ab_code::kEventAmount, CPPString::FromCStringTruncated(figures, 255));
        }
        if (companyID[0] != 0)
            event->SetField(ab_code::kEventCompany, companyID);
        if (personID[0] != 0)
            event->SetField(ab_code::kEventPerson, personID);
        // An event that was made but cannot be saved is a failure; the notes are not tried after
        // it.
        return event->Save();
    }
    // The note line holds the date and the note, without the type or the amount.
    CPPString line = CPPString::FromPString(day);
    line.Append(CPPString::FromCString(" - "));
    line.Append(note);
    bool added = false;
    // Both entries get the line, and one that takes it is enough for success. An empty id is
    // passed over by `FindBookEntry`.
    for (ConstStringPtr id : {companyID, personID}) {
        std::unique_ptr<CPAddressBookEntry> entry;
        if (FindBookEntry(book, id, entry) && entry->AddToNote(line, false))
            added = true;
    }
    return added;
}

// ---- The services --------------------------------------------------------------------------------

QLRSalesServices::QLRSalesServices(QLRContactPicker pick) : mPick(std::move(pick)) {}

bool QLRSalesServices::AddAddressBookEvent(const QLRExternLink& link, ConstStringPtr linkName,
                                           ConstStringPtr tiersName, ConstStringPtr person, ConstStringPtr company,
                                           CPDate date, ConstStringPtr title, ConstStringPtr text, bool hasAmount,
                                           double amount) {
    const bool added = OnLinkBook(link, linkName, kEventNotAdded, [&](CPAddressBook& book) {
        return AddEventToEntries(book, person, company, date, title, text, hasAmount, amount);
    });
    // `OnLinkBook` has already shown the message of a failure, so only success is announced here.
    if (added) {
        CPPString done = CPPString::FromStringList(kHistoryTexts, kHistoryUpdated);
        ReplaceParam(done, 1, tiersName);
        ReplaceParam(done, 2, linkName);
        ShowInfoAlert(done);
    }
    return added;
}

bool QLRSalesServices::ReadTiersFromAddressBook(QLRUserServices&, const QLRExternLink& link, ConstStringPtr linkName,
                                                ConstStringPtr prompt, bool& company, StringPtr personID,
                                                StringPtr companyID, UserTiers& tiers) {
    // Passes 0 for the message, because giving up the choice also returns false and should not
    // raise an alert.
    return OnLinkBook(link, linkName, 0, [&](CPAddressBook& book) {
        return ReadTiersFromAddressBookEntry(book, prompt, company, personID, companyID, tiers, mPick);
    });
}

bool QLRSalesServices::ReadContactDetailsFromAddressBook(const QLRExternLink& link, ConstStringPtr linkName,
                                                         ConstStringPtr personID, ConstStringPtr companyID,
                                                         UserTiers& tiers) {
    return OnLinkBook(link, linkName, 0, [&](CPAddressBook& book) {
        return ReadContactDetailsFromEntry(book, personID, companyID, tiers);
    });
}

bool QLRSalesServices::WriteTiersEntries(const UserTiers& tiers, const QLRExternLink& link, ConstStringPtr linkName,
                                         StringPtr personID, StringPtr companyID) {
    // On failure the user is told that the third party was not added, unless the book could not be
    // opened, which shows nothing.
    return OnLinkBook(link, linkName, kNotAdded, [&](CPAddressBook& book) {
        return WriteTiersToAddressBook(tiers, book, personID, companyID);
    });
}

bool QLRSalesServices::WriteTiersEntriesFull(const UserTiers& tiers, const QLRExternLink& link,
                                             ConstStringPtr linkName, StringPtr personID, StringPtr companyID) {
    return OnLinkBook(link, linkName, kNotModified, [&](CPAddressBook& book) {
        return UpdateTiersInAddressBook(tiers, book, personID, companyID);
    });
}

void InstallSalesServices() {
    // Static because its address is handed over below and must stay valid after this function
    // returns. Another call installs the same object again.
    static QLRSalesServices services(
        [](ConstStringPtr prompt, CPAddressBook& book, std::uint64_t& entry) {
            return ChooseAddressBookContact(prompt, book, entry);
        });
    SetInvoicingServices(&services);
}
