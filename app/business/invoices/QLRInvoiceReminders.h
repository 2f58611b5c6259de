#pragma once
// Reminder letters for the selected invoices: each written from the group's reminder template
// with the document's variables into the group's reminders folder, and opened; the document
// counts one more reminder and keeps the date of its first three.

class QLRUserFactures;

// Stops silently without the reminders folder or a reminder template; a document whose next
// letter exists already, or whose letter cannot be written, is left unchanged.
void GenerateReminders(QLRUserFactures& module);
