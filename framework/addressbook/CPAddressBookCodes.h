#pragma once
// The codes through which the address books speak of kinds, fields and comparisons: four
// characters compared as 32-bit numbers. Each binding turns them into its store's own names.

#include "framework/foundation/text/CPTypes.h"

namespace ab_code {

// Books.
constexpr OSType kSystemBook = FourCC("MACX");
constexpr OSType kSOAPBook = FourCC("SOAP");

// Entry models: how a book keeps persons and companies.
constexpr OSType kPersonOrCompany = FourCC("porc");
constexpr OSType kPersonsAndCompanies = FourCC("p&co");
constexpr OSType kPersonsOnly = FourCC("pers");
constexpr OSType kCompaniesOnly = FourCC("comp");

// Entry kinds, and the kind filters of the lists and searches.
constexpr OSType kPerson = FourCC("pers");
constexpr OSType kCompany = FourCC("comp");
constexpr OSType kAll = FourCC("all ");
constexpr OSType kPersonOrCompanyFilter = FourCC("peco");

// Entry fields; the zip code and city stand for the entry's addresses in a search.
constexpr OSType kLastName = FourCC("lnam");
constexpr OSType kFirstName = FourCC("fnam");
constexpr OSType kCompanyName = FourCC("comp");
constexpr OSType kGender = FourCC("genr");
constexpr OSType kCompanyId = FourCC("coid");
constexpr OSType kWeb = FourCC("web ");
constexpr OSType kVATNumber = FourCC("nii ");
constexpr OSType kSiren = FourCC("sire");
constexpr OSType kSiret = FourCC("sirt");
constexpr OSType kEstablishment = FourCC("etab");
constexpr OSType kTradeRegister = FourCC("rcs ");
constexpr OSType kZip = FourCC("zip ");
constexpr OSType kCity = FourCC("city");

// Search comparisons.
constexpr OSType kEqual = FourCC("equa");
constexpr OSType kBeginsWith = FourCC("begi");
constexpr OSType kContains = FourCC("cont");
constexpr OSType kEndsWith = FourCC("ends");

// Phone kinds; work and home serve e-mails and addresses too.
constexpr OSType kWork = FourCC("work");
constexpr OSType kHome = FourCC("home");
constexpr OSType kMobile = FourCC("mobi");
constexpr OSType kWorkFax = FourCC("faxw");
constexpr OSType kHomeFax = FourCC("faxh");
constexpr OSType kOffice = FourCC("offi");
constexpr OSType kOtherPhone = FourCC("othp");
constexpr OSType kOtherFax = FourCC("othf");
// An office e-mail address (the remote book's).
constexpr OSType kOfficeEmail = FourCC("othm");

// Address fields.
constexpr OSType kStreet = FourCC("stre");
constexpr OSType kStreet2 = FourCC("stx1");
constexpr OSType kStreet3 = FourCC("stx2");
constexpr OSType kAddressCity = FourCC("city");
constexpr OSType kState = FourCC("stat");
constexpr OSType kAddressZip = FourCC("zip ");
constexpr OSType kCountry = FourCC("coun");
constexpr OSType kAddressType = FourCC("type");

// Event fields.
constexpr OSType kEventDate = FourCC("date");
constexpr OSType kEventType = FourCC("type");
constexpr OSType kEventNote = FourCC("note");
constexpr OSType kEventAmount = FourCC("fina");
constexpr OSType kEventPerson = FourCC("pers");
constexpr OSType kEventCompany = FourCC("comp");

}  // namespace ab_code
