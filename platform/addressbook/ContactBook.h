#pragma once
// The user's address book on Linux: a folder of vCard files, one contact per ".vcf" file (vCard
// 3.0, UTF-8, CR LF, named after the contact's UID), the layout that contact tools and
// synchronisers read and write. The book reads every contact when it is made and writes back, at
// Save, the file of each contact changed since. A property that the book does not use is written
// back as the file held it, and so is a phone, e-mail or address left as it was read. Texts are
// UTF-8. The header keeps the vCard library out of its users' sight.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// The parts of a postal address by key; an absent key is an empty part.
using ContactAddress = std::map<std::string, std::string>;
inline constexpr char kContactPostOfficeBox[] = "pobox";
inline constexpr char kContactExtendedAddress[] = "extended";
// Its lines separated by line feeds.
inline constexpr char kContactStreet[] = "street";
inline constexpr char kContactCity[] = "city";
inline constexpr char kContactState[] = "state";
inline constexpr char kContactZip[] = "zip";
inline constexpr char kContactCountry[] = "country";

// A phone number, an e-mail address or a postal address of a contact.
struct ContactItem {
    // The item's vCard types in lower case, joined by commas as the file lists them ("work,voice");
    // without types, the vCard default of the property ("voice", "internet",
    // "intl,postal,parcel,work"). Written back in upper case.
    std::string label;
    std::string value;       // a phone's number, an e-mail's address
    ContactAddress address;  // a postal address's parts

    bool operator==(const ContactItem&) const = default;
};

enum class ContactText { kLastName, kFirstName, kOrganization, kHomePage, kSiren, kNote };
enum class ContactList { kPhones, kEmails, kAddresses };
enum class ContactSearchField { kLastName, kFirstName, kOrganization, kZip, kCity };
// Both ignore case.
enum class ContactComparison { kEqual, kBeginsWith };

class ContactRecord {
public:
    ~ContactRecord();
    ContactRecord(const ContactRecord&) = delete;
    ContactRecord& operator=(const ContactRecord&) = delete;

    // A contact read from a file's bytes: null when they hold no vCard. `fallbackUid` stands for a
    // card without UID (the file's name).
    static std::unique_ptr<ContactRecord> FromVCard(std::string_view bytes, const std::string& fallbackUid);

    const std::string& GetUid() const;
    // "X-ABShowAs:COMPANY", or "KIND:org".
    bool IsCompany() const;
    void SetCompany(bool company);
    // False when the card has none, or an empty one.
    bool GetText(ContactText which, std::string& text) const;
    // An empty text removes the property.
    void SetText(ContactText which, const std::string& text);
    const std::vector<ContactItem>& GetItems(ContactList which) const;
    void SetItems(ContactList which, std::vector<ContactItem> items);

    // Whether the card changed since it was read or written.
    bool IsChanged() const;
    // The contact file's bytes.
    std::string ToVCard() const;

private:
    friend class ContactBook;
    struct Impl;
    explicit ContactRecord(std::unique_ptr<Impl> impl);

    std::unique_ptr<Impl> mImpl;
};

class ContactBook {
public:
    // The user's book: the folder "contacts" of the XDG data home, made when missing; null when
    // there is no data home or the folder cannot be made.
    static std::unique_ptr<ContactBook> OpenUserBook();
    // Reads every ".vcf" file of the folder, in the order of their names; a file that holds no
    // vCard is left out.
    explicit ContactBook(std::string folder);
    ~ContactBook();
    ContactBook(const ContactBook&) = delete;
    ContactBook& operator=(const ContactBook&) = delete;

    const std::string& GetFolder() const { return mFolder; }
    // The contacts in the book; each record lives as long as the book, removed ones included.
    const std::vector<ContactRecord*>& GetRecords() const { return mRecords; }
    bool Contains(const ContactRecord* record) const;
    ContactRecord* FindUid(const std::string& uid) const;
    std::vector<ContactRecord*> Search(ContactSearchField field, ContactComparison comparison,
                                       const std::string& value) const;

    // A new person with a new UID, outside the book until it is added.
    std::unique_ptr<ContactRecord> NewRecord() const;
    // Its file is written at the next Save.
    ContactRecord* Add(std::unique_ptr<ContactRecord> record);
    // Out of the book at once, its file deleted at the next Save; false for a record not in it.
    bool Remove(ContactRecord* record);
    // Writes the file of every added or changed contact and deletes those of removed ones; false
    // when one of them failed (the others are done).
    bool Save();

private:
    struct Stored {
        std::unique_ptr<ContactRecord> record;
        std::string path;  // empty until the first Save
        bool removed = false;
    };
    Stored* Find(const ContactRecord* record);

    std::string mFolder;
    std::vector<Stored> mStored;
    std::vector<ContactRecord*> mRecords;
};

// Where new contacts take their UID from (tests); an empty maker gives random UUIDs again.
void SetContactUidMaker(std::function<std::string()> maker);

}  // namespace platform
