#pragma once

#include <string_view>

#include <nlohmann/json.hpp>

#include "prefs/preferences_manager.h"
#include "tavrin/export_options.h"

namespace tavrin {

// Keys in the order of their first insertion; setting a present key changes it in place.
using PreferenceMapping = nlohmann::ordered_json;

// The content of a new file: the options on when absent, each true, in the table's order.
PreferenceMapping default_preferences();

// Whether the value stored under the key means "on": false, null, zero and empty strings, arrays
// and objects mean off, everything else on. A key that is absent counts as on.
bool counts_as_on(const PreferenceMapping& mapping, std::string_view key);

// Reads the store's file anew: the defaults overlaid with the members of the stored object.
// Writes the default file when none exists; any unreadable or damaged file gives the defaults
// unchanged, and so does anything but a regular file of at most 1 MiB (a FIFO, a device, a
// folder), which is not read at all.
PreferenceMapping load_preferences(const PreferencesManager& store);

// Replaces the store's file with the mapping's JSON form, atomically: a failed save leaves the
// previous file as it was. A symbolic link at the file's place stays, and the file at the end of
// its chain is replaced; only a regular file is replaced so, and a device, FIFO, socket or folder
// there is left alone. The new file keeps the permissions of the old one, and a save that answers
// true has the file on disk. Answers false on any failure, including a read-only file, what is
// no regular file, and a mapping that has no JSON form.
bool save_preferences(const PreferencesManager& store, const PreferenceMapping& preferences);

// The options that the mapping holds, each absent key at its value when absent.
ExportOptions options_in(const PreferenceMapping& preferences);

// The mapping with the options set in it, its other keys kept in place. "pdf_files" is set only
// when on or present.
PreferenceMapping with_options(PreferenceMapping preferences, const ExportOptions& options);

}  // namespace tavrin
