#pragma once
// The record editors of the account's and the group's lists: one operation per dialog, each
// editing the record (and its name) in place and answering whether the user confirmed. The
// dialogs come with the operation editing and record editor subsystems; until then every editor
// answers "cancelled", which the sets take as a cancel: nothing added or written. Tests install
// editors of their own.

#include "framework/foundation/core/CPDrawingTypes.h"
#include "framework/foundation/text/CPTypes.h"

#include <cstdint>
#include <vector>

template <typename T>
class CPArray_T;
class CPResourceSet;
class Facture;
class QLRDocumentObject;
class QLRCompte;
class QLRUserPreferences;
struct Affectation;
struct Article;
struct CPFileSpec;
struct Categorie;
struct Chequier;
struct DeclarationTVA;
struct Devise;
struct Immobilisation;
struct LibelleTelematique;
struct Mode;
struct OpPredefinie;
struct OperationAuto;
struct PlacementEmprunt;
struct QLROpenEvent;
struct QLRTVAMultipleItem;
struct Poste;
struct QLRExternLink;
struct QLRSelectionMask;
struct QLRFacturesSelMask;
struct FactureSummary;
struct Simulation;
struct SousOpPredefinie;
struct TauxTVA;
struct Titre;
struct UserAffaire;
struct UserCatFamily;
struct UserCompte;
struct UserTiers;

// The number format the editors of amounts show: the group's decimals and thousands separator.
struct QLRNumberFormat {
    std::int16_t decimales = 2;
    bool milliers = false;
};

class QLREditorServices {
public:
    virtual ~QLREditorServices() = default;

    // `hasFamily` makes the family pop-up active on `familyID` (0 none, written back on OK);
    // `focusNumber` puts the focus on the account number rather than the name. `colorPosition` is
    // where the colour chooser opens, kept between two openings.
    virtual bool EditCategorieDialog(StringPtr name, Categorie& record, bool hasFamily, std::int16_t& familyID,
                                     bool focusNumber, const QLRNumberFormat& format, Point* colorPosition);
    virtual bool EditAffectationDialog(StringPtr name, Affectation& record, const QLRNumberFormat& format,
                                       Point* colorPosition);
    virtual bool EditModeDialog(QLRCompte* compte, StringPtr name, Mode& record, const QLRNumberFormat& format,
                                Point* colorPosition);
    virtual bool EditChequierDialog(StringPtr name, Chequier& record);
    // `focusCompte` selects the account number rather than the name at opening; `position` is the
    // group's remembered dialog position.
    virtual bool EditTauxTVADialog(StringPtr name, TauxTVA& record, bool focusCompte, const QLRNumberFormat& format,
                                   Point* position);
    virtual bool EditSousOpPredefinieDialog(QLRCompte* compte, StringPtr name, SousOpPredefinie& record);
    virtual bool EditLibelleTelematiqueDialog(QLRCompte* compte, StringPtr name, LibelleTelematique& record);
    virtual bool EditSimulationDialog(QLRCompte* compte, StringPtr name, Simulation& record);
    // `focus` is the modules' request to put the focus on the security's price.
    virtual bool EditTitreDialog(QLRCompte* compte, StringPtr name, Titre& record, bool focus);
    // With the split-line ids and the loan record, which the dialog edits too.
    virtual bool EditOperationAutoDialog(QLRCompte* compte, StringPtr name, OperationAuto& record,
                                         CPArray_T<std::int16_t>& splits, bool& hasLoan, PlacementEmprunt& loan);
    virtual bool EditOpPredefinieDialog(QLRCompte* compte, StringPtr name, OpPredefinie& record,
                                        CPArray_T<std::int16_t>& splits);
    // The account's and the group's mask editor. Rename mode 1 offers "Renommer" (an existing
    // saved record); the list modes and the split-line search are offered only where the caller
    // allows them; the last flag ticks the split-line search whatever the mask says.
    virtual bool EditCompteSelectionMask(QLRCompte* compte, StringPtr name, QLRSelectionMask& mask,
                                         std::uint8_t renameMode, bool listModes, bool splitLines,
                                         bool forceSplitLines);
    // The invoices' mask editor: rename mode 1 for a saved selection of the group, 0 for a list's.
    virtual bool EditFacturesSelectionMask(QLRUserPreferences* groupe, StringPtr name, QLRFacturesSelMask& mask,
                                           std::uint8_t renameMode);
    // The editor of a quote, delivery note or invoice: 1 when the user validated (the document
    // and the summary's operation request then hold the result), 0 when cancelled.
    virtual std::int16_t RunFactureEditor(QLRUserPreferences* groupe, Facture& facture, bool isNew,
                                          QLRDocumentObject* documentContext, FactureSummary& summary, bool divide,
                                          double totalLimit);
    virtual bool EditUserSelectionMask(QLRUserPreferences* groupe, StringPtr name, QLRSelectionMask& mask,
                                       std::uint8_t renameMode, bool listModes, bool splitLines,
                                       bool forceSplitLines);
    // A third party of an account shows no external ids: only with `withExternIDs` the dialog
    // links it to the group's address books, with the texts of its person and company entries
    // (in/out). `focusNumber` puts the focus on the account number. `position` is where the
    // colour chooser opens, kept between two openings.
    virtual bool EditTiersDialog(QLRUserPreferences* groupe, StringPtr name, UserTiers& record, bool withExternIDs,
                                 StringPtr personID, StringPtr companyID, bool focusNumber,
                                 const QLRNumberFormat& format, Point* position);
    virtual bool EditAffaireDialog(StringPtr name, UserAffaire& record, const QLRNumberFormat& format,
                                   Point* position);
    // The destination chooser of a transfer ("Choisissez une destination :"): true with the
    // destination's id, or with 0 when the user asks for a new destination; false when cancelled.
    virtual bool ChooseTargetDialog(QLRCompte* compte, std::int16_t& targetID, Point* position);
    // The cheque-book chooser (`prompt`: "Choisissez un chéquier :"): true with the book's id,
    // false when cancelled.
    virtual bool ChooseChequierDialog(QLRCompte* compte, ConstStringPtr prompt, std::int16_t& chequierID);
    // One of the accounts (without the one passed in when `leaveOut`): true with it chosen.
    virtual bool ChooseAccount(const std::vector<QLRCompte*>& comptes, QLRCompte*& compte, bool leaveOut);
    // Account files: true with the chosen ones, in list order, in the receiver.
    virtual bool ChooseAccountFiles(const std::vector<CPFileSpec>& files, std::vector<CPFileSpec>& receiver);
    // An operation's amount spread over several VAT rates: true with the lines and their VAT total
    // (and the amount) updated; false when cancelled.
    virtual bool EditMultipleTVADialog(QLRUserPreferences* groupe, CPResourceSet* tauxTVA,
                                       CPArray_T<QLRTVAMultipleItem>& lines, double& totalTVA, double& montant,
                                       double montantTVA, double montantTTC);
    // The investment and loan calculator on the record, with "Annuler" when `withCancel`: true
    // when the user confirmed the calculation.
    virtual bool EditPlacementEmpruntDialog(PlacementEmprunt& record, bool withCancel);
    // The review of an account's pending events, where the user marks each removed or postponed;
    // false: do not carry them out.
    virtual bool ReviewOpenEventsDialog(QLRCompte* compte, CPArray_T<QLROpenEvent>& events);

    // The group's own lists. An account's entry in the group, with the group file it is found from.
    virtual bool EditCompteEntryDialog(QLRUserPreferences* groupe, StringPtr name, const CPFileSpec& groupFile,
                                       UserCompte& record);
    // `milliers`: the current group writes a thousands separator.
    virtual bool EditDeviseDialog(StringPtr name, Devise& record, bool milliers);
    virtual bool EditPosteDialog(QLRUserPreferences* groupe, StringPtr name, Poste& record, Point* colorPosition);
    virtual bool EditColorDialog(StringPtr name, RGBColor& color, Point* position);
    virtual bool EditDeclarationTVADialog(QLRUserPreferences* groupe, StringPtr name, DeclarationTVA& record);
    virtual bool EditImmobilisationDialog(QLRUserPreferences* groupe, StringPtr name, Immobilisation& record,
                                          const QLRNumberFormat& format, Point* position);
    // The format's decimals are the articles' (4).
    virtual bool EditArticleDialog(QLRUserPreferences* groupe, StringPtr name, Article& record,
                                   const QLRNumberFormat& format, Point* position);
    virtual bool EditCatFamilyDialog(StringPtr name, UserCatFamily& record, bool focusCompte, Point* position);
    virtual bool EditExternLinkDialog(StringPtr name, QLRExternLink& record);
    // The formula that fills budget amounts: true with the formula typed.
    virtual bool EditBudgetFormulaDialog(StringPtr formula);
};

// The editors in use: the installed ones, else those that answer "cancelled".
QLREditorServices& GetEditorServices();
// Null puts the cancelling editors back.
void SetEditorServices(QLREditorServices* editors);
