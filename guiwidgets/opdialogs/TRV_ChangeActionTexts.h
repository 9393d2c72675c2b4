// The messages of the compare, integrity and file search action dialogs
// when an enabled action has no value, one per kind of value.
#pragma once

namespace TRV_ChangeActionTexts {

constexpr const char* kNeedAddress = "Enter an E-Mail address to send notification to.";
constexpr const char* kNeedEventMessage = "Enter a message to send to the system event log.";
constexpr const char* kNeedUserCommand = "Enter the user-defined command to execute.";
constexpr const char* kNeedCustomCommand = "Enter the custom command to execute.";
constexpr const char* kNeedFile = "Enter a file or directory name to save the report to.";

}  // namespace TRV_ChangeActionTexts
