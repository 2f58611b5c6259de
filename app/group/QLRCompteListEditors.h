#pragma once
// The list editors of an account's own records: payment modes, chequebooks, automatic and
// predefined operations, predefined split lines, transfer destinations, bank-label rules, saved
// selections, dictionary and securities. All ten follow one members table (set, descriptor,
// records of the page setup, sort and column header, visible columns, cell words, detail); each
// account display that shows one derives its editor's name from it and builds its list view.

#include "app/group/QLRListColumns.h"
#include "framework/lists/CPDataViewerPanes.h"
#include "framework/lists/CPDataViewerResourceProvider.h"
#include "model/viewers/QLRDataViewer.h"

#include <cstdint>
#include <memory>
#include <span>

class CPResourceStructure;
class QLRCompte;
class QLRUserPreferences;

// The account's detail window on the operations that use one of its payment modes, chequebooks
// or automatic operations. The detail module installs its own; until then nothing opens.
enum class QLRCompteDetailKind { kNone, kMode, kChequier, kAutomatique };

class QLRCompteRecordDetail {
public:
    virtual ~QLRCompteRecordDetail() = default;
    // With the running balance column when asked; true when a detail window opened.
    virtual bool Open(QLRCompte& compte, QLRCompteDetailKind kind, std::int16_t id, bool showBalance);
};

QLRCompteRecordDetail& GetCompteRecordDetail();
// Null puts back the one that opens nothing.
void SetCompteRecordDetail(QLRCompteRecordDetail* detail);

// One editor of the table.
struct QLRCompteListMember {
    CPResourceSet* (QLRCompte::*set)();
    std::unique_ptr<CPResourceStructure> (*makeStructure)(QLRCompte& compte);
    std::int16_t pageSetupID;
    std::int16_t sortID;
    std::int16_t columnHeaderID;
    std::span<const QLRListColumn> columns;
    // The words of a cell for the framework's text of its field (read as a number where the
    // field holds one); false keeps that text.
    bool (*cellText)(std::int16_t column, ConstStringPtr shown, StringPtr text);
    QLRCompteDetailKind detail;
};

namespace qlr_compte_list {
extern const QLRCompteListMember kModes;
extern const QLRCompteListMember kChequiers;
extern const QLRCompteListMember kOpAutos;
extern const QLRCompteListMember kOpPreds;
extern const QLRCompteListMember kSousOpPreds;
extern const QLRCompteListMember kDestinations;
extern const QLRCompteListMember kLibellesBancaires;
extern const QLRCompteListMember kSelections;
extern const QLRCompteListMember kDico;
extern const QLRCompteListMember kTitres;
}  // namespace qlr_compte_list

// The descriptor and the provider, made before the viewer and gone after it.
struct QLRCompteListEditorParts {
    QLRCompteListEditorParts(QLRCompte& compte, const QLRCompteListMember& member);
    virtual ~QLRCompteListEditorParts();

    std::unique_ptr<CPResourceStructure> mEditorStructure;
    std::unique_ptr<CPDataViewerResourceProvider> mEditorProvider;
};

// The record viewer of one account list: the account's page setup and preferences keep its
// layout; what it does not take goes to the current group, then to the account. "Détail" (9050)
// opens the first selected record's detail, for the members that have one.
class QLRCompteListEditor : protected QLRCompteListEditorParts, public QLRDataViewer {
public:
    QLRCompteListEditor(QLRCompte* compte, const QLRCompteListMember& member);

    QLRCompte* GetCompte() const { return mCompte; }
    const QLRCompteListMember& GetMember() const { return mMember; }

    // The viewer shows the list; rows can be dragged out of it.
    using QLRDataViewer::SetData;
    virtual void SetData();
    bool GetColumnDescription(std::int16_t column, std::uint8_t& show, std::uint8_t& visibleIfNew,
                              std::uint16_t& width, std::uint16_t& minimum, std::uint16_t& maximum, StringPtr title,
                              std::uint16_t& style, std::int16_t& beforeColumn) override;
    bool FindCommandStatus(std::int32_t command, bool& enabled, bool& checked) override;
    bool ObeyCommand(std::int32_t command) override;
    void EditListRecord(std::int32_t index) override;
    // The detail of the record at that position, with its balance; false for the members without.
    virtual bool OpenRecordDetail(std::int32_t position);

protected:
    QLRCompteListEditor(QLRCompte* compte, const QLRCompteListMember& member,
                        std::unique_ptr<CPDataViewerResourceProvider> provider);

private:
    QLRCompte* mCompte;  // not owned
    const QLRCompteListMember& mMember;
};

class QLRCompteModesListe : public QLRCompteListEditor {
public:
    explicit QLRCompteModesListe(QLRCompte* compte);
};
class QLRCompteChequiersListe : public QLRCompteListEditor {
public:
    explicit QLRCompteChequiersListe(QLRCompte* compte);
};
class QLRCompteOpAutosListe : public QLRCompteListEditor {
public:
    explicit QLRCompteOpAutosListe(QLRCompte* compte);
};
class QLRCompteOpPredsListe : public QLRCompteListEditor {
public:
    explicit QLRCompteOpPredsListe(QLRCompte* compte);
};
class QLRCompteSousOpPredsListe : public QLRCompteListEditor {
public:
    explicit QLRCompteSousOpPredsListe(QLRCompte* compte);
};
class QLRCompteLibelleBancaireListe : public QLRCompteListEditor {
public:
    explicit QLRCompteLibelleBancaireListe(QLRCompte* compte);
};
class QLRCompteSelectionsListe : public QLRCompteListEditor {
public:
    explicit QLRCompteSelectionsListe(QLRCompte* compte);
};
class QLRCompteDicoListe : public QLRCompteListEditor {
public:
    explicit QLRCompteDicoListe(QLRCompte* compte);
};

// The destinations add the column "Chemin d'accès": the full path of the account file each one
// resolves to, "?" when none is found.
class QLRCompteDestinationsListe : public QLRCompteListEditor {
public:
    static constexpr std::int16_t kPathColumn = 2;
    explicit QLRCompteDestinationsListe(QLRCompte* compte);
};

// The securities add "Actualiser les cours par Internet…" (3203), always offered.
class QLRCompteTitresListe : public QLRCompteListEditor {
public:
    static constexpr std::int32_t kUpdateCours = 3203;
    explicit QLRCompteTitresListe(QLRCompte* compte);
    bool FindCommandStatus(std::int32_t command, bool& enabled, bool& checked) override;
    bool ObeyCommand(std::int32_t command) override;
};

// The list view of an account list: no focus ring, rows alternating as the current group says,
// stored values shown in words.
class QLRCompteRecordsListView : public CPDataViewerListView {
public:
    QLRCompteRecordsListView(QLRUserPreferences* group, QLRCompteListEditor* editor, CPPaneContainer* window,
                      CPPaneContainer* parent, std::uint32_t id, std::int32_t left, std::int32_t top,
                      std::int32_t width, std::int32_t height, std::uint32_t resizeFlags);

    void GetCellText(std::int32_t line, std::int16_t columnId, StringPtr text) override;

protected:
    QLRUserPreferences* mGroup;  // not owned
    QLRCompteListEditor* mEditor;
};

// The colour column of the payment modes: a swatch beside the colour's name.
class QLRCompteModesListView : public QLRCompteRecordsListView {
public:
    static constexpr std::int16_t kColorColumn = 16;

    using QLRCompteRecordsListView::QLRCompteRecordsListView;
    void GetCellText(std::int32_t line, std::int16_t columnId, StringPtr text) override;
    void DrawCell(CPGraphicEnv* env, std::int32_t line, std::int16_t columnId, const Rect& rect, std::uint16_t style,
                  bool selected) override;

    // The swatch of a colour cell, and the cell in which the name then goes.
    static Rect SwatchRect(const Rect& cell);
    static Rect NameRect(const Rect& cell);

private:
    // The group's colour of the row's mode; false when the group holds no such colour.
    bool RowColor(std::int32_t line, RGBColor& color, StringPtr name);
};
