// A contact file of any bytes, read as the user's vCard folder reads it, shown through the
// system address book's entry (fields, phones, e-mails, the street's lines, the note), changed and
// written back, and the written card read again: nothing crashes and what is written reads.

#include "framework/addressbook/MacAppleAddressBook.h"
#include "platform/addressbook/ContactBook.h"
#include "platform/system/Trace.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

const unsigned char kText[] = "\x05Texte";

void ReadEntry(MacAppleAddressBookEntry& entry) {
    Str255 text, name;
    OSType kind = 0;
    for (OSType field : {ab_code::kLastName, ab_code::kFirstName, ab_code::kCompanyName, ab_code::kWeb,
                         ab_code::kSiren})
        entry.GetField(field, text);
    entry.GetKind();
    entry.GetId(text);
    for (std::int64_t index = 1; index <= entry.CountPhones(); ++index)
        entry.GetPhoneAt(index, kind, name, text);
    for (std::int64_t index = 1; index <= entry.CountEmails(); ++index)
        entry.GetEmailAt(index, kind, name, text);
    for (std::int64_t index = 1; index <= entry.CountAddresses(); ++index) {
        std::unique_ptr<CPAddressBookAddress> address;
        if (!entry.GetAddressAt(index, address))
            continue;
        for (OSType field : {ab_code::kStreet, ab_code::kStreet2, ab_code::kStreet3, ab_code::kAddressCity,
                             ab_code::kState, ab_code::kAddressZip, ab_code::kCountry}) {
            address->GetField(field, text);
            address->SetField(field, kText);
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = [] {
        platform::SetTraceSink([](const std::string&) {});
        return true;
    }();
    (void)quiet;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    std::unique_ptr<platform::ContactRecord> record = platform::ContactRecord::FromVCard(bytes, "fuzz");
    if (record == nullptr)
        return 0;
    MacAppleAddressBook book;
    {
        MacAppleAddressBookEntry entry(book, *record);
        ReadEntry(entry);
        entry.SetPhoneByKind(ab_code::kMobile, kText);
        entry.SetEmailByKind(ab_code::kHome, kText);
        entry.AddToNote(kText, false);
        entry.SetKind(ab_code::kCompany);
        entry.Save();  // no folder open: the contact changes, no file is written
    }
    record->SetText(platform::ContactText::kLastName, "Nom");
    const std::string written = record->ToVCard();
    if (platform::ContactRecord::FromVCard(written, "fuzz") == nullptr)
        std::abort();
    return 0;
}
