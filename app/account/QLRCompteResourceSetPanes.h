#pragma once
// The account's preferences panes over its category set and its allocation set. They are the
// framework's resource-set pane: their four overrides, shared, do the pane's own work and stand
// where an account's pane would do its own.

#include "framework/lists/CPResourceSetPane.h"

#include <cstdint>

class QLRCompteResourceSetPane : public CPResourceSetPane {
public:
    QLRCompteResourceSetPane(CPPrefsDialog* owner, CPDataStructure* structure, std::int16_t number,
                             ConstStringPtr title, std::int16_t value, ConstStringPtr help, CPResourceSet* set);
    QLRCompteResourceSetPane(CPPrefsDialog* owner, CPDataStructure* structure, std::int16_t titleList,
                             std::int16_t titleIndex, std::int16_t value, std::int16_t helpList,
                             std::int16_t helpIndex, CPResourceSet* set);

    void Import() override;
    void Export(CPDialogListItem& list, std::int32_t row) override;
    void Print(CPDialogListItem& list, std::int32_t row) override;
    bool DeleteRow(std::int32_t row) override;
};

class QLRCompteCatResourceSetPane final : public QLRCompteResourceSetPane {
public:
    using QLRCompteResourceSetPane::QLRCompteResourceSetPane;
};

class QLRCompteAffResourceSetPane final : public QLRCompteResourceSetPane {
public:
    using QLRCompteResourceSetPane::QLRCompteResourceSetPane;
};
