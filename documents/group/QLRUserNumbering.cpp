// The numbers the group gives its documents: the purchase series, and the counters of quotes,
// delivery notes and invoices.

#include "documents/group/QLRUserPreferences.h"

#include "framework/foundation/text/CPPString.h"
#include "model/objects/QLRNoFactureVarProvider.h"

#include <array>

namespace {

constexpr int kNumberLength = 12;

struct AchatSeries {
    std::uint32_t* next;
    unsigned char* format;
};

// The series in the order they are tried.
std::array<AchatSeries, 3> SeriesOf(QLRUserAchatsPrefs& prefs) {
    return {{{&prefs.next1, prefs.format1}, {&prefs.next2, prefs.format2}, {&prefs.next3, prefs.format3}}};
}

// A stored format holds at most 31 characters, whatever its length byte says.
CPPString FormatOf(const unsigned char* format) {
    return CPPString::FromPStringTruncated(format, 31);
}

// The whole expansion, cut to 12 characters.
void ExpandNumber(ConstStringPtr format, std::uint32_t counter, CPDate date, StringPtr number) {
    ExpandNumberFormat(format, counter, date, number);
    if (number[0] > kNumberLength)
        number[0] = kNumberLength;
}

}  // namespace

bool QLRUserPreferences::ProposeAchatNumber(ConstStringPtr code, CPDate date, StringPtr number) {
    if (code[0] == 0)
        return false;
    QLRUserAchatsPrefs prefs;
    GetAchatsPrefs(prefs);
    for (const AchatSeries& series : SeriesOf(prefs)) {
        const CPPString format = FormatOf(series.format);
        if (format.Length() != 0 && PStringBeginsWith(format, code, false)) {
            ExpandNumber(format, *series.next, date, number);
            return true;
        }
    }
    return false;
}

bool QLRUserPreferences::ConsumeAchatNumber(ConstStringPtr number, CPDate date) {
    if (number[0] == 0)
        return false;
    const CPPString first = CPPString::FromSubstring(number, 1, 1);
    QLRUserAchatsPrefs prefs;
    GetAchatsPrefs(prefs);
    for (const AchatSeries& series : SeriesOf(prefs)) {
        const CPPString format = FormatOf(series.format);
        if (format.Length() == 0 || !EqualPStrings(CPPString::FromSubstring(format, 1, 1), first, false))
            continue;
        // The whole expansion: a series whose numbers are cut never advances this way.
        Str255 expected;
        ExpandNumberFormat(format, *series.next, date, expected);
        if (!EqualPStrings(expected, number, false))
            return false;
        ++*series.next;
        SetAchatsPrefs(prefs);
        return true;
    }
    return false;
}

namespace {

// A kind's counter and format in the invoicing preferences.
void NextNumber(QLRUserPreferences& group, std::uint32_t QLRUserFacturesPrefs::*next,
                unsigned char (QLRUserFacturesPrefs::*format)[32], std::uint32_t& counter, CPDate date,
                StringPtr number, bool advance) {
    QLRUserFacturesPrefs prefs;
    group.GetFacturesPrefs(prefs);
    counter = prefs.*next;
    if (advance) {
        ++(prefs.*next);
        group.SetFacturesPrefs(prefs);
    }
    ExpandNumber(FormatOf(prefs.*format), counter, date, number);
}

}  // namespace

void QLRUserPreferences::GetNextNoDevis(std::uint32_t& counter, CPDate date, StringPtr number, bool advance) {
    NextNumber(*this, &QLRUserFacturesPrefs::nextNoDevis, &QLRUserFacturesPrefs::formatNoDevis, counter, date,
               number, advance);
}

void QLRUserPreferences::GetNextNoBL(std::uint32_t& counter, CPDate date, StringPtr number, bool advance) {
    NextNumber(*this, &QLRUserFacturesPrefs::nextNoBL, &QLRUserFacturesPrefs::formatNoBL, counter, date, number,
               advance);
}

void QLRUserPreferences::GetNextNoFacture(std::uint32_t& counter, CPDate date, StringPtr number, bool advance) {
    NextNumber(*this, &QLRUserFacturesPrefs::nextNoFacture, &QLRUserFacturesPrefs::formatNoFacture, counter, date,
               number, advance);
}
