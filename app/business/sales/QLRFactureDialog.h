#pragma once
// The editor of one quote, delivery note or invoice (dialog 1504). It works on a copy of the
// document: the kind switcher keeps the dates, numbers and addresses of each kind, the entry row
// edits the selected line in place, the totals and the balance follow every change, numbers are
// proposed from the group's counters and drawn only when the document is validated or printed,
// and the caller's document and summary change only on OK.

#include "app/business/invoices/QLRArticlesSubResourceSet.h"
#include "app/business/sales/QLRFactureItems.h"
#include "app/group/dialogs/QLRVenteTauxTVASubResourceSet.h"
#include "documents/group/QLRUserSets.h"
#include "framework/dialogs/CPDialog.h"
#include "framework/dialogs/CPDialogComboItem.h"
#include "framework/dialogs/CPDialogItem.h"
#include "framework/dialogs/CPDialogPopUpItem.h"
#include "framework/dialogs/CPDialogTextItem.h"
#include "model/records/BusinessPreferenceRecords.h"
#include "model/records/CompanyRecords.h"
#include "model/records/Facture.h"

#include <array>
#include <cstdint>
#include <memory>

class QLRDocumentObject;
class QLRUserPreferences;
struct FactureSummary;

// The kind and quote state that entry n of the kind pop-up stands for; 0, 0 for a separator.
struct FactureKindEntry {
    std::uint8_t kind;
    std::uint8_t state;
};
FactureKindEntry FactureKindOfEntry(std::int16_t entry);
std::int16_t FactureEntryOfKind(std::uint8_t kind, std::uint8_t state);

// The stored code of the payment terms at 1-based position n of their pop-up, and back (a code
// the list lacks shows position 1).
std::uint8_t FactureTermsCodeAt(std::int16_t position);
std::int16_t FactureTermsPositionOf(std::uint8_t code);
// The due date of the terms from the base date; `typed` is the date given for terms 1 (0: none).
CPDate ComputeFactureDueDate(std::uint8_t code, CPDate base, CPDate typed);

// The number of a kind (1 quote, 2 delivery note, 3 invoice) for the date: proposed from the
// kind's counter, or, with `advance`, drawn (the counter moves on). A drawn number that another
// document of the kind already holds is passed over for the next one. Gives the counter used.
std::uint32_t MakeFactureKindNumber(QLRUserPreferences& group, std::uint8_t kind, CPDate date, StringPtr number,
                                    bool advance);

class QLRFactureDialogClass : public CPDialog {
public:
    explicit QLRFactureDialogClass(QLRUserPreferences& group);
    ~QLRFactureDialogClass() override;

    // What the items read.
    QLRUserPreferences& GetGroup() { return mGroup; }
    Facture& GetFacture() { return mFacture; }
    bool IsVATApplicable() const { return mVAT; }
    std::int16_t GetColumn(std::int16_t n) const { return mColumns[static_cast<std::size_t>(n)]; }
    // The catalogue articles, as the article pop-up lists them.
    QLRArticlesSubResourceSet& GetArticleIndex() { return mArticles; }
    QLRFactureLignesListItem& GetLignesList() { return mLignes; }

    // ---- The entry row.
    void ClearLineEntry();
    void FillLineEntryFromReference(std::int16_t article);
    void FillLineEntryFromArticle(std::int16_t article, bool designationFirst);
    void StoreLineEntry();
    void LoadLineEntry();
    void UpdateTotals();
    void SetLineKind(std::int16_t kind, bool withTexts);
    void AppendLine();
    void InsertLine();
    void DeleteLine();
    // The loop's handling of the article pop-up and of a choice in the list, and the amount shown
    // while an article line is edited.
    void HandleArticleChoice(std::int16_t previousEntry);
    void HandleLineChoice();
    // The row becomes the selected one and the entry row shows its line.
    void SelectLine(std::int16_t row);
    void RefreshLineAmount();
    std::int16_t GetSelectedRow() const { return mSelectedRow; }
    std::int16_t GetEditedArticle() const { return mArticleID; }

    // ---- The document.
    void LoadDocument(const Facture& document, bool isNew);
    // Takes the items back into the working copy, draws an automatic number, and copies the
    // result into `out` when given; `final` is the validation's.
    void SaveDocument(Facture* out, bool isNew, bool final);
    void SetDocumentKind(std::uint8_t kind, std::uint8_t state, bool hasLivraison);
    FactureKindEntry GetKindPopup() const;
    void SetKindPopup(std::uint8_t kind, std::uint8_t state);
    std::uint8_t GetTermsCode() const;
    void SetTermsPopup(std::uint8_t code);
    void ComputeDueDate();
    // The label the editor proposes: the kind's name (a credit note's by its lines), " - " and
    // the client's name.
    void BuildDefaultLabel(StringPtr label);
    // Item 12 follows the proposal while it still shows the label the editor last wrote; true
    // when it was replaced.
    bool RefreshDefaultLabel();
    // The client takes the document: its addresses (a generic client's from a contact picked in
    // its directory) and, unless quiet, a refresh from its address book when the user wants it.
    void SelectClient(std::int16_t id, bool quiet);
    // After validation: changed addresses and a discount common to all lines offered to the
    // client's record, then the record offered to its address book.
    void UpdateClientRecord();
    void GetOperationRequest(FactureSummary& summary) const;

    // The run; 1 on validation, 0 on cancel.
    std::int16_t Run(Facture& document, bool isNew, QLRDocumentObject* documentContext, FactureSummary& summary,
                     bool divide, double totalLimit);

    // A run that ends by an exception after it drew a new document's number gives the number
    // back when nothing used it.
    void GiveBackUnusedNumber();

private:
    void FillColumns();
    bool IsAutoNumberCancelBlocked() const { return mIsNew && mNumberDrawn; }
    // Item 7's text as the kind's number; the automatic number drawn first when it still shows.
    void TakeNumber(bool draw);
    void ProposeNumber(std::uint8_t kind, CPDate date, bool warnWhenMoved);
    CPDate& KindDate(std::uint8_t kind);
    unsigned char* KindNumber(std::uint8_t kind);
    void ShowAddress(const FactureAddress& address);
    // The client copy's addresses and delivery flag into the document and the items.
    void TakeClientAddresses();
    void ReadAddress(FactureAddress& address);
    void ShowReminderDates();
    void SelectFirstFieldOfPage();
    bool HandleItem(std::int16_t item, Facture& document, bool isNew,
                    QLRDocumentObject* documentContext, FactureSummary& summary, bool divide, double totalLimit,
                    bool& validated);
    void RefreshState(bool isNew);
    void RefreshOperationItems();
    void RefreshTitle();
    void ComputeDocumentTotals();
    void CopyDocumentKindTo(std::int16_t item, QLRDocumentObject* documentContext);

    QLRUserPreferences& mGroup;
    QLRUserFacturesPrefs mPrefs;
    Facture mFacture;
    bool mVAT;
    CPResourceSet* mTiers;
    std::int16_t mClientID = 0;
    UserTiers mClient;
    std::int32_t mTiersCount = 0;
    std::int16_t mShownClient = 0;
    QLRVenteTauxTVASubResourceSet mVentes;
    QLRUserClientsSet mClients;
    QLRArticlesSubResourceSet mArticles;

    bool mIsNew = false;
    bool mAutoNumber = false;
    bool mNumberDrawn = false;
    std::uint32_t mCounter = 0;
    Str255 mProposed{};
    // The draw this run made for a new document, to give back when the run fails.
    std::uint8_t mDrawnKind = 0;
    std::uint32_t mDrawnCounter = 0;
    bool mDocumentMade = false;
    bool mTickedForDelivery = false;

    std::uint8_t mOpenKind = 0;
    FactureAddress mOpenBilling;
    FactureAddress mOpenDelivery;
    bool mOpenHasLivraison = false;

    std::uint8_t mKind = 0;
    std::uint8_t mState = 0;
    bool mDelivery = false;

    double mLastTotal = 0.0;
    std::int16_t mSelectedRow = -1;
    std::int16_t mArticleID = 0;
    Str255 mDefaultLabel{};
    Str255 mTurnNumber{};
    std::array<std::int16_t, 7> mColumns{};
    std::uint32_t mChoosePosition = 0xFFFFFFFFu;

    CPDialogPopUpItem mKindPopup;
    CPDialogDateTextItem mDate;
    CPDialogTextItem mNumber;
    CPResourceSetComboItem mClientCombo;
    CPDialogTextItem mLibelle;
    CPDialogTextItem mReference;
    CPDialogTabItem mTabs;
    std::array<std::unique_ptr<CPDialogTextItem>, 8> mAddress;
    CPDialogCheckBox mDeliveryBox;
    QLRFactureReferenceItem mLineReference;
    CPDialogTextItem mLineDesignation;
    QLRFactureDesignationPopUpItem mLineArticle;
    CPDialogNumTextItem mLineQuantity;
    CPDialogNumTextItem mLinePU;
    QLRFactureTauxTVAPopUpItem mLineTaux;
    CPDialogLongTextItem mLineRemise;
    QLRFactureMontantTextItem mLineMontant;
    QLRFactureHeaderItem mHeader;
    QLRFactureLignesListItem mLignes;
    QLRFactureTotauxItem mTotaux;
    std::array<std::unique_ptr<CPDialogTextItem>, 4> mComments;
    CPDialogTextItem mNii;
    CPDialogPopUpItem mTerms;
    CPDialogDateTextItem mEcheance;
    CPDialogNumTextItem mSolde;
    CPDialogMinMaxLongTextItem mRelances;
    CPDialogCheckBox mOperation;
    QLRFactureComptePopUpItem mCompte;
    CPMonthsComboItem mMois;
    CPDialogCheckBox mPayment;
    CPResourceSetComboItem mMode;
    CPDialogRadioButton mDuSolde;
    CPDialogRadioButton mDe;
    CPDialogNumTextItem mMontant;
    std::array<std::unique_ptr<CPDialogInvisibleItem>, 4> mMarkers;
};

// Runs the editor on the document; 1 when the user validated (the document and the summary's
// first six fields then hold the result), 0 when the user cancelled (both unchanged). With
// `divide`, an invoice whose total including VAT exceeds `totalLimit` cannot be validated.
std::int16_t RunFactureDialog(QLRUserPreferences& group, Facture& document, bool isNew,
                              QLRDocumentObject* documentContext, FactureSummary& summary, bool divide,
                              double totalLimit);
