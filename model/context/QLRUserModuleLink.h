#pragma once
// What the group keeps of its open modules (the accounts list, the balances, the budget and the
// others): a module registers with the group while it exists.

class CPModelObject;

class QLRUserModuleLink {
public:
    virtual ~QLRUserModuleLink() = default;

    // The module as a model object ('Modu'), which stays the module's.
    virtual CPModelObject* GetModelObject() = 0;
};
