#pragma once
// The note and attachment commands of a detail: each remembers the selected lines when it is made
// and works on their operations and split lines through the account. None can be undone: Do
// answers false, so the action handler keeps none of them.

#include "app/account/detail/QLRDetailLines.h"
#include "framework/foundation/core/CPCommandHandler.h"

#include <cstdint>
#include <vector>

class QLRDetail;

class QLRDetailAction : public CPAction {
public:
    explicit QLRDetailAction(QLRDetail& detail);

    // Selects again the rows whose lines were saved.
    bool Undo() override;

    const std::vector<DetailItem>& GetLines() const { return mLines; }

protected:
    // The operation lines (kind 3) and split-line lines (kind 5), each once: VAT and balance
    // lines share their note and attachment with another line or have none.
    std::vector<DetailItem> NoteLines() const;
    QLRDetail& GetDetail() const { return mDetail; }

private:
    QLRDetail& mDetail;
    std::vector<std::int32_t> mRows;
    std::vector<DetailItem> mLines;
};

class QLRDetailShowNoteAction : public QLRDetailAction {
public:
    using QLRDetailAction::QLRDetailAction;
    bool Do() override;
};

class QLRDetailRemoveNoteAction : public QLRDetailAction {
public:
    using QLRDetailAction::QLRDetailAction;
    bool Do() override;
};

// One file, chosen once, linked to every line.
class QLRDetailSetEnclosureAction : public QLRDetailAction {
public:
    using QLRDetailAction::QLRDetailAction;
    bool Do() override;
};

// The attachment shown in the file manager.
class QLRDetailShowEnclosureAction : public QLRDetailAction {
public:
    using QLRDetailAction::QLRDetailAction;
    bool Do() override;
};

class QLRDetailOpenEnclosureAction : public QLRDetailAction {
public:
    using QLRDetailAction::QLRDetailAction;
    bool Do() override;
};

class QLRDetailRemoveEnclosureAction : public QLRDetailAction {
public:
    using QLRDetailAction::QLRDetailAction;
    bool Do() override;
};
