#pragma once
// Column layouts: named copies of a list header's whole column description, kept as records of a
// layout set (the header's items, flattened with a 2-byte count), offered in a menu and in a
// chooser that also saves the current columns as a layout.

#include "framework/foundation/text/CPPString.h"
#include "framework/foundation/text/CPTypes.h"

#include <cstdint>

class CPListHeader;
class CPMenu;
class CPResourceSet;

// What the layout chooser stands on: a chooser of a set's records with edit buttons, whose
// "Ajouter" answers through Add. Here over the record choice of the prompts; the set's own
// choose dialog takes its place once it exists.
class CPListLayoutChooserBase {
public:
    CPListLayoutChooserBase(ConstStringPtr title, CPResourceSet* set);
    virtual ~CPListLayoutChooserBase() = default;
    CPListLayoutChooserBase(const CPListLayoutChooserBase&) = delete;
    CPListLayoutChooserBase& operator=(const CPListLayoutChooserBase&) = delete;

    // On entry the record to preselect, on a choice the record chosen: true then. The window's
    // position is a packed point kept by the caller (may be null).
    virtual bool RunDefault(std::int16_t& id, std::uint32_t* position);
    virtual bool CanAdd();
    virtual void Add();

    CPResourceSet* GetResourceSet() const { return mSet; }

private:
    CPPString mTitle;
    CPResourceSet* mSet;
};

using CPEditListHeaderColumnsBase = CPListLayoutChooserBase;

// The layout chooser: a set's layouts, with "Ajouter" saving the header's current columns.
class CPEditListHeaderColumnsDialog : public CPEditListHeaderColumnsBase {
public:
    // The default name may be null (the set's own name for new records then).
    CPEditListHeaderColumnsDialog(ConstStringPtr title, CPListHeader* header, CPResourceSet* set,
                                  ConstStringPtr defaultName);

    bool CanAdd() override;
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
