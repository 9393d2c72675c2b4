// Test helper: the connection times and limits of a web server that sets
// none, as the guide states them, to compare a server's settings with.
#pragma once

#include <string>
#include <vector>

#include "net/TRV_HttpServer.h"

namespace http_test {

// The times and limits of the settings as "Name=value" lines, the host
// names last.
inline std::vector<std::string> TimesAndLimits(const tagTRV_HTTP_SETTINGS& settings)
{
    std::vector<std::string> lines = {
        "ConnectionLimit=" + std::to_string(settings.ConnectionLimit),
        "PerAddressLimit=" + std::to_string(settings.PerAddressLimit),
        "HeaderTimeout=" + std::to_string(settings.HeaderTimeout),
        "HeaderDeadline=" + std::to_string(settings.HeaderDeadline),
        "BodyTimeout=" + std::to_string(settings.BodyTimeout),
        "BodyMinRate=" + std::to_string(settings.BodyMinRate),
        "ReplyTimeout=" + std::to_string(settings.ReplyTimeout),
        "ReplyMinRate=" + std::to_string(settings.ReplyMinRate),
        "PipelinedRequests=" + std::to_string(settings.PipelinedRequests),
        "ConnectionTimeout=" + std::to_string(settings.ConnectionTimeout),
        "KeepAliveTimeout=" + std::to_string(settings.KeepAliveTimeout),
        "BusyKeepAliveTimeout=" + std::to_string(settings.BusyKeepAliveTimeout),
    };
    for (const std::string& name : settings.HostNames)
        lines.push_back("HostName=" + name);
    return lines;
}

// What TimesAndLimits gives for a server that sets none.
inline std::vector<std::string> DefaultTimesAndLimits()
{
    return {"ConnectionLimit=32768", "PerAddressLimit=64", "HeaderTimeout=10",     "HeaderDeadline=20",
            "BodyTimeout=20",      "BodyMinRate=500",     "ReplyTimeout=20",      "ReplyMinRate=500",
            "PipelinedRequests=8", "ConnectionTimeout=30", "KeepAliveTimeout=15",
            "BusyKeepAliveTimeout=2"};
}

}  // namespace http_test
