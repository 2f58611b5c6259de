#pragma once
// One step of changes to the documents' files (platform/files/WriteSteps.h) for the framework:
// while it lives, every change of a document file on this thread waits, and the outermost step
// puts them all on the disk together when it ends.

#include "platform/files/WriteSteps.h"

class CPWriteStep {
public:
    CPWriteStep() = default;
    CPWriteStep(const CPWriteStep&) = delete;
    CPWriteStep& operator=(const CPWriteStep&) = delete;

    // Ends the step; the outermost one commits and throws CPException (the file error's code,
    // string list 258 entry 3) when the disk did not take the changes, which the files keep for
    // the next step. Left without End, a failure is told through the step failure report.
    void End();

private:
    platform::WriteStep mStep;
};

// Tells the person that the disk did not take a step's changes ("Une erreur de fichier est
// intervenue !" with the code): the failure report of steps that end on their own.
void ReportWriteStepFailure(std::int16_t error);

// Runs `change` as one step (or within the step around it), ended as CPWriteStep::End ends it.
template <typename Change>
void RunAsWriteStep(Change&& change) {
    CPWriteStep step;
    change();
    step.End();
}
