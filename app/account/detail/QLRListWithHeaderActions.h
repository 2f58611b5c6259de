#pragma once
// Copying a list's rows to the clipboard and exporting them to a text file: the visible columns'
// cell texts, tab-separated, each row ended by a carriage return. Both only produce output, so
// they answer false and are never kept for undo.

#include "framework/foundation/core/CPCommandHandler.h"
#include "framework/foundation/text/CPPString.h"

class CPListWithHeaderView;

class QLRListWithHeaderCopyAction : public CPAction {
public:
    explicit QLRListWithHeaderCopyAction(CPListWithHeaderView& list);

    // The selected rows as plain text on the clipboard; nothing selected puts an empty text.
    bool Do() override;

private:
    CPListWithHeaderView& mList;
};

class QLRListWithHeaderExportAction : public CPAction {
public:
    QLRListWithHeaderExportAction(CPListWithHeaderView& list, ConstStringPtr proposedName);

    // Asks for the file, then writes the selected rows, or every row when none is selected (the
    // list is left without selection then); an existing file is replaced whole.
    bool Do() override;

private:
    CPListWithHeaderView& mList;
    CPPString mName;
};
