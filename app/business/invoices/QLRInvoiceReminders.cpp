/*
 * Writes one reminder letter for each selected document from a template, then records the reminder
 * in the document. GenerateReminders settles what concerns the whole batch first (folder, notice,
 * confirmation, template), so that giving up at one of these steps leaves the documents as they
 * were. RemindDocument then takes one document at a time: it raises the count in a copy, derives
 * the letter's name from that count, writes and opens the letter, and stores the copy last.
 */
#include "app/business/invoices/QLRInvoiceReminders.h"

#include "app/business/invoices/QLRFactureVariables.h"
#include "app/business/invoices/QLRUserFactures.h"
#include "documents/group/QLRUserPreferences.h"
#include "framework/foundation/core/CPPrompts.h"
#include "framework/foundation/io/CPFileOperations.h"
#include "framework/foundation/io/CPFileSpec.h"
#include "framework/foundation/text/CPPString.h"
#include "framework/foundation/text/DateText.h"
#include "model/records/Facture.h"

#include <string>
#include <vector>

namespace {

// String list 606: the invoice list's questions.
constexpr std::int16_t kReminderTexts = 606;
constexpr std::int16_t kNotAllUnsettledInvoices = 26;
constexpr std::int16_t kGenerateQuestion = 27;
constexpr std::int16_t kLetterName = 28;
// The group's reminder templates.
constexpr std::int16_t kReminderTemplates = 21;

CPPString Decimal(std::uint32_t value) {
    return CPPString::FromCString(std::to_string(value).c_str());
}

// What follows the template's base name (".xml"), which the letter keeps so that its
// application opens it.
CPPString TemplateExtension(const CPFileSpec& modele) {
    // With "Lettre.xml" the whole name has 10 characters and the base 6, so 4 characters are taken
    // from position 7, counted from 1. A name without an extension gives an empty string.
    const CPPString whole = GetFileSpecName(modele, true);
    const CPPString base = GetFileSpecName(modele, false);
    if (whole.Length() <= base.Length())
        return CPPString();
    return CPPString::FromSubstring(whole.GetPtr(), base.Length() + 1, whole.Length() - base.Length());
}

// The letter "<numero> - Relance <n>" in the folder; false when no file can be named so.
bool LetterFile(const CPFileSpec& folder, const FactureHeader& header, const CPPString& extension, CPFileSpec& letter) {
    CPPString name = CPPString::FromStringList(kReminderTexts, kLetterName);
    ReplaceParam(name.GetPtr(), 1, header.numero);
    ReplaceParam(name.GetPtr(), 2, Decimal(header.relances).GetPtr());
    name += extension.GetPtr();
    Str255 fileName{};
    if (!FileNameFromOutsideName(name.GetPtr(), fileName))
        return false;
    MakeFileSpecInFolder(folder, fileName, letter);
    return true;
}

void RemindDocument(QLRUserPreferences& group, std::uint32_t position, const CPFileSpec& folder,
                    const CPFileSpec& modele) {
    const CPDate now = GetCurrentCPDate();
    Facture former;
    // The former state is kept apart because ChangeFacture wants both the state before and the
    // state after.
    group.ReadFacture(position, former);
    Facture facture = former;
    FactureHeader& header = facture.header;
    // Raised before the letter is named, so the name bears the new number: a document already
    // reminded once gets letter 2.
    ++header.relances;
    CPFileSpec letter;
    // A letter of that number already there (made by hand, say) leaves the document alone.
    if (!LetterFile(folder, header, TemplateExtension(modele), letter) || FileSpecIsFile(letter) ||
        FolderSpecExists(letter))
        return;
    QLRFactureVariables variables(facture, group);
    // Nothing is stored yet: when the letter fails, the raised count goes away with the copy.
    if (!variables.FillTemplate(modele, letter))
        return;
    OpenFileSpec(letter);
    CPDate* const dates[] = {&header.relance1, &header.relance2, &header.relance3};
    // There are three date fields: reminder 2 fills dates[1], which is relance2, and from the
    // fourth on only the count advances.
    if (header.relances >= 1 && header.relances <= 3)
        *dates[header.relances - 1] = now;
    group.ChangeFacture(position, former, facture);
}

}  // namespace

void GenerateReminders(QLRUserFactures& module) {
    QLRUserPreferences& group = module.GetUserPreferences();
    // Copied once, so both loops work on the same rows even if the list's selection moves
    // meanwhile.
    const std::vector<FacturesDataItem> rows = module.GetSelectedItems();
    CPFileSpec folder;
    if (!group.GetRelancesFolder(folder))
        return;
    bool notAllUnsettledInvoices = false;
    for (const FacturesDataItem& row : rows) {
        if (row.type != FacturesDataItem::kDocument)
            continue;
        FactureHeader header;
        group.ReadFactureHeader(row.id, header);
        if (header.etat != FactureHeader::kFacture || header.soldee != 0)
            notAllUnsettledInvoices = true;
    }
    // A notice only: quotes, delivery notes and settled invoices in the selection still get their
    // letter if the question below is accepted.
    if (notAllUnsettledInvoices)
        ShowInfoAlertRes(kReminderTexts, kNotAllUnsettledInvoices);
    CPPString question = CPPString::FromStringList(kReminderTexts, kGenerateQuestion);
    ReplaceParam(question.GetPtr(), 1, Decimal(static_cast<std::uint32_t>(rows.size())).GetPtr());
    if (!AskOkCancel(question.GetPtr()))
        return;
    CPFileSpec modele;
    if (!group.ChooseModele(kReminderTemplates, modele, false, true))
        return;
    for (const FacturesDataItem& row : rows)
        if (row.type == FacturesDataItem::kDocument)
            RemindDocument(group, row.id, folder, modele);
}
