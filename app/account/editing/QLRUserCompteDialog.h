#pragma once
// The editor of one entry of the group's list of accounts (dialog 1100): the account file it stands
// for, found or chosen before the dialog shows, and the group's modules that take the account.

#include "framework/foundation/text/CPTypes.h"

class QLRUserPreferences;
struct CPFileSpec;
struct UserCompte;

// True when confirmed: the flags, the file link and the name (the file's) written back. A file
// that cannot be found or chosen ends the call with false before any dialog shows.
bool EditUserCompteDialog(QLRUserPreferences& groupe, StringPtr name, const CPFileSpec& groupFile,
                          UserCompte& record);
