// The securities' prices: the price document the user fills in (written, read back, and read
// again from its link whenever the pending events run), and the maker's web price service.

#include "documents/account/QLRCompte.h"

#include "framework/foundation/core/CPException.h"
#include "framework/foundation/core/CPPrompts.h"
#include "framework/foundation/io/CPFileStream.h"
#include "framework/foundation/io/CPFormattedStream.h"
#include "framework/foundation/text/CPPString.h"
#include "framework/foundation/text/DateText.h"
#include "framework/foundation/text/NumberText.h"
#include "framework/storage/sets/CPResourceSet.h"
#include "model/context/QLRInternetServices.h"
#include "model/context/QLRWebPageReceiver.h"
#include "model/records/SecurityRecords.h"
#include "platform/text/TextServices.h"

#include <cstring>
#include <exception>

namespace {

constexpr std::int16_t kDocumentErrors = 351;
constexpr std::int16_t kPriceFormatError = 15;
constexpr std::int16_t kQuestions = 353;
constexpr std::int16_t kLocatePriceDocument = 61;
// "Récupération des cours sur Internet" and the endings of the update of every price.
constexpr std::int16_t kPricesList = 439;
constexpr std::int16_t kFetchingPrices = 15;
constexpr std::int16_t kOneErrorWithText = 16;
constexpr std::int16_t kOneError = 17;
constexpr std::int16_t kErrorsWithText = 18;
constexpr std::int16_t kSeveralErrors = 19;
// Name, code, purchase price and sale price, in that order: WriteTitresPriceDocument lays the
// fields out so and ReadTitresPrices indexes them by position, so a change to one needs the same
// change to the other.
constexpr int kPriceFields = 4;

// The codes are Pascal strings, so element 0 is the length and zero means that the security has no
// such code.
bool HasCode(const Titre& titre) {
    return titre.codeISIN[0] != 0 || titre.codeSICOVAM[0] != 0;
}

// One of the security's codes, exactly.
bool HasCodeEqualTo(const Titre& titre, ConstStringPtr code) {
    // Each stored code is checked for being empty before it is compared; otherwise an empty
    // argument would match the first security that lacks one of its codes.
    return (titre.codeSICOVAM[0] != 0 && EqualPStrings(titre.codeSICOVAM, code, true)) ||
           (titre.codeISIN[0] != 0 && EqualPStrings(titre.codeISIN, code, true));
}

// The fields of the record at the stream's position, counted, the first four kept; the record is
// passed whole. False when the stream ended with it.
bool ReadRecord(CPTabCrStream& text, Str255 (&fields)[kPriceFields], int& count) {
    count = 0;
    bool endOfRecord = false;
    bool atEnd = false;
    do {
        Str255 field;
        atEnd = text.ReadField(field, endOfRecord);
        // Extra fields are still read and counted, which leaves the stream at the next record, but
        // they are not kept. The copy takes the length byte and the characters, so a 4-character
        // field moves 5 bytes. Entries beyond the count stay uninitialised, so the caller must
        // check the count before using them.
        if (count < kPriceFields)
            std::memcpy(fields[count], field, static_cast<std::size_t>(field[0]) + 1);
        ++count;
    } while (!endOfRecord);
    // The record that ends the stream is returned along with false, so the caller has to use it
    // before stopping.
    return !atEnd;
}

// The whole record is written back, so `titre` must be the current content of `id`; the fields
// other than the two prices and the date are stored as passed.
void SetPrices(CPResourceSet& titres, std::int16_t id, Titre& titre, double achat, double vente, CPDate date) {
    titre.coursAchat = achat;
    titre.coursVente = vente;
    titre.dateMAJ = date;
    titres.Set(id, &titre, sizeof titre);
}

CPPString TextOf(const std::string& utf8) {
    Str255 text;
    platform::Utf8ToPString(utf8.data(), utf8.size(), text);
    return CPPString::FromPString(text);
}

}  // namespace

// Writes one record per security. The result is false without a securities set, when an existing
// file can't be deleted, or on any exception.
bool QLRCompte::WriteTitresPriceDocument(const CPFileSpec& file) {
    CPResourceSet* titres = GetTitresSet();
    if (titres == nullptr)
        return false;
    const QLRNumberFormat format = GetNumberFormat();
    try {
        CPFileStream stream = CPFileStream::FromFileSpec(file);
        if (stream.Exists() && !stream.Delete())
            return false;
        stream.Create(FourCC("ttxt"), FourCC("TEXT"), true, false);
        stream.Open(CPFileStream::kReadWrite);
        CPTabCrStream text(stream, true);
        const std::int32_t count = titres->CountResources();
        for (std::int32_t position = 1; position <= count; ++position) {
            const std::int16_t id = titres->GetIDAt(position, true);
            Titre titre;
            titres->Get(id, &titre, sizeof titre);
            Str255 name;
            titres->GetName(id, name);
            Str255 achat;
            Str255 vente;
            DoubleToPString(achat, format.decimales, format.milliers, titre.coursAchat);
            DoubleToPString(vente, format.decimales, format.milliers, titre.coursVente);
            text.WriteField(name, false);
            // The ISIN code is preferred and the SICOVAM one is the fallback. With neither, the
            // field is empty, which ReadTitresPrices accepts as a match on the name alone.
            text.WriteField(titre.codeISIN[0] != 0 ? titre.codeISIN : titre.codeSICOVAM, false);
            text.WriteField(achat, false);
            // The last argument is true only here, closing the record after its fourth field.
            text.WriteField(vente, true);
        }
        stream.Close();
    } catch (...) {
        return false;
    }
    return true;
}

// Turns the two kinds of error caught here, exception objects and bare codes, into false, the same
// answer as for a document whose first record has too few fields.
bool QLRCompte::ReadTitresPriceDocument(const CPFileSpec& file) {
    try {
        CPFileStream stream = CPFileStream::FromFileSpec(file);
        stream.Open(CPFileStream::kRead);
        const bool read = ReadTitresPrices(stream);
        stream.Close();
        return read;
    } catch (const CPException&) {
        return false;
    } catch (std::int16_t) {
        return false;
    }
}

// The result tells whether the document has the expected form, not whether a price changed:
// unknown names and codes that differ still give true.
bool QLRCompte::ReadTitresPrices(CPStream& stream) {
    CPResourceSet* titres = GetTitresSet();
    stream.SetPosition(0, CPStream::kFromStart);
    CPTabCrStream text(stream, true);
    bool atEnd = false;
    // The form is judged on the first record, and before the check for a missing set, so a
    // malformed document is refused even when the account has no securities set.
    if (text.CountFieldsInRecord(true, atEnd) < kPriceFields)
        return false;
    if (titres == nullptr)
        return true;
    // Taken once, so that every price from one reading carries the same date.
    const CPDate now = GetCurrentCPDate();
    bool more = true;
    while (more) {
        Str255 fields[kPriceFields];
        int count = 0;
        // `more` turns false with the last record, which still goes through the body; each
        // `continue` returns to the loop's test and so ends the loop after that record.
        more = ReadRecord(text, fields, count);
        // A short record would give its missing prices as 0.
        if (count < kPriceFields)
            continue;
        double achat = 0.0;
        double vente = 0.0;
        // A price that can't be converted ends the reading, while a short record or an unknown
        // name skips just that record. Prices stored before it remain and the result is still
        // true.
        if (!PStringToDouble(fields[2], achat) || !PStringToDouble(fields[3], vente))
            break;
        if (!titres->ExistsNamed(fields[0]))
            continue;
        const std::int16_t id = titres->GetIDByName(fields[0]);
        Titre titre;
        titres->Get(id, &titre, sizeof titre);
        // The name finds the security and the code confirms it. An empty code confirms nothing and
        // is accepted; one that is given must equal the security's ISIN or SICOVAM code, whichever
        // of them was written.
        if (fields[1][0] == 0 || HasCodeEqualTo(titre, fields[1]))
            SetPrices(*titres, id, titre, achat, vente, now);
    }
    return true;
}

CPAliasRef QLRCompte::GetLinkedFileRef(std::int16_t id) {
    return CPAliasRef::FromStorageRecord(GetAliasStorage(), id, GetFileReferenceMode());
}

// False means that a document was found but could not be read, and the user has then been warned.
// Updating switched off, no link, or a link that doesn't resolve all count as success.
bool QLRCompte::UpdateTitresFromLinkedDocument(const QLRCompteTitresPrefs& prefs) {
    const auto referenceID = static_cast<std::int16_t>(prefs.autoFileRefID);
    if (prefs.autoUpdate == 0 || referenceID == 0 || !FileReferenceExists(referenceID))
        return true;
    CPFileSpec own;
    GetFileSpec(own);
    CPFileSpec document;
    if (!GetLinkedFileRef(referenceID).ResolveFile(true, CPPString::FromStringList(kQuestions, kLocatePriceDocument),
                                                   nullptr, 0, &own, document))
        return true;
    if (ReadTitresPriceDocument(document))
        return true;
    ShowWarningAlertRes(kDocumentErrors, kPriceFormatError);
    return false;
}

// Stops at the first security carrying the code, so a second one with the same code keeps its
// prices. The date is the caller's, not today's.
bool QLRCompte::SetTitrePricesByCode(ConstStringPtr code, CPDate date, double achat, double vente) {
    CPResourceSet* titres = GetTitresSet();
    if (titres == nullptr)
        return false;
    const std::int32_t count = titres->CountResources();
    for (std::int32_t position = 1; position <= count; ++position) {
        const std::int16_t id = titres->GetIDAt(position, true);
        Titre titre;
        titres->Get(id, &titre, sizeof titre);
        if (HasCodeEqualTo(titre, code)) {
            SetPrices(*titres, id, titre, achat, vente, date);
            return true;
        }
    }
    return false;
}

// Stores the price found as the sale price and leaves the purchase price alone. `error` is written
// only when a lookup was made and failed; a missing security or one without a code leaves it
// untouched.
bool QLRCompte::FetchTitreCours(std::int16_t id, std::string& error) {
    CPResourceSet* titres = GetTitresSet();
    if (titres == nullptr || !titres->Exists(id))
        return false;
    Titre titre;
    titres->Get(id, &titre, sizeof titre);
    Str255 name;
    titres->GetName(id, name);
    // Cleared in advance because the record is stored whatever the outcome: after a failed lookup
    // the old price stays, with a date of 0.
    titre.dateMAJ = 0;
    bool found = false;
    if (HasCode(titre)) {
        double price = 0.0;
        Str255 foundName = {0};
        std::string page;
        std::string lookupError;
        found = GetInternetServices().LookupSharePrice(name, titre.codeISIN, price, foundName, page, lookupError);
        if (found) {
            titre.coursVente = price;
            titre.dateMAJ = GetCurrentCPDate();
        } else {
            error = lookupError;
        }
    }
    titres->Set(id, &titre, sizeof titre);
    return found;
}

void QLRCompte::UpdateAllTitresCours() {
    CPResourceSet* titres = GetTitresSet();
    if (titres == nullptr)
        return;
    std::int32_t failures = 0;
    std::string lastError;
    {
        // The inner block destroys the progress dialog before the final warning is shown.
        CPDialDialog progress(kPricesList, kFetchingPrices, 0, 0);
        const std::int32_t count = titres->CountResources();
        for (std::int32_t position = 1; position <= count; ++position) {
            const std::int16_t id = titres->GetIDAt(position, true);
            if (titres->Exists(id)) {
                Titre titre;
                titres->Get(id, &titre, sizeof titre);
                std::string error;
                // FetchTitreCours also returns false for a security without a code, which is no
                // failure; HasCode keeps those out of the count.
                if (!FetchTitreCours(id, error) && HasCode(titre)) {
                    ++failures;
                    lastError = error;
                }
            }
            // Multiplying before dividing keeps the integer percentage: 3 of 8 gives 300 / 8 = 37,
            // whereas 3 / 8 first would give 0. Inside the loop `count` is at least 1.
            progress.SetProgress(position * 100 / count);
        }
    }
    if (failures == 0)
        return;
    std::int16_t entry = failures == 1 ? kOneError : kSeveralErrors;
    // The text is that of the last failure. Three failures with a text choose entry 18, and one
    // failure without a text keeps entry 17.
    if (!lastError.empty())
        entry = failures == 1 ? kOneErrorWithText : kErrorsWithText;
    CPPString message = CPPString::FromStringList(kPricesList, entry);
    if (!lastError.empty())
        ReplaceParam(message, 1, TextOf(lastError));
    ShowWarningAlert(message);
}

// Looks the price up without storing it or changing the date, unlike FetchTitreCours; what the
// caller gets is the page, through the receiver, or the error. Both pointers may be null.
bool QLRCompte::UpdateTitreCours(std::int16_t id, QLRWebPageReceiver* receiver, std::string* error) {
    CPResourceSet* titres = GetTitresSet();
    if (titres == nullptr || !titres->Exists(id))
        return false;
    Titre titre;
    titres->Get(id, &titre, sizeof titre);
    if (!HasCode(titre))
        return false;
    Str255 name;
    titres->GetName(id, name);
    double price = 0.0;
    Str255 foundName = {0};
    std::string page;
    std::string lookupError;
    if (!GetInternetServices().LookupSharePrice(name, titre.codeISIN, price, foundName, page, lookupError)) {
        if (error != nullptr)
            *error = lookupError;
        return false;
    }
    if (receiver != nullptr)
        receiver->OpenPage(page);
    return true;
}
