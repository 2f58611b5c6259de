#pragma once
// The application's data folders by kind: default lists and document templates, each kind in a
// folder of its own inside "Modèles". The shipped files are installed data, under
// <XDG data dir>/<our identifier>/Modèles for each folder of XDG_DATA_DIRS (by default
// /usr/local/share then /usr/share); the user's own are under the user's data folder,
// <XDG_DATA_HOME>/<our identifier>/Modèles, and a kind's folder there wins over the shipped one.

#include "framework/foundation/io/CPFileSpec.h"
#include "framework/foundation/text/CPTypes.h"

#include <cstdint>

// The folder name of a kind: 1 "Devises", 2 "Catégories", 3 "Familles", 5 "Modes",
// 6 "Opérations automatiques", 7 "Opérations prédéfinies", 8 "Remises", 9 "Comptes",
// 12 "Courriers", 13 "Documents", 14 "RIBs", 15 "Taux de TVA", 16 "Tiers", 17 "Articles",
// 18 "Devis", 19 "Bons de livraison", 20 "Factures", 21 "Relances", 22 "Emails de règlement",
// 23 "Emails d'envoi de documents", 24 "Emails tiers". False (and an empty name) for any other.
bool GetModelesKindFolderName(std::int16_t kind, StringPtr name);

// The kind's folder in the user's data, then in each installed data folder: the first that
// exists. False when the kind has no folder or none exists.
bool FindDataKindFolder(std::int16_t kind, CPFileSpec& folder);
