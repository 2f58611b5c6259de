#pragma once
// Runs the maker's currency download script "devises.txt" from the maker's script folder on the
// web. What the script does is its own; the routine stores nothing.

#include <functional>
#include <memory>
#include <string>

class CPFolderRef;
class CPSimpleScriptRunner;

// Makes the script runner with web access on a place (the program gives a CPWebAccess; tests a
// double).
using CPWebAccessMaker = std::function<std::unique_ptr<CPSimpleScriptRunner>(const CPFolderRef& place)>;

// The script comes from "https://" + the maker's host + "/qlr/scripts/3.1.0/"; a failed fetch
// throws the script reader's CPException.
void RunRemoteCurrencyScript(const std::string& makerHost, const CPWebAccessMaker& makeWebAccess);
