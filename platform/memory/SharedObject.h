#pragma once
// Reference-counted platform objects (the system's address-book records, for instance).

#include <cstdint>

namespace platform {

class SharedObject {
public:
    SharedObject() = default;
    SharedObject(const SharedObject&) = delete;
    SharedObject& operator=(const SharedObject&) = delete;

    void Retain() { ++mReferences; }
    // Deletes the object with its last reference.
    void Release() {
        if (--mReferences == 0)
            delete this;
    }
    std::int32_t GetRetainCount() const { return mReferences; }

protected:
    virtual ~SharedObject() = default;

private:
    std::int32_t mReferences = 1;
};

}  // namespace platform
