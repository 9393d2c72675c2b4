// The backup a configuration export names: "-server_export_config" prints
// "... exported to:" and a blank line before the path, which tests then
// give back to "-server_import_config".
#pragma once

#include <string>

// The path on the line after the marker; empty when the output has none.
inline std::string ExportedConfigPath(const std::string& output)
{
    const std::string marker = "exported to:\n\n";
    const size_t at = output.find(marker);
    if (at == std::string::npos)
        return std::string();
    const size_t from = at + marker.size();
    return output.substr(from, output.find('\n', from) - from);
}
