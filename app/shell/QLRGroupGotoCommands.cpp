/*
 * Routes the group's go-to commands from one table that maps a command to a display id and to the
 * way it is validated and processed. GetGroupGotoCommandStatus answers the menu,
 * SelectGroupGotoTarget carries the command out, and qlr_group_goto::Find gives the table's facts
 * without a window; the three go through FindRange, so a changed row reaches them together. A
 * second table gives the sidebar section of a display. The only state kept is the window opener,
 * which must be installed before a kWindow command can open its window.
 */
#include "app/shell/QLRGroupGotoCommands.h"

#include "app/shell/mainwindow/QLRMainWindow.h"
#include "app/shell/mainwindow/QLRMainWindowDisplay.h"
#include "app/shell/mainwindow/QLRMainWindowIds.h"
#include "documents/group/QLRUserPreferences.h"

#include <algorithm>
#include <utility>

namespace {

// Validating and processing are separate answers: a kind can claim a command in one and leave it
// to other handlers in the other. The code below mostly names the exceptions, so a new kind that
// is named nowhere behaves as kShow.
enum class Kind : std::uint8_t {
    kShow,         // validated and processed here: shows the target
    kShowOnly,     // processed here, not validated
    kVatShow,      // as kShow, enabled only with VAT applicable
    kOpenFlags,    // as kShow, but validation answers not handled
    kElsewhere,    // validated here, processed by the group
    kDisabled,     // always disabled, processing does nothing
    kNothing,      // processed here, does nothing
    kWindow,       // validated here; the group opens the accounts it needs, then a window of its own
};

struct GotoRange {
    std::int32_t first;
    std::int32_t last;
    std::int16_t target;  // the first command's; the next commands' follow
    Kind kind = Kind::kShow;
};

// Ranges must not overlap, as the first match wins. A row of several commands needs consecutive
// display ids: {2129, 2133, 3071} shows 3071 for 2129 and 3075 for 2133.
constexpr GotoRange kGotos[] = {
    {2002, 2002, 1900, Kind::kElsewhere}, {2004, 2004, 0, Kind::kElsewhere},
    {2009, 2009, 1004},                   {2010, 2010, 0, Kind::kDisabled},
    {2011, 2011, 1005},                   {2012, 2012, 3102},
    {2013, 2013, 1301},                   {2014, 2014, 1500, Kind::kElsewhere},
    {2015, 2015, 1600},                   {2016, 2016, 1207},
    {2017, 2017, 3092},                   {2018, 2018, 3082},
    {2019, 2019, 0, Kind::kWindow},
    {2020, 2020, 1501, Kind::kElsewhere}, {2021, 2021, 1909, Kind::kShowOnly},
    {2022, 2022, 3107},                   {2023, 2023, 3012},
    {2024, 2024, 3021},                   {2028, 2028, 1001},
    {2030, 2030, 3022},                   {2100, 2100, 3052},
    {2101, 2101, 3032},                   {2102, 2102, 3042},
    {2103, 2103, 3055},                   {2104, 2104, 3059},
    {2105, 2105, 3062},                   {2106, 2106, 3122, Kind::kVatShow},
    {2109, 2109, 3131},                   {2111, 2111, 3140},
    {2112, 2112, 3139},                   {2113, 2114, 3132},
    {2115, 2115, 3123, Kind::kVatShow},   {2116, 2116, 0, Kind::kElsewhere},
    {2117, 2117, 3031},                   {2118, 2118, 3033},
    {2119, 2119, 3034},                   {2120, 2120, 3041},
    {2123, 2123, 3051, Kind::kOpenFlags}, {2124, 2124, 3061},
    {2125, 2127, 3063},                   {2128, 2128, 0, Kind::kElsewhere},
    {2129, 2133, 3071},                   {2134, 2134, 0, Kind::kElsewhere},
    {2135, 2135, 3081},                   {2136, 2139, 3083},
    {2140, 2140, 0, Kind::kElsewhere},    {2141, 2141, 3091},
    {2142, 2145, 3093},                   {2146, 2146, 0, Kind::kElsewhere},
    {2147, 2147, 3101},                   {2148, 2149, 3103},
    {2150, 2151, 0, Kind::kElsewhere},
    {2152, 2152, 3200},                   {2156, 2157, 3134},
    {2158, 2158, 3136},                   {2160, 2160, 3137},
    {2161, 2161, 3054},                   {2162, 2162, 3058},
    {2164, 2164, 1910},
    {2300, 2302, 3910},                   {2303, 2303, 3902},
    {3025, 3025, 1902, Kind::kShowOnly},  {3026, 3026, 1907, Kind::kShowOnly},
    {3027, 3027, 1903, Kind::kShowOnly},  {3028, 3028, 1904, Kind::kShowOnly},
    {3029, 3029, 0, Kind::kNothing},      {3030, 3030, 1905, Kind::kShowOnly},
    {3031, 3031, 0, Kind::kNothing},
};

const GotoRange* FindRange(std::int32_t command) {
    for (const GotoRange& range : kGotos)
        if (command >= range.first && command <= range.last)
            return &range;
    return nullptr;
}

// Marked while the display shown is the target: 2028 also for the accounts list's other ids.
bool IsShown(QLRMainWindow& window, std::int32_t command, std::int16_t target) {
    // Display ids count only while the group is the sidebar's item, and a target of 0 is never
    // marked, whatever id the window reports.
    if (window.GetCurrentItemId() != qlr_item::kGroupe || target == 0)
        return false;
    const std::int16_t shown = window.GetCurrentDisplayId();
    if (command == 2028)
        return shown >= 1001 && shown <= 1003;
    return shown == target;
}

struct SectionRange {
    std::int16_t first;
    std::int16_t last;
    std::int64_t section;
};

// An id in a gap opens no section: 3051 gives 1900 and 3058 gives 3050, but 3052 gives 0.
constexpr SectionRange kSections[] = {
    {1001, 1005, 1000}, {1301, 1399, 1200}, {1500, 1501, 1200}, {1600, 1600, 1000}, {1901, 1908, 1900},
    {1910, 1910, 1900}, {3001, 3001, 1900}, {3011, 3013, 3010}, {3020, 3022, 3010}, {3030, 3034, 3050},
    {3040, 3044, 3050}, {3051, 3051, 1900}, {3057, 3059, 3050}, {3060, 3065, 3060}, {3070, 3075, 1200},
    {3080, 3086, 1200}, {3090, 3096, 1200}, {3100, 3107, 3100}, {3110, 3113, 3110}, {3121, 3124, 3120},
    {3130, 3138, 3120}, {3139, 3139, 3139}, {3151, 3152, 3150}, {3200, 3200, 1900}, {3902, 3902, 3120},
    {3910, 3912, 1700},
};

}  // namespace

namespace qlr_group_goto {

bool Find(std::int32_t command, Answer& answer) {
    const GotoRange* range = FindRange(command);
    if (range == nullptr)
        return false;
    answer = Answer{};
    // The offset is added only to a real target: 2131 gives 3071 + 2 = 3073, while 2151, the
    // second command of a row with target 0, must stay 0 and not become 1.
    if (range->target != 0)
        answer.target = static_cast<std::int16_t>(range->target + (command - range->first));
    answer.validated = range->kind != Kind::kShowOnly && range->kind != Kind::kNothing;
    // A kElsewhere row can still hold a target: the status function uses it to mark the command,
    // as for 2002 while display 1900 is shown.
    answer.processed = range->kind != Kind::kElsewhere;
    if (range->kind == Kind::kDisabled || range->kind == Kind::kNothing)
        answer.target = 0;
    return true;
}

std::int64_t SectionToExpand(std::int16_t displayId) {
    for (const SectionRange& range : kSections)
        if (displayId >= range.first && displayId <= range.last)
            return range.section;
    return 0;
}

}  // namespace qlr_group_goto

// For a command outside the table, or of kind kShowOnly or kNothing, enabled and marked are left
// untouched.
bool GetGroupGotoCommandStatus(QLRMainWindow& window, std::int32_t command, bool& enabled, bool& marked) {
    const GotoRange* range = FindRange(command);
    if (range == nullptr || range->kind == Kind::kShowOnly || range->kind == Kind::kNothing)
        return false;
    QLRUserPreferences* group = window.GetUserPreferences();
    const std::int16_t target =
        range->target != 0 ? static_cast<std::int16_t>(range->target + (command - range->first)) : 0;
    enabled = group != nullptr && range->kind != Kind::kDisabled;
    // Without a group enabled is already false, so the && keeps the null pointer from being used.
    if (range->kind == Kind::kVatShow)
        enabled = enabled && group->IsAuteurTvaRegime1();
    marked = range->kind != Kind::kDisabled && IsShown(window, command, target);
    // The next handlers may still change 2123's flags.
    return range->kind != Kind::kOpenFlags;
}

namespace {

// Built at the first call, so an opener can be installed from another file's static initialiser
// whatever the order; empty until one is.
QLRGroupWindowOpener& WindowOpener() {
    static QLRGroupWindowOpener opener;
    return opener;
}

}  // namespace

void SetGroupWindowOpener(QLRGroupWindowOpener opener) {
    WindowOpener() = std::move(opener);
}

// True means the command is taken, even when nothing is shown: a missing group or a target of 0
// still ends the search for a handler.
bool SelectGroupGotoTarget(QLRMainWindow& window, std::int32_t command) {
    qlr_group_goto::Answer answer;
    if (!qlr_group_goto::Find(command, answer) || !answer.processed)
        return false;
    QLRUserPreferences* group = window.GetUserPreferences();
    // Find has succeeded for this command, so FindRange cannot return null here. Without a group,
    // 2019 falls through to the target test and is taken without effect.
    if (const GotoRange* range = FindRange(command); range->kind == Kind::kWindow && group != nullptr) {
        // The group offers to open the accounts the window counts, then the window opens.
        group->ProcessCommand(command);
        if (WindowOpener())
            WindowOpener()(*group, command);
        return true;
    }
    if (answer.target == 0 || group == nullptr)
        return true;
    // From an account's display the group becomes the sidebar's item first; the display asking
    // goes with it.
    if (window.GetCurrentItemId() != qlr_item::kGroupe)
        window.SelectItem(qlr_item::kGroupe, false, false);
    window.ShowDisplay(answer.target, false);
    return true;
}
