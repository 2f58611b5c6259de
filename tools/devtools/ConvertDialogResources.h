#pragma once
// The converter of classic dialog resources ('DITL', 'DLOG', 'CNTL' of a ".rsrc" file) into the
// source table of dialog definitions that a developer pastes into the function taking
// theDialogID. Lines end with CR LF; titles are UTF-8 source text.

#include "framework/foundation/text/CPTypes.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <vector>

class CPStream;

// Asks for the resource file and for the table to write; either cancelled, nothing is written.
void ConvertDialogResources();

// The include line, the three macros and the head of the dispatch.
void WriteDialogTableHead(CPStream& out);

// The bytes of the 'CNTL' of that number, none when there is no such control.
using ControlLookup = std::function<std::optional<std::vector<std::uint8_t>>(std::int16_t)>;

// One dialog's case, from its 'DITL' bytes and, when it has one, its 'DLOG' bytes; `name` is the
// dialog's name (Mac Roman).
void WriteDialogCase(std::int16_t id, ConstStringPtr name, std::span<const std::uint8_t> ditl,
                     const std::vector<std::uint8_t>* dlog, const ControlLookup& controls, CPStream& out);
