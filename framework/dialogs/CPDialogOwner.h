#pragma once
// A dialog that hands its result back to whoever opened it: the owner gets the request number it
// gave, the value and whether the user confirmed. The stack return makes the hand-over when it
// goes, so that the owner hears from the dialog also when closing it throws.

#include <cstdint>
#include <utility>

template <typename T>
class CPDialogOwner_T {
public:
    virtual ~CPDialogOwner_T() = default;
    virtual void DialogReturned(std::int32_t request, const T& value, bool success) = 0;
};

template <typename T>
class CPDialogOwned_T {
public:
    CPDialogOwned_T(CPDialogOwner_T<T>* owner, std::int32_t request) : mOwner(owner), mRequest(request) {}
    virtual ~CPDialogOwned_T() = default;

    CPDialogOwner_T<T>* GetDialogOwner() const { return mOwner; }
    std::int32_t GetDialogRequest() const { return mRequest; }

private:
    CPDialogOwner_T<T>* mOwner;  // not owned
    std::int32_t mRequest;
};

template <typename T>
class CPDialogOwnedStackReturn_T {
public:
    CPDialogOwnedStackReturn_T(CPDialogOwner_T<T>* owner, T value, std::int32_t request, bool success)
        : mOwner(owner), mValue(std::move(value)), mRequest(request), mSuccess(success) {}
    // An owner's exception is dropped here: this may run while another one passes.
    ~CPDialogOwnedStackReturn_T() {
        if (mOwner == nullptr)
            return;
        try {
            mOwner->DialogReturned(mRequest, mValue, mSuccess);
        } catch (...) {
        }
    }
    CPDialogOwnedStackReturn_T(const CPDialogOwnedStackReturn_T&) = delete;
    CPDialogOwnedStackReturn_T& operator=(const CPDialogOwnedStackReturn_T&) = delete;

private:
    CPDialogOwner_T<T>* mOwner;
    T mValue;
    std::int32_t mRequest;
    bool mSuccess;
};
