#pragma once
// Column layouts: named copies of a list header's whole column description, kept as records of a
// layout set (the header's items, flattened with a 2-byte count), offered in a menu and in a
// chooser that also saves the current columns as a layout.

#include "framework/dialogs/CPChooseItemDialog.h"
#include "framework/foundation/text/CPPString.h"
#include "framework/foundation/text/CPTypes.h"

#include <cstdint>

class CPListHeader;
class CPMenu;
class CPResourceSet;

// The layout chooser: a set's layouts on the chooser with edit buttons, whose "Ajouter" saves the
// header's current columns; the other buttons edit the set's records as for any set.
class CPEditListHeaderColumnsDialog : public CPChooseResourceSetDialog {
public:
    // The default name may be null (the set's own name for new records then).
    CPEditListHeaderColumnsDialog(ConstStringPtr title, CPListHeader* header, CPResourceSet* set,
                                  ConstStringPtr defaultName);

    // Asks for the name, then writes the columns over the layout of that name or into a new one.
    void Add() override;

private:
    CPListHeader* mHeader;
    CPPString mDefaultName;
    bool mHasDefaultName;
};

// Appends a separator, "Présentation d'origine", then for each set given: a separator, its name
// and "…" in italic, and its layouts' names.
void BuildResourceChoiceMenu(CPMenu& menu, CPResourceSet* first, CPResourceSet* second);

// The item counts from the first entry BuildResourceChoiceMenu appended. Item 2 sets the
// default-layout flag (the caller restores the default columns); a set's name opens its chooser;
// a layout replaces the header's columns (with the option key, after asking, the layout takes the
// current columns instead). False when the item is none of these.
bool HandleResourceChoiceMenu(CPListHeader* header, CPResourceSet* first, CPResourceSet* second, std::int16_t item,
                              ConstStringPtr defaultName, bool& defaultLayout, std::uint32_t* position);

// Runs the chooser titled with the set's name: true and the chosen layout's place in the set's
// index (from 1).
bool ChooseListHeaderLayout(CPListHeader* header, CPResourceSet* set, ConstStringPtr defaultName,
                            std::int32_t& chosen, std::uint32_t* position);

// The header's items become the layout's: emptied first, so a missing record leaves no columns.
// A record that is no flattened array throws the bare code 8.
void ReadListHeaderLayout(CPResourceSet& set, std::int16_t id, CPListHeader& header);
