#include "engine/TRV_ExportHeader.h"

#include <cstdio>

#include "common/TRV_HbkProduct.h"
#include "config/TRV_HbkConfig.h"
#include "configobj/TRV_ConfigObj.h"
#include "configobj/TRV_Field.h"
#include "core/TRV_Types.h"
#include "engine/TRV_ExportSink.h"
#include "reports/TRV_HbkReportInfo.h"
#include "text/TRV_String.h"

int TRV_ExportHeader::WriteSummaryBlock(TRV_ExportSink* sink, TRV_HbkConfig* config, TRV_HbkReportInfo* report,
                                        int filterActive, const Text& text, const FieldLine& fieldLine,
                                        int withFilterLine)
{
    if (!sink || !report)
        return 0;
    const char* product = TRV_HbkGetProductName(config ? config->GetProductType() : 0);
    char generator[TRV_MAX_PATH];
    snprintf(generator, sizeof(generator), "GENERATOR: %s v%s - %s", product, TRV_HBK_PRODUCT_VERSION,
             config ? config->GetProductUrl() : "");
    if (!sink->WriteString(text(generator)) || !sink->WriteString("") ||
        !sink->WriteString(text(report->GetReportTitle())) || !sink->WriteString("") ||
        !sink->WriteString(text("Summary:")) || !sink->WriteString(""))
        return 0;
    TRV_ConfigObj* results = report->GetResults();
    for (uint32_t i = 0; i < results->GetFieldCount(); ++i) {
        TRV_Field* field = nullptr;
        if (!results->GetFieldByIndex(i, &field) || !field)
            continue;
        if (!sink->WriteString(fieldLine(field->GetName(), field->GetValue())))
            return 0;
    }
    if (withFilterLine && !sink->WriteString(fieldLine("File Filter", filterActive ? "On" : "Off")))
        return 0;
    return sink->WriteString("");
}

std::string TRV_ExportHeader::Plain(const char* text)
{
    std::string out;
    if (!text)
        return out;
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p; ++p) {
        if (*p == '\\') {
            out += "\\\\";
            continue;
        }
        if (*p >= 0x20 && *p != 0x7F) {
            out += static_cast<char>(*p);
            continue;
        }
        switch (*p) {
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default: {
            char hex[8];
            snprintf(hex, sizeof(hex), "\\x%02X", static_cast<unsigned>(*p));
            out += hex;
            break;
        }
        }
    }
    return out;
}

std::string TRV_ExportHeader::GeneratorComment(TRV_HbkConfig* config)
{
    const std::string text = TRV_FormatString("%s v%s - %s", config ? config->GetProductName() : "",
                                              TRV_HBK_PRODUCT_VERSION, config ? config->GetProductUrl() : "");
    std::string comment;
    comment.reserve(text.size());
    for (char c : text) {
        if (c != '-' || comment.empty() || comment.back() != '-')
            comment += c;
    }
    return comment;
}

std::string TRV_ExportHeader::InputList(const TRV_List<uint32_t>* inputs, const char* description)
{
    std::string text;
    for (auto* node = inputs ? inputs->GetHead() : nullptr; node; node = node->m_Next) {
        if (!text.empty())
            text += ";";
        text += node->m_Name ? node->m_Name : "";
    }
    return text.empty() && description ? std::string(description) : text;
}
