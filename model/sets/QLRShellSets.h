#pragma once
// The record sets that accounts and groups keep for the shell's views, each over a document's
// storage alone. Records that the framework's views will own are kept as they are stored until
// those views exist: the window positions as 16 opaque bytes, the page set-ups as opaque records
// of any size.

#include "framework/foundation/core/CPDrawingTypes.h"
#include "framework/storage/sets/CPResourceSet.h"
#include "model/records/BusinessPreferenceRecords.h"
#include "model/records/FrameworkRecords.h"
#include "model/records/OperationRecords.h"
#include "model/records/ViewPreferenceRecords.h"

#include <cstdint>

// Loans and investments ('PLEM').
class QLRPlacementEmpruntSet : public CPResourceSet_T<PlacementEmprunt> {
public:
    explicit QLRPlacementEmpruntSet(CPResourceStorage* storage);
};

// The modules' display layouts ('MODD'), by module id.
class QLRModuleDisplayPrefsSet : public CPResourceSet_T<QLRModuleDisplayPrefs> {
public:
    explicit QLRModuleDisplayPrefsSet(CPResourceStorage* storage);
};

// The tables' display settings ('CALC'), by table id: the fifteen 16-bit fields follow the
// storage's byte order, the last four bytes stay as they are. A new record is all zeros; the
// table view gives its own defaults.
class QLRTablePrefsSet : public CPResourceSet_T<CPTableDisplayInfos> {
public:
    explicit QLRTablePrefsSet(CPResourceStorage* storage);
};

// Window positions ('WPOS'): 16-byte records.
class QLRWindowPosSet : public CPResourceSet {
public:
    static constexpr std::uint32_t kRecordSize = 16;
    explicit QLRWindowPosSet(CPResourceStorage* storage);
};

// Dialog positions ('DPOS'): a point each.
class QLRDialogPosSet : public CPResourceSet_T<Point> {
public:
    explicit QLRDialogPosSet(CPResourceStorage* storage);
};

// Page set-ups, records of any size: 'FMTX', the flattened form of later systems, unless the
// older 'FMTI' is asked for.
class QLRPageSetupSet : public CPResourceSet {
public:
    static constexpr OSType kOlderType = FourCC("FMTI");
    static constexpr OSType kFlattenedType = FourCC("FMTX");
    explicit QLRPageSetupSet(CPResourceStorage* storage, OSType type = kFlattenedType);
};

// A small note is three records under one id: its text ('NotT') and its styles ('NotS'), both of
// any size, and its window record ('NotI').
class QLRSmallNotesTextSet : public CPResourceSet {
public:
    explicit QLRSmallNotesTextSet(CPResourceStorage* storage);
};

class QLRSmallNotesStyleSet : public CPResourceSet {
public:
    explicit QLRSmallNotesStyleSet(CPResourceStorage* storage);
};

class QLRSmallNotesInfosSet : public CPResourceSet_T<QLRSmallNoteInfos> {
public:
    explicit QLRSmallNotesInfosSet(CPResourceStorage* storage);
};

// For a scope, the set takes records of any size; its record size comes back when the scope
// ends, also when an exception passes.
class QLRStackResourceSize {
public:
    explicit QLRStackResourceSize(CPResourceSet& set);
    QLRStackResourceSize(const QLRStackResourceSize&) = delete;
    QLRStackResourceSize& operator=(const QLRStackResourceSize&) = delete;
    virtual ~QLRStackResourceSize();

private:
    CPResourceSet& mSet;
    std::uint32_t mSavedSize;
};
