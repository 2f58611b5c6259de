/*
 * Holds one application-wide maker pointer; installing another replaces it without deleting the
 * old.
 */
#include "model/context/AddressBookServices.h"

namespace {
CPAddressBookMaker* gAddressBookMaker = nullptr;
}  // namespace

CPAddressBookMaker* GetAddressBookMaker() {
    return gAddressBookMaker;
}

void SetAddressBookMaker(CPAddressBookMaker* maker) {
    gAddressBookMaker = maker;
}
