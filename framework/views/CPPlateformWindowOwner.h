#pragma once
// An owner of platform windows: every window owner is one, and so is a document, so that the
// container can let it go. It carries nothing itself.

class CPPlateformWindowOwner {
public:
    CPPlateformWindowOwner() = default;
    CPPlateformWindowOwner(const CPPlateformWindowOwner&) = delete;
    CPPlateformWindowOwner& operator=(const CPPlateformWindowOwner&) = delete;
    virtual ~CPPlateformWindowOwner() = default;
};
