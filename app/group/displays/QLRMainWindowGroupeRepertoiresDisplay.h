#pragma once
// The group's directories (1910) in the main window: the list of its links to outside directories
// under its toolbar, without lower pane; no sidebar entry shows it, the display factory builds it
// when asked for its id.

class QLRDisplayRegistry;

void RegisterGroupeRepertoiresDisplay(QLRDisplayRegistry& registry);
