/*
 * Joins the host into the script folder's address, gets a runner for that place from the caller's
 * factory and has it run the script by its name.
 */
#include "tools/devtools/RemoteCurrencyScript.h"

#include "framework/foundation/io/CPFileOperations.h"
#include "framework/foundation/text/CPPString.h"
#include "framework/internet/script/CPSimpleScriptRunner.h"

void RunRemoteCurrencyScript(const std::string& makerHost, const CPWebAccessMaker& makeWebAccess) {
    const std::string folder = "https://" + makerHost + "/qlr/scripts/3.1.0/";
    const std::unique_ptr<CPSimpleScriptRunner> webAccess =
        makeWebAccess(CPFolderRef::FromNamePrefix(CPPString::FromCString(folder.c_str())));
    webAccess->RunNamedScript(CPPString::FromCString("devises.txt"));
}
