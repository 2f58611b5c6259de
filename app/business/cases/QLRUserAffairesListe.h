#pragma once
// The group's list of its business cases: one row per business case with its name, monthly
// objective and colour, where the user creates, edits, renames, sorts and deletes them (renames and
// deletions carried into the accounts, which keep copies of the group's business cases by name),
// and opens the operations of one business case across the group. Its view draws the colour
// column with a swatch.

#include "app/group/analyses/QLRUserRecordListes.h"

#include <cstdint>

struct QLRUserAffairesParts {
    explicit QLRUserAffairesParts(QLRUserPreferences* group);

    QLRAffaireDataStructure mListStructure;
    QLRUserAffairesHandler mListHandler;
    QLRUserDataViewerResourceHandlerProvider mListProvider;
};

class QLRUserAffairesListe : private QLRUserAffairesParts, public QLRUserRecordListe {
public:
    static constexpr std::int16_t kColorField = 3;

    // The group's business-case list while it lives.
    explicit QLRUserAffairesListe(QLRUserPreferences* group);
    ~QLRUserAffairesListe() override;

    // The group's open list; null when none lives.
    static QLRUserAffairesListe* GetGroupListe(QLRUserPreferences& group);

    using QLRDataViewer::SetData;
    void SetData();
    // The name alone at first; the colour column, once shown, 80 points wide.
    bool GetColumnDescription(std::int16_t column, std::uint8_t& show, std::uint8_t& visibleIfNew,
                              std::uint16_t& width, std::uint16_t& minimum, std::uint16_t& maximum, StringPtr title,
                              std::uint16_t& style, std::int16_t& beforeColumn) override;
    // Asks the new name ("Nouveau nom pour l'affaire ?"); onto another business case's, whether to
    // join them; then whether to carry the new name into the accounts (refused, the group's
    // business case and the open accounts' copies are renamed all the same).
    bool RenameRecord(std::int64_t id) override;
    void UpdateAccountRecord(std::int16_t id, ConstStringPtr oldName, QLRCompte& compte, bool create,
                             bool overwrite) override;
    // Onto a name the account already has, its operations move to that business case.
    void RenameInAccount(std::int16_t id, ConstStringPtr oldName, ConstStringPtr newName, QLRCompte& compte) override;
    // Only a business case the account uses nowhere goes.
    void DeleteFromAccount(ConstStringPtr name, QLRCompte& compte) override;
    QLRDetailFilter* NewRecordDetail(std::int16_t id) override;

    QLRUserAffairesHandler& GetHandler() { return mListHandler; }
};

using QLRUserAffairesListView = QLRUserRecordListView_T<QLRUserAffairesListe>;
