/*
 * Passes construction and the four row operations straight to the framework's resource-set pane,
 * so the category and allocation panes derived from this class behave exactly as it does. No state
 * is kept here.
 */
#include "app/account/QLRCompteResourceSetPanes.h"

QLRCompteResourceSetPane::QLRCompteResourceSetPane(CPPrefsDialog* owner, CPDataStructure* structure,
                                                   std::int16_t number, ConstStringPtr title, std::int16_t value,
                                                   ConstStringPtr help, CPResourceSet* set)
    : CPResourceSetPane(owner, structure, number, title, value, help, set) {}

// The same pane with its title and help named by string list and index instead of given as text.
QLRCompteResourceSetPane::QLRCompteResourceSetPane(CPPrefsDialog* owner, CPDataStructure* structure,
                                                   std::int16_t titleList, std::int16_t titleIndex,
                                                   std::int16_t value, std::int16_t helpList, std::int16_t helpIndex,
                                                   CPResourceSet* set)
    : CPResourceSetPane(owner, structure, titleList, titleIndex, value, helpList, helpIndex, set) {}

void QLRCompteResourceSetPane::Import() {
    CPResourceSetPane::Import();
}

void QLRCompteResourceSetPane::Export(CPDialogListItem& list, std::int32_t row) {
    CPResourceSetPane::Export(list, row);
}

void QLRCompteResourceSetPane::Print(CPDialogListItem& list, std::int32_t row) {
    CPResourceSetPane::Print(list, row);
}

// The base's answer is returned untouched, so callers see the result of the framework's own
// deletion.
bool QLRCompteResourceSetPane::DeleteRow(std::int32_t row) {
    return CPResourceSetPane::DeleteRow(row);
}
