#pragma once
// The operation list's actions around its dialogs: moving operations to another account as
// transfers, settling, applying chosen values, remitting received cheques, grouping operations into
// split lines, spreading an operation into instalments and splitting it into deposit and balance.
// Each reads the list's selection when posted; the dialogs are reached through
// QLRCompteListDialogs, which tests replace.

#include "app/account/QLRCompteAction.h"
#include "app/account/editing/QLRApplyToDialog.h"
#include "framework/foundation/core/CPBroadcaster.h"
#include "framework/foundation/io/CPFileSpec.h"

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

template <typename T>
class CPArray_T;
class QLRCompteList;
struct ListDataItem;
struct QLRSelectionMask;

// The dialogs the actions run, with the arguments of the dialogs themselves; the defaults run them.
class QLRCompteListDialogs {
public:
    virtual ~QLRCompteListDialogs() = default;
    virtual bool VirementOptions(bool& keepAmount, bool& keepLink);
    virtual bool ChooseDestination(QLRCompte& compte, std::int16_t& targetID);
    virtual bool Reglement(QLRCompteList& list, std::int16_t count, CPDate& date, std::int16_t& mode,
                           std::int16_t& chequierID, StringPtr noCheque, double& amount, std::uint8_t& acompte,
                           double total, CPDate& datePointe, const CPArray_T<ListDataItem>& rows,
                           std::uint8_t& generate, std::uint8_t& fileKind, std::uint8_t& sequence, CPFileSpec& file,
                           std::uint8_t& sendNotices);
    virtual bool ApplyTo(QLRCompte& compte, ApplyInfos& infos);
    virtual bool Remise(QLRCompte& compte, std::int16_t count, StringPtr no, std::uint8_t& group, StringPtr libelle,
                        CPDate& date, std::int16_t& mode, std::uint8_t& copyNoRemise, std::uint8_t& copyNoPiece,
                        std::uint8_t& edit, double total);
    virtual bool Grouper(QLRCompte& compte, std::int16_t count, StringPtr libelle, CPDate& date, std::int16_t& mode);
    virtual bool Echelonnement(CPDate& date, std::int16_t& periode, std::uint8_t& periodeUnit, std::int16_t& nombre);
    // The account's selection-mask editor.
    virtual bool EditMask(QLRCompte& compte, StringPtr name, QLRSelectionMask& mask);
    // The remittance document: a template of the group's remittance kind, then the output file
    // under the label; false when either is refused.
    virtual bool ChooseRemiseDocument(QLRCompte& compte, ConstStringPtr libelle, CPFileSpec& templateFile,
                                      CPFileSpec& output);
};
QLRCompteListDialogs& GetCompteListDialogs();
// Null puts the real dialogs back.
void SetCompteListDialogs(QLRCompteListDialogs* dialogs);

// A remittance number counted up by one from its last character, carrying over its trailing
// digits; a number that ends in no digit stays as it is.
void IncrementRemiseNumber(StringPtr no);

// Operation rows out of the list, the account unchanged: the selected ones, or the others.
class QLRCompteListHideAction : public CPAction {
public:
    QLRCompteListHideAction(QLRCompteList& list, bool rest);

    bool Do() override;
    bool Undo() override;
    bool Redo() override;

private:
    QLRCompteList& mList;
    std::vector<std::uint32_t> mPositions;
};

// The selected operations moved to another account: with keep-amount as copies of the same sign,
// the originals deleted; otherwise each becomes a transfer whose mirror (of the opposite sign) is
// made in the destination, keyed to it with keep-link. Once the destination account has closed
// the action is neither undone nor redone: half of it would leave the two accounts disagreeing.
class QLRCompteListVirementAction : public QLRCompteAction, public CPListener {
public:
    explicit QLRCompteListVirementAction(QLRCompteList& list);
    ~QLRCompteListVirementAction() override;

    bool Do() override;
    bool Undo() override;
    bool Redo() override;
    // The destination's closing, from its container.
    void ListenToMessage(CPBroadcaster& broadcaster, OSType kind, std::int32_t number, void* parameter) override;

private:
    QLRCompteList& mList;
    std::vector<std::uint32_t> mPositions;
    // The steps made in the destination account, dropped when it closes.
    std::unique_ptr<QLRCompteAction> mDestination;
    const QLRCompte* mDestinationCompte = nullptr;
};

class QLRCompteListReglerAction : public QLRCompteAction {
public:
    explicit QLRCompteListReglerAction(QLRCompteList& list);

    bool Do() override;

private:
    QLRCompteList& mList;
    std::vector<std::uint32_t> mPositions;
};

// Applies a record to the selected operation and split-line rows.
class QLRCompteListApplyAction : public QLRCompteAction {
public:
    using SplitLines = std::vector<std::pair<std::uint32_t, std::uint32_t>>;
    // The list's selected operations and split lines, read when posted.
    explicit QLRCompteListApplyAction(QLRCompteList& list);
    // Those operations and (operation, split line) positions.
    QLRCompteListApplyAction(QLRCompteList& list, std::vector<std::uint32_t> operations, SplitLines splitLines);

    // True when a row was handled.
    bool Apply(const ApplyInfos& infos);

protected:
    QLRCompteList& mList;
    std::vector<std::uint32_t> mOperations;
    SplitLines mSplitLines;
};

class QLRCompteListApplyDialogAction : public QLRCompteListApplyAction {
public:
    using QLRCompteListApplyAction::QLRCompteListApplyAction;
    bool Do() override;
};

class QLRCompteListApplyRecordAction : public QLRCompteListApplyAction {
public:
    QLRCompteListApplyRecordAction(QLRCompteList& list, const ApplyInfos& infos);
    QLRCompteListApplyRecordAction(QLRCompteList& list, const ApplyInfos& infos, std::vector<std::uint32_t> operations,
                                   SplitLines splitLines);
    bool Do() override;

private:
    ApplyInfos mInfos;
};

class QLRCompteListRemiserAction : public QLRCompteAction {
public:
    explicit QLRCompteListRemiserAction(QLRCompteList& list);

    bool Do() override;

private:
    QLRCompteList& mList;
    std::vector<std::uint32_t> mPositions;
};

class QLRCompteListGrouperAction : public QLRCompteAction {
public:
    explicit QLRCompteListGrouperAction(QLRCompteList& list);

    bool Do() override;

private:
    QLRCompteList& mList;
    std::vector<std::uint32_t> mPositions;
};

class QLRCompteListEchelonnementAction : public QLRCompteAction {
public:
    explicit QLRCompteListEchelonnementAction(QLRCompteList& list);

    bool Do() override;

private:
    std::vector<std::uint32_t> mPositions;
};

// The operations of another account file, read without opening it, added with their split lines;
// each list record they name is found in this account by its name, or made from theirs.
class QLRCompteListImportRecordAction : public QLRCompteAction {
public:
    QLRCompteListImportRecordAction(QLRCompteList& list, const CPFileSpec& file);

    bool Do() override;

private:
    CPFileSpec mFile;
};

class QLRCompteListAcompteAction : public QLRCompteAction {
public:
    explicit QLRCompteListAcompteAction(QLRCompteList& list);

    bool Do() override;

private:
    std::vector<std::uint32_t> mPositions;
};
