// Checks that the copy, move and synchronization set-up dialogs run before
// they accept their settings. Both talk to the user through message boxes
// titled "Message" (TRV_GuiPrompt) and give 1 to go on, 0 to stop (the
// calling dialog then stays open). GUI thread only.
//
// Paths are compared in their canonical form (links resolved) when they
// exist, else normalised, byte for byte.
#pragma once

#include <cstdint>

#include "containers/TRV_List.h"

class QWidget;
class TRV_CopyOperation;

constexpr const char* TRV_COPY_CHECK_NO_DEST = "Destination directory is missing.";
constexpr const char* TRV_COPY_CHECK_NO_SOURCE = "No source files or directories specified.";
constexpr const char* TRV_COPY_CHECK_DEST_IS_INPUT = "The destination directory is specified as an input.";
constexpr const char* TRV_COPY_CHECK_FAILED = "Error validating input parameters.";
constexpr const char* TRV_COPY_CHECK_DIR_IN_DEST = "One or more source directories located in the destination directory.";
constexpr const char* TRV_COPY_CHECK_FILE_IN_DEST = "One or more source files located in the destination directory.";
constexpr const char* TRV_COPY_CHECK_DISKS =
    "All directories, subdirectories and files in one or more\nof the selected disks will be %s. Are you sure?";

// Refuses a set-up without destination or sources, with a source directory
// equal to a destination or holding it (at any depth: the copy would run into
// itself), or with a source directory or file directly in a destination
// directory. The node names of the lists are the paths.
int ValidateCopyParams(QWidget* parent, TRV_CopyOperation* operation, TRV_List<uint32_t>* sourceDirs,
                       TRV_List<uint32_t>* sourceFiles);

// Asks once for confirmation when one of the paths is a whole disk (a mount
// point or "/"); the verb completes the question ("deleted", "moved" ...).
// 1 without a disk or on Yes, else 0.
int ConfirmDiskLocations(QWidget* parent, TRV_List<uint32_t>* paths, const char* verb);
