#pragma once
// The copy of a whole group into another, freshly opened bare group: display settings, identity
// and password, preference records, every record set with its order, the raw records, and the
// invoices sorted by date. A copy may convert the group into another currency, which becomes the
// main one, and may leave the invoices dated before a history date archived in the new file.

#include "framework/foundation/core/CPArray.h"
#include "framework/foundation/text/CPTypes.h"
#include "model/records/Facture.h"

#include <cstdint>
#include <exception>
#include <span>
#include <unordered_map>
#include <vector>

class CPDialDialog;
class QLRUserPreferences;
class QLR3UserPreferences;

// The one alert of a failed group operation: with the code when the failure carries one other
// than 0, nothing for 0 (already told), the text alone for any other failure.
void ShowFailureAlert(std::exception_ptr failure, std::int16_t list, std::int16_t index);

// One invoice to copy: its document date and its position in the source.
struct UserCopyDataItem {
    CPDate date = 0;
    std::uint32_t position = 0;
};
static_assert(sizeof(UserCopyDataItem) == 8);

class QLRUserPrefsCopyMaker {
public:
    // The progress window may be null.
    QLRUserPrefsCopyMaker(QLRUserPreferences& source, CPDialDialog* progress);
    virtual ~QLRUserPrefsCopyMaker();
    QLRUserPrefsCopyMaker(const QLRUserPrefsCopyMaker&) = delete;
    QLRUserPrefsCopyMaker& operator=(const QLRUserPrefsCopyMaker&) = delete;

    // The four steps, with progress 10, 30, 70 and 100. `devise` (0: none) is the currency the
    // copy is converted into. Any failure is shown once (string list 351 entry 31) and comes out
    // as CPException code 0.
    void Copy(QLRUserPreferences& destination, OSType devise);

protected:
    virtual void CopyDisplayPrefs();
    virtual void CopyPrefsRecords();
    virtual void CopySets();
    virtual void CopyFactures();
    virtual void CollectFactures();
    virtual bool FirstFacture(FactureHeader& header, std::uint32_t& position);
    virtual bool NextFacture(FactureHeader& header, std::uint32_t& position);
    void AddItem(CPDate date, std::uint32_t position);
    virtual void CopySortedFactures();
    virtual void ReadFacture(std::uint32_t position, Facture& facture);
    virtual void AddFacture(Facture& facture, std::uint32_t& position);

    QLRUserPreferences& Source() const { return mSource; }
    QLRUserPreferences& Destination() const { return *mDestination; }
    OSType TargetDevise() const { return mDevise; }
    const std::vector<UserCopyDataItem>& Items() const { return mItems; }
    void Spin();

private:
    void CopyStandardPrefs();
    // Re-bases the destination's currencies on the target and makes it the main one, then
    // converts the amounts of the lists.
    void ConvertDevises();
    void ConvertAmounts(OSType formerMain);

    QLRUserPreferences& mSource;
    QLRUserPreferences* mDestination = nullptr;
    OSType mDevise = 0;
    std::vector<UserCopyDataItem> mItems;
    CPDialDialog* mProgress;
};

// The company group's copy: the invoices are read from the source's whole data part (archived
// ones included), and a history date splits them in the new file.
class QLR3UserPrefsCopyMaker : public QLRUserPrefsCopyMaker {
public:
    QLR3UserPrefsCopyMaker(QLR3UserPreferences& source, CPDialDialog* progress);

    // The copy, then the destination's header: its history date and archive (when a history
    // date is given), `reload` set, written.
    void CopyTo(QLR3UserPreferences& destination, OSType devise, CPDate historiqueDate);

protected:
    // The raw style, alias and file-reference records follow the sets.
    void CopySets() override;
    bool FirstFacture(FactureHeader& header, std::uint32_t& position) override;
    bool NextFacture(FactureHeader& header, std::uint32_t& position) override;
    void ReadFacture(std::uint32_t position, Facture& facture) override;
    void AddFacture(Facture& facture, std::uint32_t& position) override;

private:
    QLR3UserPreferences& mSource3;
    QLR3UserPreferences* mDestination3 = nullptr;
    // The source's data part, and the copy of it read from its file when memory lacks it.
    std::span<const std::uint8_t> mWhole;
    std::vector<std::uint8_t> mBlock;
    std::unordered_map<std::uint32_t, std::vector<std::uint32_t>> mParts;
    CPDate mHistoriqueDate = 0;
    // Invoices copied dated on or after the history date, and where the first of them went.
    std::uint32_t mAfterCount = 0;
    std::uint32_t mFirstAfter = 0;
    std::uint32_t mCopied = 0;
    // The file offset just after the last invoice copied, its parts included.
    std::uint32_t mEnd = 0;
};
