#pragma once
// The maker of the two kinds of address book the group's links name. The program installs its
// maker; tests install doubles. Without a maker no address book is made.

#include "framework/addressbook/CPAddressBook.h"

#include <memory>

class CPAddressBookMaker {
public:
    virtual ~CPAddressBookMaker() = default;

    // The system's address book.
    virtual std::unique_ptr<CPAddressBook> MakeSystemAddressBook() = 0;
    // A remote address book reached over SOAP; `param3` and `param4` are the link's own.
    virtual std::unique_ptr<CPAddressBook> MakeSOAPAddressBook(ConstStringPtr serviceURL,
                                                               ConstStringPtr descriptionURL,
                                                               ConstStringPtr serviceName, ConstStringPtr param3,
                                                               ConstStringPtr param4) = 0;
};

// The application's maker; null until one is installed.
CPAddressBookMaker* GetAddressBookMaker();
void SetAddressBookMaker(CPAddressBookMaker* maker);
