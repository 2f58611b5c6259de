#pragma once
// The application's data folders by kind: default lists and document templates, each kind in a
// folder of its own inside "Modèles"; and the sample groups, each a folder inside "Exemples". The shipped files are installed data, under
// <XDG data dir>/<our identifier>/Modèles for each folder of XDG_DATA_DIRS (by default
// /usr/local/share then /usr/share); the user's own are under the user's data folder,
// <XDG_DATA_HOME>/<our identifier>/Modèles. A kind's files are taken file by file, the user's
// before the shipped ones.

#include "framework/foundation/core/CPArray.h"
#include "framework/foundation/io/CPFileSpec.h"
#include "framework/foundation/text/CPTypes.h"
#include "model/context/QLRContainerServices.h"

#include <cstdint>
#include <string>
#include <vector>

// The kind's folder in the user's data, or else in each installed data folder in turn: the first
// that exists. False when the kind has no folder or none exists.
bool FindDataKindFolder(std::int16_t kind, CPFileSpec& folder);
// The kind's file of that name, looked for in each of its folders in turn: a user's folder of the
// kind hides only the installed files it has one of its own for. False when none has it.
bool FindDataKindFile(std::int16_t kind, ConstStringPtr name, CPFileSpec& file);
// Every visible file of the kind's folders, sorted by name, each name once: the user's file of a
// name comes instead of the installed one.
void ListDataKindFiles(std::int16_t kind, CPArray_T<CPFileSpec>& files);

// The application's data folders in the order an item is looked for: the user's data folder
// (<XDG_DATA_HOME>/<our identifier>), then each installed one that exists.
std::vector<CPFileSpec> ApplicationDataFolders();
// The installed ones alone.
std::vector<CPFileSpec> InstalledDataFolders();
// The first of the application's data folders holding an item (file or folder) at that path,
// relative, UTF-8, "/" between its parts. False when none has it.
bool FindApplicationDataItem(const std::string& relativePath, CPFileSpec& item);
// The sample groups' folder ("Exemples"): the user's copy, else the first installed one. False
// when there is none.
bool FindSampleGroupsFolder(CPFileSpec& folder);
// On the first start, copies into the user's data folder, under "Exemples", each sample group
// folder of the installed data that the user's "Exemples" lacks (a name found in several installed
// folders is taken from the first), as files the user can write. A group folder of that name the
// user has, whatever it holds, is never touched. A copy goes through a hidden name, so that one cut
// short is never taken for the user's group. Once every group is copied, the preferences keep it
// and later starts copy nothing: a group the user deleted stays deleted. Quiet: false when a group
// could not be copied, true otherwise, also when none is installed.
bool CopySampleGroupsOnFirstStart();
