#pragma once
// The accounting file the user of a company group hands to the accountant at the end of the
// fiscal year: a cover, then the pages its settings choose, in three parts that number their pages
// each from 1: the covering letter, the checklist with its forms, the four VAT sheets. The file
// reads the caller's settings, not a copy.

#include "app/business/accounting/dossier/QLRDossierComptablePages.h"
#include "framework/graphics/CPPrinting.h"

#include <array>
#include <cstdint>

class QLRDossierComptable : public CPPrintable, public CPPrintHandler {
public:
    static constexpr std::size_t kSlots = 12;

    QLRDossierComptable(QLRUserPreferences* group, const QLRDossierComptableInfos& infos, CPPrintFormat* format);

    // The cover and one page a chosen slot.
    void GetPageRange(const Rect& pageRect, std::uint16_t& across, std::uint16_t& down, bool& acrossFirst) override;
    // Page 1 the cover, then the chosen slots in order.
    void DrawPage(CPPrintDoc* document, CPPrintPage* page, CPGraphicEnv* env, const Rect& pageRect) override;

    // The pages of slot 1 to 12 (0 while not chosen).
    std::uint16_t GetSlotCount(std::size_t slot) const { return mCounts.at(slot - 1); }

private:
    QLRPagesDossierComptableDoc& Slot(std::size_t slot);

    QLRLettreComptableDoc mLettre;
    QLRPiecesComptablesDoc mPieces;
    QLRFacturesPerteDoc mFacturesPerte;
    QLRFacturesAEtablirDoc mFacturesAEtablir;
    QLRFacturesARecevoirDoc mFacturesARecevoir;
    QLREncoursSalariesDoc mEncoursSalaries;
    QLRAchatsImmobilisesDoc mAchatsImmobilises;
    QLRCessionsMaterielDoc mCessionsMateriel;
    QLRModificationsTVADoc mTVANormal;
    QLRModificationsTVADoc mTVAReduit;
    QLRModificationsTVADoc mTVADeductible;
    QLRModificationsTVADoc mTVAImmobilisations;
    std::array<std::uint16_t, kSlots> mCounts{};
    QLRUserPreferences* mGroup;
    const QLRDossierComptableInfos& mInfos;
};

// A file that keeps its settings itself, starting from those the group stores: the one a display
// shows and prints again as its settings change.
class QLRDossierComptableSettings {
protected:
    QLRDossierComptableInfos mSettings;
};

class QLRDossierComptableEdition : private QLRDossierComptableSettings, public QLRDossierComptable {
public:
    QLRDossierComptableEdition(QLRUserPreferences* group, CPPrintFormat* format);

    const QLRDossierComptableInfos& GetInfos() const { return mSettings; }
    void SetInfos(const QLRDossierComptableInfos& infos) { mSettings = infos; }
};

// The cover: the company (or the group file's name), "Dossier comptable" and the fiscal year in
// the middle, the company's address from the bottom up at the left, the accountant at the right.
void DrawDossierCoverPage(QLRUserPreferences* group, const QLRDossierComptableInfos& infos, CPGraphicEnv& env,
                          const Rect& page);

// The group's accounting file of those settings.
QLRDossierComptable* MakeDossierComptable(QLRUserPreferences* group, const QLRDossierComptableInfos& infos,
                                          CPPrintFormat* format);
