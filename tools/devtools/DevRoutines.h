#pragma once
// Developer routines compiled with the application's code; nothing in the program calls them, a
// developer starts them by hand (qlrdev).

class QLRCompte;

// Times one pass over the account's operations and split lines, each read again by its position,
// and shows the sixtieths of a second it took in an error alert ("Test de vitesse").
void SpeedTest(QLRCompte& compte);

// Beeps when the date conversion takes two of four distinct dates for one.
void CheckDateConversion();
