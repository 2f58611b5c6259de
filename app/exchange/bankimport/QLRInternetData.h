#pragma once
// The lines of an account's bank statements as the downloaded-operations module holds them, and
// the store beside the account that keeps them: tab-separated Mac Roman text, one CR-ended record
// per line or balance.

#include "framework/foundation/text/CPTypes.h"
#include "model/records/AccountingRecords.h"

#include <cstdint>
#include <cstring>
#include <functional>
#include <vector>

class CPStream;

// The four characters that begin a record of the store; the reader also takes them reversed.
namespace qlr_internet_tag {
inline constexpr char kBalance[] = "SOLD";
inline constexpr char kOperation[] = "OPER";
inline constexpr char kCard[] = "ECCB";
}  // namespace qlr_internet_tag

// One held line. A line is known by `filePosition`, its record's byte offset in the store.
struct QLRInternetDataItem {
    std::uint8_t done;
    std::uint8_t dated;
    std::uint8_t pending;
    std::uint8_t noReconcile;
    std::uint32_t markedAdded;
    std::uint32_t filePosition;
    char kind[4];
    CPDate date;
    double amount;
    unsigned char numero[21];
    unsigned char libelle[129];
    unsigned char libelle2[129];

    QLRInternetDataItem() { std::memset(this, 0, sizeof *this); }

    void SetKind(const char (&tag)[5]) { std::memcpy(kind, tag, 4); }
    bool IsKind(const char (&tag)[5]) const { return std::memcmp(kind, tag, 4) == 0; }
    bool IsOperationLine() const { return IsKind(qlr_internet_tag::kOperation); }
    bool IsCardLine() const { return IsKind(qlr_internet_tag::kCard); }
};

bool SameInternetItem(const QLRInternetDataItem& a, const QLRInternetDataItem& b);

// The order of the held lines: two keys with a direction each (1 date, 2 number, 3 label, 4 to 6
// the amount; any other key compares equal), then the smaller file position.
struct QLRInternetSortKeys {
    std::uint16_t key1 = 0;
    std::uint8_t ascending1 = 1;
    std::uint16_t key2 = 0;
    std::uint8_t ascending2 = 1;
};
// Without keys: by date, then by file position.
int CompareInternetItems(const QLRInternetDataItem& a, const QLRInternetDataItem& b, const QLRInternetSortKeys* keys);

// The last seven digits of the label's first run of digits, when that run has seven or more.
bool ExtractChequeNumberFromLabel(ConstStringPtr label, StringPtr numero);

// Whether the text lies between that pair of characters (two characters at least).
bool HasMarkPair(ConstStringPtr text, unsigned char open, unsigned char close);

// Reads a store from its start. Each balance goes to `balance`, each line to `line` in file order
// (a line without a number takes the cheque number of its labels; a dated card line older than
// 60 days, or dated after `today`, comes settled). Reading stops quietly at the first record that
// breaks its kind's fields, and at any failure of the stream.
struct QLRInternetStoreReading {
    CPDate today = 0;
    std::function<void(CPDate date, double amount)> balance;
    std::function<void(const QLRInternetDataItem& item)> line;
    // The cheque number of a label; ExtractChequeNumberFromLabel unless given.
    std::function<bool(ConstStringPtr label, StringPtr numero)> chequeNumber;
};
void ReadInternetStore(CPStream& store, const QLRInternetStoreReading& reading);

// The store's new copy from its records and the held lines (found by file position): balances
// dropped, amounts and marks rewritten from the held lines, settled lines dropped, reversed tags
// written the right way. False, with `copy` to be ignored, when a record breaks its kind's fields.
bool RewriteInternetStore(CPStream& store, const std::function<const QLRInternetDataItem*(std::uint32_t)>& held,
                          std::int16_t decimals, std::vector<std::uint8_t>& copy);

// The group's number of decimals of amounts; 2 without an open group.
std::int16_t InternetStoreDecimals();
