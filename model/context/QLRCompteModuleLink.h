#pragma once
// What an account keeps of the modules that show it (the operation list, the balances, the
// cash-flow forecast and the others): a module adds itself to its account when it is built and
// removes itself when it goes; the account deletes those still there when it goes.

#include <cstdint>

class CPModelObject;
struct QLRCompteBilanPrefs;
struct QLRCompteListPrefs;

class QLRCompteModuleLink {
public:
    virtual ~QLRCompteModuleLink() = default;

    // The module as a model object ('Modu').
    virtual CPModelObject* GetModelObject() = 0;
    // The operation list selects the row of the operation at that position; other modules have
    // no rows to select.
    virtual void SelectOperation(std::uint32_t position, std::int32_t argument);
    // The operation list hands n to its list view; other modules do nothing.
    virtual void SelectListRow(std::int32_t n);
    // The balance modules answer their live settings; other modules have none (false).
    virtual bool GetBilanPrefs(QLRCompteBilanPrefs& prefs);
    // The operation list answers its live list settings and takes new ones (which reach the
    // account through it); other modules have none (false) and take nothing.
    virtual bool GetListPrefs(QLRCompteListPrefs& prefs);
    virtual void SetListPrefs(const QLRCompteListPrefs& prefs);
};
