#include "app/shell/addressbook/QLRAddressBookMaker.h"

#include "framework/addressbook/CPSOAPAddressBook.h"
#include "framework/addressbook/MacAppleAddressBook.h"
#include "platform/network/NetworkPolicy.h"
#include "platform/text/TextServices.h"

std::unique_ptr<CPAddressBook> QLRAddressBookMaker::MakeSystemAddressBook() {
    return std::make_unique<MacAppleAddressBook>();
}

std::unique_ptr<CPAddressBook> QLRAddressBookMaker::MakeSOAPAddressBook(ConstStringPtr serviceURL,
                                                                        ConstStringPtr descriptionURL,
                                                                        ConstStringPtr serviceName,
                                                                        ConstStringPtr user, ConstStringPtr password) {
    auto book = std::make_unique<CPSOAPAddressBook>(serviceURL, descriptionURL, serviceName, user, password);
    // The user set this host: the book may reach it. Any other address is let nowhere, and the
    // book then reports itself unreachable.
    platform::AllowHostOfUserAddress(platform::PStringToUtf8(book->GetSOAPAddress()));
    return book;
}

void InstallAddressBookMaker() {
    static QLRAddressBookMaker maker;
    SetAddressBookMaker(&maker);
}
