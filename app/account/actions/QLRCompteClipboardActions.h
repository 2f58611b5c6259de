#pragma once
// The selected operations to the clipboard as tab-separated text, and that text back as new
// operations of an account, one undoable action ("Annuler Coller").

#include "app/account/QLRCompteAction.h"

#include <cstdint>
#include <string>
#include <vector>

// The operations' fields, a line of field names first, each record ended by CR; with the option
// key, the fields the user chooses in "Format de copie" (nothing when it is cancelled).
void CopyOperationsToClipboard(QLRCompte& compte, const std::vector<std::uint32_t>& positions);

class CPFormattedStream;
class CPImportDialog;

// The operation's fields the user links to the text's columns in the dialog (0 for a column
// linked to none), and whether a line of names comes first; false when the dialog is cancelled.
// The text is back at its start.
bool ChooseOperationColumns(QLRCompte& compte, CPImportDialog& dialog, CPFormattedStream& text,
                            std::vector<std::int16_t>& fields, bool& namesLine);
// Each line of the text as a new operation over the account's defaults, added through the
// action's steps: by `fields` when given (the columns chosen, a line of names first when
// `namesLine`), else by the field names of the first line when it names fields, else the
// operation's fields in order. Names of categories, modes and third parties take the account's
// records (made when missing). A line whose field cannot be read, or dated before the lock date,
// is told and left. The positions of the operations added.
std::vector<std::uint32_t> AddOperationLines(QLRCompteAction& action, CPFormattedStream& text,
                                             const std::vector<std::int16_t>* fields, bool namesLine);
// The operation added through the action's steps; before the lock date the account's refusal is
// told instead and false returned.
bool AddOperationOrTell(QLRCompteAction& action, Operation& operation, std::uint32_t& position);

class QLRCompteListPasteAction : public QLRCompteAction {
public:
    // The text (Mac Roman), kept from when the action was posted; `chooseFormat`: the user
    // places its columns in "Format de collage".
    QLRCompteListPasteAction(QLRCompte& compte, std::string text, bool chooseFormat = false);

    // Once confirmed, each line of the text as a new operation over the account's defaults: by
    // the columns chosen, else by the field names of the first line when it names fields, else
    // the operation's fields in order. Names of categories, modes and third parties take the account's records (made when
    // missing). A line whose field cannot be read, or dated before the lock date, is told and
    // left; the new rows are selected.
    bool Do() override;

    // The positions of the operations added.
    const std::vector<std::uint32_t>& GetAdded() const { return mAdded; }

private:
    std::string mText;
    bool mChooseFormat;
    std::vector<std::uint32_t> mAdded;
};
