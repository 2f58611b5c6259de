#pragma once
// The group's payment modes as a list, handled by the payment-mode handler. Every account keeps
// its own copies of the group's modes, matched by name: the list keeps them in step.

#include "app/group/QLRUserDataViewer.h"
#include "model/descriptors/ListDescriptors.h"

// The list declares the name alone.
class QLRUserModesListeStructure : public QLRUserModeDataStructure {
public:
    using QLRUserModeDataStructure::QLRUserModeDataStructure;
    std::int16_t GetFieldCount() override { return 1; }
};

struct QLRUserModesListeParts {
    explicit QLRUserModesListeParts(QLRUserPreferences* group);

    QLRUserModesListeStructure mListStructure;
    QLRUserModeHandler mListHandler;
    QLRUserDataViewerResourceHandlerProvider mListProvider;
};

class QLRUserModesListe : private QLRUserModesListeParts, public QLRUserDataViewer {
public:
    explicit QLRUserModesListe(QLRUserPreferences* group);

    using QLRDataViewer::SetData;
    void SetData();
    bool GetColumnDescription(std::int16_t column, std::uint8_t& show, std::uint8_t& visibleIfNew,
                              std::uint16_t& width, std::uint16_t& minimum, std::uint16_t& maximum, StringPtr title,
                              std::uint16_t& style, std::int16_t& beforeColumn) override;
    // Asks the new name; onto another mode's name, whether to join them; then whether to carry the
    // new name into the accounts (the open ones follow the group in any case).
    bool RenameRecord(std::int64_t id) override;

    // The account's mode of the old name takes the group mode's name, else the account gets one
    // when `create` (overwriting is never done: an account's modes keep their own settings).
    void UpdateAccountRecord(std::int16_t id, ConstStringPtr oldName, QLRCompte& compte, bool create,
                             bool overwrite) override;
    // Where the account already has a mode of the new name, the old one's uses move to it and the
    // old record stays.
    void RenameInAccount(std::int16_t id, ConstStringPtr oldName, ConstStringPtr newName, QLRCompte& compte) override;
    // Only when the account's set lets it go.
    void DeleteFromAccount(ConstStringPtr name, QLRCompte& compte) override;
    void GetRecordName(std::int16_t id, StringPtr name) override;

    QLRUserModeHandler& GetHandler() { return mListHandler; }
};
