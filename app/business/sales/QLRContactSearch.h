#pragma once
// The choice of a contact in an address book (dialog 1509): the user picks what to search on,
// types its beginning and clicks "Chercher"; the contacts found are listed, the chosen one shown
// in full under the list, and "OK" gives its entry. The book is opened and closed by the caller.

#include "app/group/dialogs/QLRContactChooser.h"
#include "framework/addressbook/CPAddressBook.h"
#include "framework/foundation/text/CPTypes.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// The contacts whose criterion field begins with the text, 50 at most; every entry for an empty
// text. Answers the entry kind the message speaks of ('all ' for every entry, 0 for a criterion
// outside 1 to 6, which searches nothing). An entry that cannot be read is passed over.
OSType SearchAddressBookContacts(CPAddressBook& book, ConstStringPtr text, std::int16_t criterion,
                                 std::vector<QLRContactInfos>& contacts);
// What the chooser says of a search of that kind that found `count` contacts; empty for every
// entry, a postcode or a town.
void MakeContactSearchMessage(OSType kind, std::size_t count, StringPtr message);

// True, with the chosen contact's entry reference, when the user confirmed with a contact chosen.
bool ChooseAddressBookContact(ConstStringPtr title, CPAddressBook& book, std::uint64_t& entry);
