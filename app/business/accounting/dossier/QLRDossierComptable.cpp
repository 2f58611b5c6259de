/*
 * Prints the yearly accounting file as one document: a cover followed by the pages that the
 * settings choose. GetPageRange turns the settings into a page count for each slot, and DrawPage
 * walks those counts to find which slot a page belongs to, so the range must be asked for before
 * drawing and again after the settings change. The page documents are all built in the
 * constructor, chosen or not, and draw only when their slot is reached. The cover is a free
 * function that needs only the group, the settings and a graphic environment.
 */
#include "app/business/accounting/dossier/QLRDossierComptable.h"

#include "app/business/reports/QLRReportFrame.h"
#include "documents/group/QLRUserPreferences.h"
#include "framework/graphics/CPGraphicEnv.h"
#include "model/records/AccountRecords.h"

namespace {

constexpr std::int16_t kCoverTexts = 650;
constexpr std::int16_t kCoverTitle = 2;
constexpr std::int16_t kCoverYear = 25;
constexpr std::int16_t kSheetTexts = 651;
constexpr std::int16_t kCoverBold = 1;
// The three parts of the file by their slots, each numbering its pages from 1.
constexpr std::size_t kPartEnds[] = {1, 8, 12};

// The space is added only after a non-empty first part, so a town without a postcode isn't
// indented. Two empty parts give an empty text, which the cover skips.
CPPString Joined(ConstStringPtr first, ConstStringPtr second) {
    CPPString text = CPPString::FromPString(first);
    if (text.Length() > 0)
        text.Append(CPPString::FromCString(" "));
    text.Append(second);
    return text;
}

// An empty value gives no text at all, not even the label, so that the cover drops the line
// instead of printing "Fax : " alone.
CPPString Labelled(const char* label, ConstStringPtr value) {
    if (value[0] == 0)
        return CPPString();
    CPPString text = CPPString::FromCString(label);
    text.Append(value);
    return text;
}

}  // namespace

// CPPrintable is the first base, so it is already constructed when `this` is handed to
// CPPrintHandler. Since mInfos is a reference, the settings passed in must live as long as this
// object. The four VAT sheets share one class and differ here only by their title.
QLRDossierComptable::QLRDossierComptable(QLRUserPreferences* group, const QLRDossierComptableInfos& infos,
                                         CPPrintFormat* format)
    : CPPrintHandler(this, format),
      mLettre(group, infos),
      mPieces(group, infos),
      mFacturesPerte(group, infos),
      mFacturesAEtablir(group, infos),
      mFacturesARecevoir(group, infos),
      mEncoursSalaries(group, infos),
      mAchatsImmobilises(group, infos),
      mCessionsMateriel(group, infos),
      mTVANormal(group, infos, CPPString::FromStringList(kSheetTexts, 76)),
      mTVAReduit(group, infos, CPPString::FromStringList(kSheetTexts, 77)),
      mTVADeductible(group, infos, CPPString::FromStringList(kSheetTexts, 78)),
      mTVAImmobilisations(group, infos, CPPString::FromStringList(kSheetTexts, 79)),
      mGroup(group),
      mInfos(infos) {}

// Slots count from 1 to kSlots and the argument isn't checked. The order of this table is the
// printing order and must agree with the indexes GetPageRange uses and with kPartEnds: slot 6, for
// instance, is the employees' form.
QLRPagesDossierComptableDoc& QLRDossierComptable::Slot(std::size_t slot) {
    QLRPagesDossierComptableDoc* slots[kSlots] = {&mLettre,           &mPieces,           &mFacturesPerte,
                                                  &mFacturesAEtablir, &mFacturesARecevoir, &mEncoursSalaries,
                                                  &mAchatsImmobilises, &mCessionsMateriel, &mTVANormal,
                                                  &mTVAReduit,        &mTVADeductible,    &mTVAImmobilisations};
    return *slots[slot - 1];
}

void QLRDossierComptable::GetPageRange(const Rect&, std::uint16_t& across, std::uint16_t& down, bool& acrossFirst) {
    // Counts are rebuilt from zero at each call, so a slot that is no longer chosen disappears
    // when the settings change.
    mCounts.fill(0);
    if (mInfos.optionLetter != 0)
        mCounts[0] = 1;
    if (mInfos.optionListePieces != 0) {
        // Slot 6 is missing from this list because it has its own option, which matters only when
        // the checklist itself is chosen.
        for (std::size_t slot : {2, 3, 4, 5, 7, 8})
            mCounts[slot - 1] = 1;
        if (mInfos.optionEmployes != 0)
            mCounts[5] = 1;
    }
    if (mInfos.optionModificationsTVA != 0)
        for (std::size_t slot = 9; slot <= 12; ++slot)
            mCounts[slot - 1] = 1;
    // Starts at 1 for the cover. With every option set this gives 1 + 1 + 7 + 4 = 13 pages.
    std::uint16_t pages = 1;
    for (std::uint16_t count : mCounts)
        pages = static_cast<std::uint16_t>(pages + count);
    across = 1;
    down = pages;
    acrossFirst = true;
}

void QLRDossierComptable::DrawPage(CPPrintDoc* document, CPPrintPage* page, CPGraphicEnv* env, const Rect& pageRect) {
    if (env == nullptr || page == nullptr)
        return;
    if (page->GetPageNumber() == 1) {
        DrawDossierCoverPage(mGroup, mInfos, *env, pageRect);
        return;
    }
    // The index counts the pages after the cover and shrinks as slots are passed. With everything
    // chosen, page 5 starts at 4; the letter leaves 3, which becomes its number within the second
    // part, and slots 2 and 3 bring it to 1, so slot 4 draws it as page 3 of that part.
    std::int32_t index = page->GetPageNumber() - 1;
    std::size_t slot = 1;
    for (std::size_t end : kPartEnds) {
        // The page's place within the part it falls in.
        CPPrintPage numbered(static_cast<std::int16_t>(index), page->IsColor());
        for (; slot <= end; ++slot) {
            const std::uint16_t count = mCounts[slot - 1];
            // A slot that isn't chosen has a count of 0 and can't match, so it is stepped over
            // without using up a page. A page beyond the last one draws nothing.
            if (index >= 1 && index <= count) {
                Slot(slot).DrawPage(document, &numbered, env, pageRect);
                return;
            }
            index -= count;
        }
    }
}

void DrawDossierCoverPage(QLRUserPreferences* group, const QLRDossierComptableInfos& infos, CPGraphicEnv& env,
                          const Rect& page) {
    QLRUserAddress address;
    if (group != nullptr)
        group->GetUserAddress(address);
    ResetReportColors(env);
    const std::int16_t font = ReportFont();
    const auto mid = static_cast<std::int16_t>((page.top + page.bottom) / 2);
    env.SetTextAttributes(font, 30, kCoverBold, 0);
    env.DrawTextCentered(page.left, page.right, static_cast<std::int16_t>(mid - 40), ReportCompanyName(group));
    env.SetTextAttributes(font, 20, kCoverBold, 0);
    env.DrawTextCentered(page.left, page.right, mid, CPPString::FromStringList(kCoverTexts, kCoverTitle));
    env.SetTextAttributes(font, 16, 0, 0);
    env.DrawTextCentered(
        page.left, page.right, static_cast<std::int16_t>(mid + 35),
        ReportPeriodTitle(CPPString::FromStringList(kCoverTexts, kCoverYear), infos.debutExercice, infos.finExercice));

    // The address from the bottom up; an empty line takes no room.
    const CPPString lines[] = {
        Labelled("Email : ", address.email),       Labelled("Fax : ", address.fax),
        Labelled("Tel : ", address.phone),         Joined(address.cp, address.town),
        CPPString::FromPString(address.address2), CPPString::FromPString(address.address1),
        Joined(address.firstName, address.lastName)};
    // The lines are listed lowest first and y moves up 12 for each one printed. With a bottom of
    // 800 and three lines, they stand at 795, 783 and 771, and the company name goes above them at
    // 759.
    auto y = static_cast<std::int16_t>(page.bottom - 5);
    env.SetTextAttributes(font, 10, 0, 0);
    for (const CPPString& line : lines) {
        if (line.Length() == 0)
            continue;
        env.DrawText(page.left, y, line);
        y = static_cast<std::int16_t>(y - 12);
    }
    if (address.company[0] != 0) {
        env.SetTextAttributes(font, 10, kCoverBold, 0);
        env.DrawText(page.left, y, address.company);
    }

    // The firm's name goes above the accountant's, 12 higher; without an accountant it takes the
    // bottom line itself.
    auto accountant = static_cast<std::int16_t>(page.bottom - 5);
    if (infos.comptable[0] != 0) {
        env.SetTextAttributes(font, 10, 0, 0);
        env.DrawTextRight(page.right, accountant, infos.comptable);
        accountant = static_cast<std::int16_t>(page.bottom - 17);
    }
    if (infos.cabinet[0] != 0) {
        env.SetTextAttributes(font, 10, kCoverBold, 0);
        env.DrawTextRight(page.right, accountant, infos.cabinet);
    }
}

// The caller receives a new object and must keep `infos` alive for as long as it is used.
QLRDossierComptable* MakeDossierComptable(QLRUserPreferences* group, const QLRDossierComptableInfos& infos,
                                          CPPrintFormat* format) {
    return new QLRDossierComptable(group, infos, format);
}

// The settings base comes before the file in the list of bases, so mSettings already exists when
// the file binds its reference to it. The group's values loaded afterwards, and those later given
// to SetInfos, are seen through that same reference. Without a group the settings keep their
// initial contents.
QLRDossierComptableEdition::QLRDossierComptableEdition(QLRUserPreferences* group, CPPrintFormat* format)
    : QLRDossierComptable(group, mSettings, format) {
    if (group != nullptr)
        group->GetDossierComptableInfos(mSettings);
}
