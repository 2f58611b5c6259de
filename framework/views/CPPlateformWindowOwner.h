#pragma once
// A document as the owner of platform windows. The windows themselves come with the framework's
// views; until then a document only needs to be one, so that the container can let it go.

class CPPlateformWindowOwner {
public:
    CPPlateformWindowOwner() = default;
    CPPlateformWindowOwner(const CPPlateformWindowOwner&) = delete;
    CPPlateformWindowOwner& operator=(const CPPlateformWindowOwner&) = delete;
    virtual ~CPPlateformWindowOwner() = default;
};
