#pragma once
// The data part of an account file holding a number of committed operations, built byte by byte
// from the layouts: its block, then operations over three years, their amounts spread too.

#include "model/records/Version3Records.h"
#include "platform/resources/ResourceFile.h"

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

namespace bench {

// 1 January 2022, since 1904.
constexpr CPDate kFirstDate = 0xDDF54A00;
constexpr CPDate kDay = 86400;

// `tiers`, `categorie`, `affectation`: the records every operation names (0: none). With a VAT
// rate `tva`, each operation carries a sixth of its amount as VAT and is reconciled on its date.
// With `tiersCount` above 1 the operations name the third parties `tiers` to `tiers + tiersCount
// - 1` in turn.
inline std::vector<std::uint8_t> AccountDataPart(std::uint16_t operations, std::uint16_t tiers = 0,
                                                 std::uint16_t categorie = 0, std::uint16_t affectation = 0,
                                                 std::uint16_t tva = 0, std::uint16_t tiersCount = 1) {
    constexpr std::size_t kSlot = 256;
    constexpr std::size_t kBlock = 512;
    const CPDataEncoding encoding = CPDataEncoding::BigEndian();
    QLR3CompteInfos infos;
    infos.nbOfOperations = operations;
    infos.autoIncrement = operations;
    std::vector<std::uint8_t> bytes(kBlock, 0);
    bytes.reserve(kBlock + kSlot * operations);
    for (std::uint16_t id = 1; id <= operations; ++id) {
        Operation operation;
        operation.header = CompteDataHeader(RecordDataHeader::kEntryKind);
        operation.header.dataID = id;
        operation.date = kFirstDate + (static_cast<CPDate>(id) * 7919u % 1000u) * kDay;
        operation.montant = -1.0 - id % 97;
        operation.status = 1;
        operation.mois = 5;
        operation.tiers = tiers == 0 || tiersCount <= 1 ? tiers : static_cast<std::uint16_t>(tiers + id % tiersCount);
        operation.categorie = categorie;
        operation.affectation = affectation;
        if (tva != 0) {
            operation.tva = tva;
            operation.montantTva = operation.montant / 6.0;
            operation.status = 2;
            operation.datePointe = operation.date;
            infos.total.pointe += operation.montant;
        } else {
            infos.total.engage += operation.montant;
        }
        QLR3Operation stored;
        QLR3Operation::FromModel(stored, operation);
        QLR3Operation::ConvertToStorage(stored, encoding);
        const std::size_t at = bytes.size();
        bytes.resize(at + kSlot, 0);
        std::memcpy(bytes.data() + at, &stored, sizeof stored);
    }
    QLR3CompteInfos::ConvertToStorage(infos, encoding);
    std::memcpy(bytes.data(), &infos, sizeof infos);
    return bytes;
}

// An account file of those data bytes, with its empty resource file beside it.
inline void WriteAccountFile(const std::filesystem::path& file, const std::vector<std::uint8_t>& data) {
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
    platform::ResourceFile::Create(file.string() + ".rsrc");
}

}  // namespace bench
