#pragma once
// The program's address books: the system's (the user's vCard folder) and a remote contact server
// over SOAP, whose host the network policy then lets through, over https.

#include "model/context/AddressBookServices.h"

class QLRAddressBookMaker : public CPAddressBookMaker {
public:
    std::unique_ptr<CPAddressBook> MakeSystemAddressBook() override;
    // `user` and `password` stand until the book is opened with the link's account.
    std::unique_ptr<CPAddressBook> MakeSOAPAddressBook(ConstStringPtr serviceURL, ConstStringPtr descriptionURL,
                                                       ConstStringPtr serviceName, ConstStringPtr user,
                                                       ConstStringPtr password) override;
};

// Installs one maker for the whole process.
void InstallAddressBookMaker();
