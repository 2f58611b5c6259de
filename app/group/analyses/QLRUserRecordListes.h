#pragma once
// The group's record lists of its analyses: the four category lists (all, income, expenses,
// savings), the category families and the allocations. Each is a group viewer over its set with
// the record's descriptor, the group's handler of the set and a provider over both (parts made
// before the viewer); it chooses its columns, reads its window title from string list 360, carries
// renames and deletions into the group's accounts as its records are kept there, and opens the
// detail of a record's operations across the group. Their views draw the colour column with a
// swatch.

#include "app/account/analyses/QLRCompteColorListView.h"
#include "app/account/analyses/QLRCompteRecordListes.h"
#include "app/group/QLRListColumns.h"
#include "app/group/QLRUserDataViewer.h"
#include "documents/group/QLRUserPreferences.h"
#include "documents/group/QLRUserSets.h"
#include "model/descriptors/GroupDescriptors.h"
#include "model/descriptors/ListDescriptors.h"

#include <cstdint>
#include <span>

class QLRDetailFilter;

// What one list differs in.
struct QLRUserListeSpec {
    std::int16_t pageSetupID;
    std::int16_t sortID;
    std::int16_t columnHeaderID;
    // The viewer carries its changes into the accounts.
    bool updatesComptes;
    std::span<const QLRListColumn> columns;
    // String list 360's window title, ^1 the group file's name.
    std::int16_t titleItem;
};

class QLRUserRecordListe : public QLRUserDataViewer {
public:
    QLRUserRecordListe(QLRUserPreferences* group, const QLRUserListeSpec& spec);

    // The list's columns at first; the user's order exists but starts hidden.
    bool GetColumnDescription(std::int16_t column, std::uint8_t& show, std::uint8_t& visibleIfNew,
                              std::uint16_t& width, std::uint16_t& minimum, std::uint16_t& maximum, StringPtr title,
                              std::uint16_t& style, std::int16_t& beforeColumn) override;
    // "Détail" (9050): the operations of the record at that index (from 1), across the group.
    void EditListRecord(std::int32_t index) override;
    // The detail of the record of that index: when some professional account is not open, the
    // user is asked whether to open them all; the detail then opens over those that are. False
    // for an index without a record.
    virtual bool OpenRecordDetail(std::int32_t index);
    // A new filter of the record's operations, its balance shown; the caller's.
    virtual QLRDetailFilter* NewRecordDetail(std::int16_t id) = 0;
    void GetRecordName(std::int16_t id, StringPtr name) override;

    // "^1 (Liste des …)" with the group file's name.
    void GetWindowTitle(StringPtr title);
    CPResourceSet* GetListedSet() const { return mSet; }

protected:
    // The viewer takes the parts; its rows may be reordered by hand; the window is titled.
    void BindParts(CPDataStructure* structure, CPDataViewerResourceProvider* provider, CPResourceSet* set);

private:
    const QLRUserListeSpec& mSpec;
    CPResourceSet* mSet = nullptr;
};

// ---- Categories ----

// The "Type" column reads as the category's kind in the group's words.
class QLRUserCategoriesProvider : public QLRUserDataViewerResourceHandlerProvider {
public:
    using QLRUserDataViewerResourceHandlerProvider::QLRUserDataViewerResourceHandlerProvider;
    StringPtr GetCellText(std::int32_t index, std::int16_t column, StringPtr text) override;
};

struct QLRUserCategoriesParts {
    QLRUserCategoriesParts(QLRUserPreferences* group, CPResourceSet* set);

    QLRCategorieDataStructure mListStructure;
    QLRUserCategorieHandler mListHandler;
    QLRUserCategoriesProvider mListProvider;
};

class QLRUserCategoriesListe : private QLRUserCategoriesParts, public QLRUserRecordListe {
public:
    static constexpr std::int16_t kColorField = 5;

    // The listed set must outlive the list.
    QLRUserCategoriesListe(QLRUserPreferences* group, CPResourceSet* set, const QLRUserListeSpec& spec);

    using QLRDataViewer::SetData;
    void SetData();
    // Asks the new name; onto another category's, whether to join them; then whether to carry the
    // new name into the accounts (refused, the group's category is renamed all the same).
    bool RenameRecord(std::int64_t id) override;
    void UpdateAccountRecord(std::int16_t id, ConstStringPtr oldName, QLRCompte& compte, bool create,
                             bool overwrite) override;
    // An account's category of the old name takes the new one, or merges into the one bearing it.
    void RenameInAccount(std::int16_t id, ConstStringPtr oldName, ConstStringPtr newName, QLRCompte& compte) override;
    // Only a category the account uses nowhere goes.
    void DeleteFromAccount(ConstStringPtr name, QLRCompte& compte) override;
    QLRDetailFilter* NewRecordDetail(std::int16_t id) override;

    QLRUserCategorieHandler& GetHandler() { return mListHandler; }
};

// Every category of the group.
class QLRUserListeAllCategories : public QLRUserCategoriesListe {
public:
    explicit QLRUserListeAllCategories(QLRUserPreferences* group);
};

// The categories of one type, the list being its own sub-set of the group's categories.
template <typename SubSet>
class QLRUserTypedCategoriesListe_T : public SubSet, public QLRUserCategoriesListe {
public:
    QLRUserTypedCategoriesListe_T(QLRUserPreferences* group, const QLRUserListeSpec& spec)
        : SubSet(dynamic_cast<CPResourceSet_T<Categorie>*>(group->GetCategoriesSet())),
          QLRUserCategoriesListe(group, this, spec) {}

    using QLRUserCategoriesListe::GetName;
    using QLRUserCategoriesListe::SetData;
};

class QLRUserListeRecettes : public QLRUserTypedCategoriesListe_T<QLRUserRecettesCategoriesSet> {
public:
    explicit QLRUserListeRecettes(QLRUserPreferences* group);
};

class QLRUserListeDepenses : public QLRUserTypedCategoriesListe_T<QLRUserDepensesCategoriesSet> {
public:
    explicit QLRUserListeDepenses(QLRUserPreferences* group);
};

class QLRUserListeEpargne : public QLRUserTypedCategoriesListe_T<QLRUserEpargneCategoriesSet> {
public:
    explicit QLRUserListeEpargne(QLRUserPreferences* group);
};

// ---- Families ----

// The family's fields, then "Catégories": the names of its categories in its order, ", " between
// them, within a text's 255 characters.
class QLRUserFamillesStructure : public QLRCatFamilyDataStructure {
public:
    static constexpr std::int16_t kCategoriesField = 4;

    QLRUserFamillesStructure(CPResourceSet* families, CPResourceSet* categories);
    std::int16_t GetFieldCount() override { return kCategoriesField; }
    void GetFieldName(std::int16_t n, StringPtr name) override;
    void GetFieldText(const void* record, std::int16_t n, StringPtr text, bool raw) override;

private:
    CPResourceSet* mCategories;
};

struct QLRUserFamillesParts {
    explicit QLRUserFamillesParts(QLRUserPreferences* group);

    QLRUserFamillesStructure mListStructure;
    CPDataViewerResourceProvider mListProvider;
};

// The families: no copy in the accounts; "Catégories associées" (9052, or a double click in the
// categories column) chooses each selected family's categories.
class QLRUserFamillesListe : private QLRUserFamillesParts, public QLRUserRecordListe {
public:
    static constexpr std::int16_t kColorField = 3;

    explicit QLRUserFamillesListe(QLRUserPreferences* group);

    using QLRDataViewer::SetData;
    void SetData();
    // For each selected family: its categories unchecked move to "Catégories non affectées", the
    // checked ones into it (out of any other family); cancelled, the family stays as it was.
    void ChooseCategories(std::int32_t command) override;
    bool ClickCell(std::int32_t row, std::int16_t column, Point point, bool doubleClick,
                   std::uint16_t modifiers) override;
    void UpdateAccountRecord(std::int16_t, ConstStringPtr, QLRCompte&, bool, bool) override {}
    void RenameInAccount(std::int16_t, ConstStringPtr, ConstStringPtr, QLRCompte&) override {}
    void DeleteFromAccount(ConstStringPtr, QLRCompte&) override {}
    QLRDetailFilter* NewRecordDetail(std::int16_t id) override;

    // The family's categories chosen (the selected family at that record index, from 1).
    void ChooseFamilyCategories(std::int16_t famille);
};

// ---- Allocations ----

struct QLRUserAffectationsParts {
    explicit QLRUserAffectationsParts(QLRUserPreferences* group);

    QLRAffectationDataStructure mListStructure;
    QLRUserAffectationHandler mListHandler;
    QLRUserDataViewerResourceHandlerProvider mListProvider;
};

class QLRUserAffectationsListe : private QLRUserAffectationsParts, public QLRUserRecordListe {
public:
    static constexpr std::int16_t kColorField = 3;

    // Registers with the group as its allocation list, until it goes.
    explicit QLRUserAffectationsListe(QLRUserPreferences* group);
    ~QLRUserAffectationsListe() override;

    using QLRDataViewer::SetData;
    void SetData();
    // As the categories' rename, with the allocations' questions.
    bool RenameRecord(std::int64_t id) override;
    void UpdateAccountRecord(std::int16_t id, ConstStringPtr oldName, QLRCompte& compte, bool create,
                             bool overwrite) override;
    // Onto a name the account already has, its operations move to that allocation.
    void RenameInAccount(std::int16_t id, ConstStringPtr oldName, ConstStringPtr newName, QLRCompte& compte) override;
    void DeleteFromAccount(ConstStringPtr name, QLRCompte& compte) override;
    QLRDetailFilter* NewRecordDetail(std::int16_t id) override;

    QLRUserAffectationHandler& GetHandler() { return mListHandler; }
};

// The views: the colour column shows a rounded swatch and the colour's name; no focus ring, rows
// alternating as the group says.
template <typename Liste>
class QLRUserRecordListView_T : public QLRCompteColorListView {
public:
    QLRUserRecordListView_T(QLRUserPreferences* group, CPDataViewer* viewer, CPPaneContainer* window,
                            CPPaneContainer* parent, std::uint32_t id, std::int32_t left, std::int32_t top,
                            std::int32_t width, std::int32_t height, std::uint32_t resizeFlags)
        : QLRCompteColorListView(group, false, Liste::kColorField, viewer, window, parent, id, left, top, width,
                                 height, resizeFlags) {
        SetSwatchRadius(4);
    }
};

using QLRUserCategoriesListView = QLRUserRecordListView_T<QLRUserCategoriesListe>;
using QLRUserFamillesListView = QLRUserRecordListView_T<QLRUserFamillesListe>;
using QLRUserAffectationsListView = QLRUserRecordListView_T<QLRUserAffectationsListe>;
