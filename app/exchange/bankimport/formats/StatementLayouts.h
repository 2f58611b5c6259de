#pragma once
// Hands the statement layouts' detectors and import routines to the dispatcher, each at its
// position.

void InstallStatementLayouts();
