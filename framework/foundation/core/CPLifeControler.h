#pragma once
// Ownership by registration: a controller deletes the dependants registered with it when it goes;
// a dependant registers itself for its lifetime and unregisters when deleted by anyone else.

#include "framework/foundation/core/CPArray.h"

class CPLifeDependant;

class CPLifeControler {
public:
    CPLifeControler();
    CPLifeControler(const CPLifeControler&) = delete;
    CPLifeControler& operator=(const CPLifeControler&) = delete;
    // Deletes every dependant still registered, in registration order.
    virtual ~CPLifeControler();

    // Null and dependants already registered are ignored.
    void AddDependant(CPLifeDependant* dependant);
    // Does not delete it.
    void RemoveDependant(CPLifeDependant* dependant);
    void DeleteAll();

protected:
    const CPObjectArray_T<CPLifeDependant>& GetDependants() const { return mDependants; }

private:
    CPObjectArray_T<CPLifeDependant> mDependants{5};
};

class CPLifeDependant {
public:
    // Registers with the controller (none when null).
    explicit CPLifeDependant(CPLifeControler* controler);
    CPLifeDependant(const CPLifeDependant&) = delete;
    CPLifeDependant& operator=(const CPLifeDependant&) = delete;
    virtual ~CPLifeDependant();

protected:
    // Null once the controller let it go.
    CPLifeControler* GetControler() const { return mControler; }

private:
    friend class CPLifeControler;

    CPLifeControler* mControler;
};
