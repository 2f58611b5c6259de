#pragma once
// What the data model asks of the outside address books: a connector that can be reached and
// opened, and the maker of the two kinds of connector the group's links name. The address-book
// subsystem installs its maker; tests install doubles. Without a maker no connector is made.

#include "framework/foundation/text/CPTypes.h"

#include <memory>

class CPAddressBook {
public:
    virtual ~CPAddressBook() = default;

    // Whether the address book can be reached.
    virtual bool IsAvailable() = 0;
    // True when the address book was opened for this user.
    virtual bool Open(ConstStringPtr user, ConstStringPtr password) = 0;
};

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
