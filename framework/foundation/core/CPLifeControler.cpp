#include "framework/foundation/core/CPLifeControler.h"

CPLifeControler::CPLifeControler() = default;

CPLifeControler::~CPLifeControler() {
    DeleteAll();
}

void CPLifeControler::AddDependant(CPLifeDependant* dependant) {
    if (dependant == nullptr || !mDependants.AddObjectOnce(dependant))
        return;
    // Registered again after being let go: it must unregister from here when deleted.
    if (dependant->mControler == nullptr)
        dependant->mControler = this;
}

void CPLifeControler::RemoveDependant(CPLifeDependant* dependant) {
    if (dependant == nullptr)
        return;
    mDependants.RemoveObject(dependant);
    // A dependant let go may outlive this controller: it must not come back to it.
    if (dependant->mControler == this)
        dependant->mControler = nullptr;
}

void CPLifeControler::DeleteAll() {
    // Always the current first entry: a dependant may delete others of this controller.
    while (mDependants.GetCount() > 0) {
        CPLifeDependant* dependant = mDependants.GetObjectAt(1);
        mDependants.RemoveItemAt(1);
        delete dependant;
    }
}

CPLifeDependant::CPLifeDependant(CPLifeControler* controler) : mControler(controler) {
    if (mControler != nullptr)
        mControler->AddDependant(this);
}

CPLifeDependant::~CPLifeDependant() {
    if (mControler != nullptr)
        mControler->RemoveDependant(this);
}
