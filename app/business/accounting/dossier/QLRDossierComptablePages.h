#pragma once
// The pages of the accounting file for the accountant: the covering letter, the checklist of the
// documents to provide, six blank forms the client fills in for the accountant and four sheets on
// which the accountant reports the changes to the VAT accounts. They print nothing of the accounts
// but the company, the fiscal year and the accountant's names.

#include "framework/foundation/text/CPPString.h"
#include "framework/graphics/CPPrintable.h"
#include "model/records/AccountingRecords.h"

#include <cstdint>
#include <vector>

class CPGraphicEnv;
class CPPrintPage;
class QLRUserPreferences;

class QLRPagesDossierComptableDoc : public CPPrintable {
public:
    QLRPagesDossierComptableDoc(QLRUserPreferences* group, const QLRDossierComptableInfos& infos);

    // One page.
    void GetPageRange(const Rect& pageRect, std::uint16_t& across, std::uint16_t& down, bool& acrossFirst) override;
    // The page frame; the framed pages draw their own page after it.
    void DrawPage(CPPrintDoc* document, CPPrintPage* page, CPGraphicEnv* env, const Rect& pageRect) override;

    // The company (or the group file's name), the fiscal year, today and "- n -" with the page's
    // place in its part.
    void DrawPageFrame(CPPrintPage& page, CPGraphicEnv& env, const Rect& pageRect);
    // Word by word from the pen, each word with the space after it, going to the rectangle's left
    // one line lower before a word that would pass its right; a negative line height is 1.3 times
    // the font's text height.
    virtual void DrawWrappedText(CPGraphicEnv& env, const Rect& rect, ConstStringPtr text, std::int16_t lineHeight);

protected:
    // Arial of that size and style (1 bold).
    void SetFont(CPGraphicEnv& env, std::int16_t size, std::int16_t style);
    // The title of a framed page, centred and underlined.
    void DrawTitle(CPGraphicEnv& env, const Rect& page, ConstStringPtr title);
    static CPPString Item(std::int16_t index);

    QLRUserPreferences* mGroup;
    const QLRDossierComptableInfos& mInfos;
    std::int16_t mFont;
};

class QLRLettreComptableDoc : public QLRPagesDossierComptableDoc {
public:
    using QLRPagesDossierComptableDoc::QLRPagesDossierComptableDoc;
    void DrawPage(CPPrintDoc* document, CPPrintPage* page, CPGraphicEnv* env, const Rect& pageRect) override;
};

class QLRPiecesComptablesDoc : public QLRPagesDossierComptableDoc {
public:
    using QLRPagesDossierComptableDoc::QLRPagesDossierComptableDoc;
    void DrawPage(CPPrintDoc* document, CPPrintPage* page, CPGraphicEnv* env, const Rect& pageRect) override;
    // A check box whose lower-left corner is (x, y) with its shadow, and the text beside it (its part
    // after a carriage return one line lower).
    void DrawCheckItem(CPGraphicEnv& env, std::int16_t x, std::int16_t y, std::int16_t right, ConstStringPtr text);
};

// A column of a form's entry rows: from `left` to `right` (negative: that far from the page's
// right), with its heading's item.
struct QLRDossierColumn {
    std::int16_t left;
    std::int16_t right;
    std::int16_t heading;
};

// What sets a form apart: its texts, its rows' pitch and bottom margin, its columns, and for
// two-line entries the second line's heading.
struct QLRDossierFormLayout {
    std::int16_t title;
    std::int16_t introduction;
    std::int16_t pitch;
    std::int16_t margin;
    std::vector<QLRDossierColumn> columns;
    // 0 for one-line entries.
    std::int16_t secondLine;
    // The VAT sheets end with a total line.
    bool total;
};

class QLRDossierFormDoc : public QLRPagesDossierComptableDoc {
public:
    QLRDossierFormDoc(QLRUserPreferences* group, const QLRDossierComptableInfos& infos,
                      const QLRDossierFormLayout& layout);
    void DrawPage(CPPrintDoc* document, CPPrintPage* page, CPGraphicEnv* env, const Rect& pageRect) override;

protected:
    virtual CPPString Title() const { return Item(mLayout.title); }

private:
    void DrawRow(CPGraphicEnv& env, const Rect& page, std::int16_t y, bool first);

    const QLRDossierFormLayout& mLayout;
};

class QLRFacturesPerteDoc : public QLRDossierFormDoc {
public:
    QLRFacturesPerteDoc(QLRUserPreferences* group, const QLRDossierComptableInfos& infos);
};

class QLRFacturesAEtablirDoc : public QLRDossierFormDoc {
public:
    QLRFacturesAEtablirDoc(QLRUserPreferences* group, const QLRDossierComptableInfos& infos);
};

class QLRFacturesARecevoirDoc : public QLRDossierFormDoc {
public:
    QLRFacturesARecevoirDoc(QLRUserPreferences* group, const QLRDossierComptableInfos& infos);
};

class QLREncoursSalariesDoc : public QLRDossierFormDoc {
public:
    QLREncoursSalariesDoc(QLRUserPreferences* group, const QLRDossierComptableInfos& infos);
};

class QLRAchatsImmobilisesDoc : public QLRDossierFormDoc {
public:
    QLRAchatsImmobilisesDoc(QLRUserPreferences* group, const QLRDossierComptableInfos& infos);
};

class QLRCessionsMaterielDoc : public QLRDossierFormDoc {
public:
    QLRCessionsMaterielDoc(QLRUserPreferences* group, const QLRDossierComptableInfos& infos);
};

// A VAT sheet under its own title.
class QLRModificationsTVADoc : public QLRDossierFormDoc {
public:
    QLRModificationsTVADoc(QLRUserPreferences* group, const QLRDossierComptableInfos& infos, ConstStringPtr title);

protected:
    CPPString Title() const override { return mTitle; }

private:
    CPPString mTitle;
};
