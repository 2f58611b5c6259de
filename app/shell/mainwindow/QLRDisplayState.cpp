/*
 * Releases a display's search mask with its state, and moves the operations recorded in an older
 * state into a newer one.
 */
#include "app/shell/mainwindow/QLRDisplayState.h"

QLRDisplayState::QLRDisplayState() = default;

QLRDisplayState::~QLRDisplayState() {
    QLRSelectionMask::Dispose(searchMask);
}

void QLRDisplayState::TakeRecordedOperations(QLRDisplayState& older) {
    addedOperations.AppendArray(older.addedOperations);
    changedOperations.AppendArray(older.changedOperations);
    deletedOperations.AppendArray(older.deletedOperations);
    // Emptied once appended, so that taking from the same state again adds nothing twice.
    older.addedOperations.RemoveAll();
    older.changedOperations.RemoveAll();
    older.deletedOperations.RemoveAll();
}

bool QLRDisplayState::HasRecordedOperations() const {
    return addedOperations.GetCount() + changedOperations.GetCount() + deletedOperations.GetCount() > 0;
}
