// Any bytes as the HTTP body of the contact server's answer, read by every operation of the remote
// address book: the envelope, a fault (shown to a user who answers everything), the "AB_Answer"
// document and each command's result, then the objects made from it saved again. Nothing is sent.

#include "framework/addressbook/CPSOAPAddressBook.h"
#include "platform/network/HttpRequest.h"
#include "platform/system/SystemInfo.h"
#include "platform/system/Trace.h"
#include "tests/fuzz/FuzzAccount.h"
#include "tests/fuzz/FuzzHttp.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace {

// Pascal strings: the first byte is the length, here 5 for five letters. A hex escape takes every
// hex digit after it, so a text starting with a letter from A to F would need its literal split
// after the length.
const unsigned char kText[] = "\x05Texte";
const unsigned char kEmpty[] = "\x00";

// Reads an entry through each way of reaching its fields, phones, e-mails and addresses, then
// changes and saves it. The entry's own changes come last, so the reads before them see what the
// answer gave.
void ReadEntry(CPAddressBookEntry& entry) {
    Str255 text, name;
    OSType kind = 0;
    for (OSType field : {ab_code::kLastName, ab_code::kFirstName, ab_code::kCompanyName, ab_code::kGender,
                         ab_code::kCompanyId, ab_code::kWeb, ab_code::kVATNumber, ab_code::kSiren, ab_code::kSiret,
                         ab_code::kEstablishment, ab_code::kTradeRegister, ab_code::kZip})
        entry.GetField(field, text);
    entry.GetKind();
    entry.GetId(text);
    // The fixed limit ends the loop whatever count the entry reports; the count is asked for again
    // at each step.
    for (std::int64_t index = 1; index <= entry.CountPhones() && index <= 20; ++index)
        entry.GetPhoneAt(index, kind, name, text);
    for (std::int64_t index = 1; index <= entry.CountEmails() && index <= 20; ++index)
        entry.GetEmailAt(index, kind, name, text);
    // The limit is lower than for phones, as each address is also changed and saved. An index that
    // yields no address is skipped, not taken as the end.
    for (std::int64_t index = 1; index <= entry.CountAddresses() && index <= 5; ++index) {
        std::unique_ptr<CPAddressBookAddress> address;
        if (!entry.GetAddressAt(index, address))
            continue;
        address->GetField(ab_code::kStreet, text);
        address->SetField(ab_code::kAddressCity, kText);
        address->Save();
    }
    std::unique_ptr<CPAddressBookAddress> address;
    if (entry.GetAddressByKind(ab_code::kOffice, address))
        address->Save();
    if (entry.GetAddressByName(kText, address))
        address->Save();
    entry.SetPhoneByKind(ab_code::kWork, kText);
    entry.SetField(ab_code::kLastName, kText);
    entry.Save();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The initialiser runs once per process: the prompts' answers and the two sinks, which drop
    // every message, stay in place for all later runs.
    static const bool quiet = [] {
        fuzz_account::AnswerEveryQuestion();
        platform::SetSystemLogSink([](const std::string&) {});
        platform::SetTraceSink([](const std::string&) {});
        return true;
    }();
    (void)quiet;
    // Built with its size, so NUL bytes stay in the body.
    const std::string body(reinterpret_cast<const char*>(data), size);
    fuzz_http::AnswerEveryRequestWith(body);
    {
        // The block destroys the book and everything obtained from it before the sender is reset
        // below, so the prepared answer is still in place while they go.
        CPSOAPAddressBook book(kText, kText, kText, kText, kText);
        book.IsAvailable();
        for (OSType filter : {ab_code::kAll, ab_code::kPerson, ab_code::kCompany})
            book.CountEntries(filter);
        // Starts at 0 so that the calls below have a defined reference even if no entry is found.
        CPAddressBookRef ref = 0;
        std::unique_ptr<CPAddressBookEntry> entry;
        if (book.GetEntryAt(ab_code::kAll, 1, ref, &entry))
            ReadEntry(*entry);
        if (book.GetEntry(ref, entry))
            ReadEntry(*entry);
        book.RemoveEntry(ref);
        book.LinkEntries(1, 2);
        book.TestLink(1, 2);
        std::unique_ptr<CPAddressBookSelection> selection;
        // The walk goes one past each end: a selection of 3 is asked for indexes 0 to 4. The limit
        // of 10 holds whatever the count.
        if (book.SelectEntries(ab_code::kAll, selection, 10))
            for (std::int64_t index = 0; index <= selection->Count() + 1 && index <= 10; ++index)
                if (selection->GetAt(index, ref, &entry))
                    ReadEntry(*entry);
        // The results of these two are not walked; the calls only have the answer read as theirs.
        book.SearchEntries(ab_code::kAll, ab_code::kCity, ab_code::kBeginsWith, kText, selection, 0);
        book.GetLinkedEntries(1, selection);
        if (book.NewEntry(ab_code::kCompany, entry)) {
            entry->SetField(ab_code::kCompanyName, kText);
            entry->AddPhone(ab_code::kMobile, kText, kEmpty);
            entry->Save();
            // The second save acts on an entry that has already taken in the answer to the first;
            // the address below is saved twice for the same reason.
            entry->Save();
            std::unique_ptr<CPAddressBookAddress> address;
            if (entry->NewAddress(ab_code::kHome, address)) {
                address->SetField(ab_code::kStreet, kText);
                address->Save();
                address->Save();
            }
        }
        // An event is saved before and after one of its fields is read.
        std::unique_ptr<CPAddressBookEvent> event;
        if (book.NewEvent(event)) {
            event->SetField(ab_code::kEventNote, kText);
            event->Save();
            Str255 text;
            event->GetField(ab_code::kEventAmount, text);
            event->Save();
        }
    }
    platform::SetHttpSender(nullptr);
    return 0;
}
