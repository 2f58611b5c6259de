#pragma once
// The list of the group's budget lines: the name, the colour (after a swatch of it) and the
// categories placed under each line. A double click on the categories, or "Catégories associées",
// chooses them; "Détail" lists the operations of a line's categories. Budget lines live in the
// group alone: nothing reaches the accounts.

#include "app/account/analyses/QLRCompteColorListView.h"
#include "app/group/QLRUserDataViewer.h"
#include "app/group/analyses/QLRUserRecordListes.h"
#include "model/descriptors/ListDescriptors.h"

#include <cstdint>

class QLRDetailFilter;

// The third column reads the line's categories, in the tree's order, joined by ", ".
class QLRUserPostesProvider : public CPDataViewerResourceProvider {
public:
    static constexpr std::int16_t kCategoriesColumn = 3;

    QLRUserPostesProvider(CPResourceSet* postes, CPDataStructure* structure);
    // The record's name and colour, then the categories, which no field of the record holds.
    std::int16_t CountColumns() override { return kCategoriesColumn; }
    StringPtr GetCellText(std::int32_t index, std::int16_t column, StringPtr text) override;

    // The names of the categories placed under the line.
    static void GetCategoriesText(CPResourceSet& postes, std::int16_t poste, StringPtr text);

private:
    CPResourceSet* mPostes;
};

class QLRUserPostesListe : private QLRUserListeParts_T<QLRPosteDataStructure, QLRUserPostesProvider>,
                           public QLRUserPlainListe {
public:
    static constexpr std::int16_t kColorField = 2;

    explicit QLRUserPostesListe(QLRUserPreferences* group);

    using QLRDataViewer::SetData;
    void SetData();
    // Three columns: "Nom" 250, "Couleur" 80 to the left, "Catégories" 300 (up to 1024) to the left.
    bool GetColumnDescription(std::int16_t column, std::uint8_t& show, std::uint8_t& visibleIfNew,
                              std::uint16_t& width, std::uint16_t& minimum, std::uint16_t& maximum, StringPtr title,
                              std::uint16_t& style, std::int16_t& beforeColumn) override;
    // A double click on the categories chooses them.
    bool ClickCell(std::int32_t row, std::int16_t column, Point point, bool doubleClick,
                   std::uint16_t modifiers) override;
    // "Détail" (9050): the operations of the line at that position of the set.
    void EditListRecord(std::int32_t index) override { ShowBudgetLineDetail(index); }
    void GetRecordName(std::int16_t id, StringPtr name) override;

    // The categories of each selected line, chosen among the group's: those chosen leave any
    // other line, those no longer chosen go back to the root.
    void ChooseCategories(std::int32_t command) override;
    // After "Souhaitez-vous ouvrir tous les comptes Pro ?" when some are closed, a detail window
    // of the line's operations with their running balance.
    virtual void ShowBudgetLineDetail(std::int32_t position);
    // The detail's filter of the line at that position (the caller's), none for no line.
    QLRDetailFilter* NewBudgetLineDetailFilter(std::int32_t position);

private:
    QLRUserPreferences* mGroup;  // not owned
};

// As the group's other lists (the rounded swatch then the colour's name); a line of colour 0 shows
// the number.
class QLRUserPostesListView : public QLRUserRecordListView_T<QLRUserPostesListe> {
public:
    QLRUserPostesListView(QLRUserPreferences* group, CPDataViewer* viewer, CPPaneContainer* window,
                          CPPaneContainer* parent, std::uint32_t id, std::int32_t left, std::int32_t top,
                          std::int32_t width, std::int32_t height, std::uint32_t resizeFlags);

    void GetCellText(std::int32_t line, std::int16_t columnId, StringPtr text) override;
    void DrawCell(CPGraphicEnv* env, std::int32_t line, std::int16_t columnId, const Rect& rect, std::uint16_t style,
                  bool selected) override;

private:
    // Colour 0 is no colour of the line's.
    bool WithoutColor(std::int32_t line, std::int16_t columnId);
};
