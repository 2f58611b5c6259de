#pragma once
// The detail windows open on a document (an account or the group): the document reaches them
// here, and each detail leaves the list when it goes.

#include <algorithm>
#include <cstddef>
#include <vector>

// What a document knows of a detail open on it.
class QLROpenDetail {
public:
    virtual ~QLROpenDetail() = default;
};

class QLROpenDetails {
public:
    void AddDetail(QLROpenDetail* detail) {
        if (std::find(mDetails.begin(), mDetails.end(), detail) == mDetails.end())
            mDetails.push_back(detail);
    }
    void RemoveDetail(QLROpenDetail* detail) {
        mDetails.erase(std::remove(mDetails.begin(), mDetails.end(), detail), mDetails.end());
    }
    std::size_t CountDetails() const { return mDetails.size(); }
    QLROpenDetail* GetDetail(std::size_t index) const { return index < mDetails.size() ? mDetails[index] : nullptr; }

private:
    std::vector<QLROpenDetail*> mDetails;
};
