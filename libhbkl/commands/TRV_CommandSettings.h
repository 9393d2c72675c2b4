// The operation settings behind each command type, in one table: for every
// type whose settings class this library holds, how to build its default
// settings into a command's "CommandData", how to write them as command XML
// and how to read them from it. Saved commands, command groups and the
// command list reach the settings only through these functions; a settings
// class joins by its row in the table. Types whose settings class is not
// built in have no row functions: they are refused as unsupported types.
// Free functions; thread-safe (the table is constant, each call builds its
// own settings object).
#pragma once

#include <cstdint>

class TRV_Command;
class TRV_ConfigObj;
class TRV_HbkConfigUser;
class TRV_XmlElement;
class TRV_XmlExporter;

// 1 when a command of the type can be written as and read from command XML
// here (its settings class is built in, or the type is the command group).
int TRV_HasCommandSettings(uint32_t type);

// Builds the default settings of the type for the user configuration and
// serialises them into data (emptied first); a move command's copy settings
// have the move flag on, a copy command's off. 0 when the type has no
// settings class here (data untouched) or a step fails.
int TRV_MakeDefaultCommandData(TRV_HbkConfigUser* userConfig, uint32_t type, TRV_ConfigObj* data);

// Reads the command's "CommandData" into the settings of its type and
// writes them to the exporter at level 1 (a group: its member commands).
// When the data cannot be read: the type's "Cannot load ... command - %s"
// message with the command's name, and 0; 0 when the settings cannot be
// written or the type has none here.
int TRV_ExportCommandSettings(const TRV_Command* command, TRV_XmlExporter* exporter);

// Reads the body of the command's element into the settings of its type
// and serialises them into the command's "CommandData". 0 when the element
// is refused, the settings cannot be written, or the type has none here.
int TRV_ImportCommandSettings(const TRV_ConfigObj* parameters, TRV_Command* command, TRV_XmlElement* element);
