/*
 * Runs the note and attachment commands on the lines selected in a detail. The base constructor
 * copies the selected lines once, and the Do methods work from that copy through NoteLines, which
 * reduces it to distinct operation and split lines. The account held by a line then does the work,
 * addressed by the operation number alone or by operation and split line together. Showing and
 * opening an attachment first go through FindEnclosure to get the file.
 */
#include "app/account/detail/QLRDetailActions.h"

#include "app/account/detail/QLRDetail.h"
#include "documents/account/QLRCompte.h"
#include "framework/foundation/core/CPPrompts.h"
#include "framework/foundation/io/CPFileOperations.h"
#include "framework/foundation/io/CPFileSpec.h"
#include "framework/foundation/text/CPPString.h"

#include <algorithm>

namespace {

// "Impossible de trouver la pièce jointe de ^1, voulez-vous indiquer où elle se trouve ?"
constexpr std::int16_t kAccountMessages = 353;
constexpr std::int16_t kMissingEnclosure = 96;

// The test for an attachment comes before the resolve call, so a line that has none gives false
// without reaching the prompt for a missing file. The file may be used when the result is true.
bool FindEnclosure(const DetailItem& line, CPFileSpec& file) {
    QLRCompte& compte = *line.compte;
    const CPPString prompt = CPPString::FromStringList(kAccountMessages, kMissingEnclosure);
    if (line.kind == qlr_detail_line::kOperation)
        return compte.HasOperationFile(line.operation) &&
               compte.ResolveOperationFile(line.operation, file, true, prompt.GetPtr(), 0);
    return compte.HasSousOperationFile(line.operation, line.splitLine) &&
           compte.ResolveSousOperationFile(line.operation, line.splitLine, file, true, prompt.GetPtr(), 0);
}

}  // namespace

// Rows count from 0 and GetItem from 1, so row 4 is read as item 5. Rows outside the list are
// skipped. The detail is held by reference and must outlive the action.
QLRDetailAction::QLRDetailAction(QLRDetail& detail) : CPAction(0, 0, 0, 0), mDetail(detail) {
    mRows = detail.GetSelectedRows();
    for (std::int32_t row : mRows)
        if (row >= 0 && static_cast<std::uint32_t>(row) < detail.CountItems())
            mLines.push_back(detail.GetItem(static_cast<std::uint32_t>(row) + 1));
}

// The saved lines are looked up by SameLine, not by their old row numbers, because lines may have
// moved since. A line saved at row 4 and now item 8 selects row 7; one that has gone is left out.
bool QLRDetailAction::Undo() {
    std::vector<std::int32_t> rows;
    for (std::uint32_t index = 1; index <= mDetail.CountItems(); ++index) {
        const DetailItem line = mDetail.GetItem(index);
        if (std::any_of(mLines.begin(), mLines.end(), [&](const DetailItem& saved) { return saved.SameLine(line); }))
            rows.push_back(static_cast<std::int32_t>(index - 1));
    }
    mDetail.SelectRows(rows);
    return false;
}

// Keeps the order of the selection. Lines without an account are dropped here, which lets the Do
// methods use the account pointer untested.
std::vector<DetailItem> QLRDetailAction::NoteLines() const {
    std::vector<DetailItem> lines;
    for (const DetailItem& line : mLines) {
        if (line.compte == nullptr ||
            (line.kind != qlr_detail_line::kOperation && line.kind != qlr_detail_line::kSplitLine))
            continue;
        // The account is part of the comparison, so the same operation number in two accounts
        // stays two lines.
        const bool seen = std::any_of(lines.begin(), lines.end(), [&](const DetailItem& other) {
            return other.compte == line.compte && other.kind == line.kind && other.operation == line.operation &&
                   other.splitLine == line.splitLine;
        });
        if (!seen)
            lines.push_back(line);
    }
    return lines;
}

bool QLRDetailShowNoteAction::Do() {
    for (const DetailItem& line : NoteLines()) {
        if (line.kind == qlr_detail_line::kOperation)
            line.compte->EditOperationNote(line.operation);
        else
            line.compte->EditSousOperationNote(line.operation, line.splitLine);
    }
    return false;
}

// Lines without a note are passed over before DeleteNote. An operation's note is addressed with 0
// as its split line.
bool QLRDetailRemoveNoteAction::Do() {
    for (const DetailItem& line : NoteLines()) {
        QLRCompte& compte = *line.compte;
        if (line.kind == qlr_detail_line::kOperation) {
            if (compte.HasOperationNote(line.operation))
                compte.DeleteNote(FourCC("repo"), line.operation, 0);
        } else if (compte.HasSousOperationNote(line.operation, line.splitLine)) {
            compte.DeleteNote(FourCC("poss"), line.operation, line.splitLine);
        }
    }
    return false;
}

// The selection is tested before the dialog, so no file is asked for when nothing could take it.
// Cancelling the choice leaves the lines as they were.
bool QLRDetailSetEnclosureAction::Do() {
    const std::vector<DetailItem> lines = NoteLines();
    if (lines.empty())
        return false;
    CPFileSpec file;
    if (!ChooseFileToSelect(CPPString().GetPtr(), nullptr, nullptr, 0, file))
        return false;
    for (const DetailItem& line : lines) {
        if (line.kind == qlr_detail_line::kOperation)
            line.compte->AttachFileToOperation(line.operation, file);
        else
            line.compte->AttachFileToSousOperation(line.operation, line.splitLine, file);
    }
    return false;
}

bool QLRDetailShowEnclosureAction::Do() {
    for (const DetailItem& line : NoteLines()) {
        CPFileSpec file;
        if (FindEnclosure(line, file))
            RevealFileSpec(file);
    }
    return false;
}

bool QLRDetailOpenEnclosureAction::Do() {
    for (const DetailItem& line : NoteLines()) {
        CPFileSpec file;
        if (FindEnclosure(line, file))
            OpenFileSpec(file);
    }
    return false;
}

bool QLRDetailRemoveEnclosureAction::Do() {
    for (const DetailItem& line : NoteLines()) {
        if (line.kind == qlr_detail_line::kOperation)
            line.compte->DetachOperationFile(line.operation);
        else
            line.compte->DetachSousOperationFile(line.operation, line.splitLine);
    }
    return false;
}
