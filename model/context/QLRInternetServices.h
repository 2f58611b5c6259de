#pragma once
// What the documents ask of the network: downloads, reachability and the maker's share-price
// service. The program installs the ones over the internet framework; the default reaches nothing
// and every request fails with an empty error text. Tests install services of their own.

#include "framework/foundation/io/CPFileSpec.h"
#include "framework/foundation/text/CPTypes.h"
#include "platform/memory/Handles.h"

#include <string>

class QLRInternetServices {
public:
    virtual ~QLRInternetServices() = default;

    // HTTP GET into memory; the new handle is the caller's. False (handle null) on failure.
    virtual bool DownloadUrlToHandle(const std::string& address, Handle& handle);
    // HTTP GET into the file, given the creator and type; false on failure.
    virtual bool DownloadUrlToFile(const std::string& address, const CPFileSpec& file, OSType creator, OSType type);
    virtual bool IsInternetReachable();
    virtual bool IsHostReachable(const std::string& host);
    // One request to the maker's share-price service by the security's name and ISIN code: its
    // price, its name there and the address of its page. On failure, the service's error text or
    // the client's own (empty when there is no client).
    virtual bool LookupSharePrice(ConstStringPtr name, ConstStringPtr isin, double& price, StringPtr outName,
                                  std::string& pageAddress, std::string& errorText);
};

// The services in use: the installed ones, else those that reach nothing.
QLRInternetServices& GetInternetServices();
// Null puts the ones that reach nothing back.
void SetInternetServices(QLRInternetServices* services);

// The maker's host (scale updates, share prices): an application preference, empty by default,
// and then nothing is asked of it.
std::string GetMakerHost();
bool SetMakerHost(const std::string& host);

// A query to the maker's web service: its page "index.php" with the query's name, the product,
// version, platform and locale, then `extra` (keys already encoded, "&" first); empty while no
// host is set.
std::string MakerServiceAddress(const std::string& query, const std::string& extra = {});
// The value of the answer's line "name<TAB>value" (lines end in LF, CR or both); empty when absent.
std::string MakerServiceValue(const std::string& answer, const std::string& name);
// The answer's text to one query through the installed services; false with no host or on failure.
bool AskMakerService(const std::string& query, const std::string& extra, std::string& answer);
