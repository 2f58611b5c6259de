#pragma once
// The list under the forecast's curve in which the user ticks, sorts, edits and deletes the
// simulation items: its column header (kept in the account's preferences as record 10004), the
// list itself, the column chooser in its corner and the strip below it.

#include "framework/lists/CPListHeader.h"
#include "framework/lists/CPListWithHeaderView.h"
#include "framework/views/CPView.h"

#include <cstdint>

class CPMenu;
class QLRCompte;
class QLRCompteTresor;

namespace tresor_simu_column {
constexpr std::int16_t kEnabled = 1;
constexpr std::int16_t kType = 2;
constexpr std::int16_t kLibelle = 3;
constexpr std::int16_t kStart = 4;
constexpr std::int16_t kEnd = 5;
constexpr std::int16_t kPeriod = 6;
constexpr std::int16_t kMontant = 7;
}  // namespace tresor_simu_column

class QLRCompteTresorSimuHeader : public CPListHeader {
public:
    static constexpr std::int16_t kRecordID = 10004;

    // The stored columns of the account, then the defaults for those missing.
    QLRCompteTresorSimuHeader(QLRCompte& compte, QLRCompteTresor& module);
    // The columns back into the account as "Simulations (colonnes)".
    ~QLRCompteTresorSimuHeader() override;

    void Read(CPStream& stream, const CPDataEncoding& encoding) override;
    CPListView* GetListView() override;
    // Adds the default columns missing, keeps the check column shown and gives the module the font.
    void Refresh() override;
    bool GetSort(std::int16_t& primary, bool& ascending, std::int16_t& secondary, bool& secondaryAscending) override;
    bool SetSort(std::int16_t primary, bool ascending, std::int16_t secondary, bool secondaryAscending) override;
    void Store();

private:
    QLRCompte& mCompte;
    QLRCompteTresor& mModule;
};

class QLRCompteTresorSimuListView : public CPListWithHeaderView {
public:
    QLRCompteTresorSimuListView(QLRCompte& compte, QLRCompteTresor& module, CPPaneContainer* parent,
                                std::uint32_t id, std::int32_t left, std::int32_t top, std::int32_t width,
                                std::int32_t height);
    ~QLRCompteTresorSimuListView() override;

    CPListHeader* GetHeader() override;
    // Drawn lines from 1 are the module's items in order.
    void GetCellText(std::int32_t line, std::int16_t columnId, StringPtr text) override;
    void DrawCell(CPGraphicEnv* env, std::int32_t line, std::int16_t columnId, const Rect& rect, std::uint16_t style,
                  bool selected) override;
    // A click on the check column ticks or unticks; a double click elsewhere edits the record.
    bool AcceptsCellEdit(std::int32_t line, std::int16_t columnId, Point point, bool doubleClick,
                         std::uint16_t modifiers) override;
    // A row from 0, as clicks give it.
    void CellAction(std::int32_t line, std::int16_t columnId);
    bool ValidateCommand(std::int32_t command, bool& enabled, bool& marked) override;
    void ListenToMessage(CPBroadcaster& broadcaster, OSType kind, std::int32_t number, void* parameter) override;

private:
    QLRCompte& mCompte;
    QLRCompteTresor& mModule;
};

// The corner's column chooser.
class QLRCompteTresorSimuDisplayView : public CPListWithHeaderDisplayView {
public:
    static constexpr std::int16_t kOriginalLayoutList = 284;

    QLRCompteTresorSimuDisplayView(QLRCompteTresor& module, QLRCompteTresorSimuListView* list, std::uint32_t id);
    ~QLRCompteTresorSimuDisplayView() override;

    bool Click(CPGraphicEnv* env, PanePoint point, std::int16_t button, std::int16_t clickCount,
               std::uint16_t modifiers) override;
    // Every titled column, ticked when shown, then a separator and "Présentation d'origine".
    void BuildColumnMenu(CPMenu& menu);
    void ChooseColumnMenuItem(std::int16_t item);

private:
    QLRCompteTresor& mModule;
};

// The strip under the list, whose "Préférences" pop-up opens the account's preferences on the
// categories or automatic operations page.
class QLRCompteTresorSimuBottomView : public CPView, public CPListener {
public:
    static constexpr std::int16_t kHeight = 20;
    static constexpr std::int16_t kButtonWidth = 80;

    QLRCompteTresorSimuBottomView(QLRCompte& compte, QLRCompteTresor& module, CPPaneContainer* parent,
                                  std::uint32_t id, std::int32_t left, std::int32_t top, std::int32_t width,
                                  bool bevel);
    ~QLRCompteTresorSimuBottomView() override;

    void Draw(CPGraphicEnv* env, const PaneRect& area, const PaneRect& update) override;
    bool Click(CPGraphicEnv* env, PanePoint point, std::int16_t button, std::int16_t clickCount,
               std::uint16_t modifiers) override;
    // Item 1 opens page 4, item 2 page 10; anything else nothing.
    void ChoosePreferencesItem(std::int16_t item);
    void ListenToMessage(CPBroadcaster& broadcaster, OSType kind, std::int32_t number, void* parameter) override;

private:
    QLRCompte& mCompte;
    QLRCompteTresor& mModule;
    bool mBevel;
};
