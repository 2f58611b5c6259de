#pragma once
// The numbers the main window goes by: its sidebar items, the displays the shell itself knows and
// its own commands.

#include <cstdint>

// The documents sidebar's items: the welcome item, the open group, the recent groups, the
// group's accounts (1001 for the first account of the group's list, and so on).
namespace qlr_item {
constexpr std::int16_t kHome = 1;
constexpr std::int16_t kGroupe = 6;
constexpr std::int16_t kFirstRecent = 901;
constexpr std::int16_t kLastRecent = 999;
constexpr std::int16_t kFirstCompte = 1001;

constexpr bool IsRecent(std::int16_t id) {
    return id >= kFirstRecent && id <= kLastRecent;
}
constexpr bool IsCompte(std::int16_t id) {
    return id >= kFirstCompte;
}
}  // namespace qlr_item

// Displays the shell names.
namespace qlr_display {
// The home page, shown by the welcome item.
constexpr std::int16_t kHomePage = 1;
constexpr std::int16_t kComptesList = 1001;
constexpr std::int16_t kGroupPreferences = 1901;
constexpr std::int16_t kCompteList = 2001;
constexpr std::int16_t kComptePortefeuille = 2400;
constexpr std::int16_t kCompteTitres = 2401;
constexpr std::int16_t kComptePreferences = 2901;
}  // namespace qlr_display

// The main window's own commands, and the group file commands of the "Fichier" menu.
namespace qlr_main_window_command {
// "À propos de Quillora…" in "Aide" (F1).
constexpr std::int32_t kAbout = 1;
constexpr std::int32_t kNewCompte = 2;
constexpr std::int32_t kOpenCompte = 3;
constexpr std::int32_t kClose = 4;
constexpr std::int32_t kQuit = 10;
constexpr std::int32_t kImport = 500;
constexpr std::int32_t kHome = 970;
constexpr std::int32_t kNewGroup = 1024;
constexpr std::int32_t kOpenGroup = 1025;
constexpr std::int32_t kCalculator = 1026;
constexpr std::int32_t kNewPlacement = 1031;
constexpr std::int32_t kNewEmprunt = 1032;
constexpr std::int32_t kCloseComptes = 1035;
constexpr std::int32_t kNewMainWindow = 9391;
constexpr std::int32_t kBack = 9392;
constexpr std::int32_t kForward = 9393;
constexpr std::int32_t kSidebar = 9394;
// "Groupes récents", one command per entry of the list.
constexpr std::int32_t kFirstRecentGroup = 9401;
constexpr std::int32_t kLastRecentGroup = 9410;
}  // namespace qlr_main_window_command
