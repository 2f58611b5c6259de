#pragma once
// The operation list's import of a statement file (QIF or tab-separated text) into its account,
// as one undoable action. The program installs the statement import at start-up; until one is
// installed nothing is imported. Tests install services of their own.

#include "framework/foundation/io/CPFileSpec.h"

#include <cstdint>

class QLRCompteModuleLink;

class QLRStatementImportServices {
public:
    virtual ~QLRStatementImportServices() = default;

    // `list` is the account's operation list; `flag` goes to the reader as it is (1 for a main
    // QIF file, 0 for its cash file or a text file).
    virtual void ImportStatementFile(QLRCompteModuleLink& list, const CPFileSpec& file, std::int16_t flag);
    // Whether the import would refuse the file whole (cut short or damaged), told to the user:
    // asked before an account is made for it, so that a refused file makes none. Reads the file
    // and changes nothing.
    virtual bool RefusesStatementFile(const CPFileSpec& file);
};

// The services in use: the installed ones, else those that import nothing.
QLRStatementImportServices& GetStatementImportServices();
// Null puts the ones that import nothing back.
void SetStatementImportServices(QLRStatementImportServices* services);
