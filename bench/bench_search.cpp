// The file search engine on its own, as a search from the utility runs it:
// bench_search --dir DIR --rules RULES.xml [--threads N] [--scanners N]
//              [--mode 0|1|2] [--list FILE]
// scans DIR with N search workers (8) and N directory scan threads in the
// high-performance scan mode, evaluates the rules of the XML file (a
// <rules> element), and prints the result count. --list writes the found
// paths, one per line, to the file (for comparing with other tools).
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/TRV_Types.h"
#include "rules/TRV_SearchRuleFactory.h"
#include "rules/TRV_SearchRuleList.h"
#include "scan/TRV_FileScanner.h"
#include "search/TRV_SearchEngine.h"
#include "search/TRV_SearchReport.h"
#include "settings/TRV_SearchOperation.h"
#include "xml/TRV_XmlFile.h"
#include "xml/TRV_XmlParser.h"

namespace {

TRV_XmlElement* FindRules(TRV_XmlFile* file)
{
    TRV_XmlElement* rules = nullptr;
    if (file->GetElement("RULES", &rules))
        return rules;
    return nullptr;
}

}  // namespace

int main(int argc, char** argv)
{
    std::string dir;
    std::string rulesFile;
    std::string listFile;
    uint32_t threads = 8;
    uint32_t scanners = 0;
    uint32_t mode = TRV_SEARCH_MODE_FILES;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (!strcmp(argv[i], "--dir"))
            dir = argv[i + 1];
        else if (!strcmp(argv[i], "--rules"))
            rulesFile = argv[i + 1];
        else if (!strcmp(argv[i], "--list"))
            listFile = argv[i + 1];
        else if (!strcmp(argv[i], "--threads"))
            threads = static_cast<uint32_t>(atoi(argv[i + 1]));
        else if (!strcmp(argv[i], "--scanners"))
            scanners = static_cast<uint32_t>(atoi(argv[i + 1]));
        else if (!strcmp(argv[i], "--mode"))
            mode = static_cast<uint32_t>(atoi(argv[i + 1]));
    }
    if (dir.empty() || rulesFile.empty()) {
        fprintf(stderr, "usage: bench_search --dir DIR --rules RULES.xml [--threads N] [--scanners N] [--list FILE]\n");
        return 2;
    }
    TRV_SearchOperation operation(nullptr);
    TRV_XmlParser parser;
    TRV_XmlFile file;
    TRV_SearchRuleFactory factory(nullptr, 1);
    TRV_XmlElement* rules = parser.LoadXmlFile(rulesFile.c_str(), &file) ? FindRules(&file) : nullptr;
    if (!rules || !operation.GetSearchRules()->ImportXml(rules, &factory)) {
        fprintf(stderr, "cannot read the rules of %s\n", rulesFile.c_str());
        return 1;
    }
    operation.SetSearchMode(mode);
    operation.SetMaxSearchResult(0xFFFFFFFF);
    operation.GetProcessOptions()->SetStreamCount(threads ? threads : 1);
    operation.GetProcessOptions()->SetDirScanThreads(scanners ? scanners : (threads ? threads : 1));
    operation.GetProcessOptions()->SetDirScanMode(TRV_SCAN_MODE_PERFORMANCE);
    TRV_SearchEngine engine(nullptr, nullptr, nullptr);
    TRV_List<uint32_t> inputs;
    inputs.AddItemToTail(0u, dir.c_str());
    if (!engine.Init(&operation, &inputs, nullptr, 0, nullptr) || !engine.StartProcess())
        return 1;
    engine.Wait(TRV_INFINITE);
    engine.StopProcess(0);
    TRV_SearchReport* report = engine.GetSearchReport();
    printf("%u results of %u files\n", report->GetLiveResultCount(), engine.GetTotalFiles());
    if (!listFile.empty()) {
        FILE* out = fopen(listFile.c_str(), "w");
        if (!out)
            return 1;
        for (uint32_t i = 0; i < report->GetResultCount(); ++i) {
            tagTRV_FILE_FIND_RESULT* r = nullptr;
            char full[TRV_MAX_PATH * 2];
            if (report->GetResult(i, &r) && report->GetPathHash()->BuildFullName(r->DirId, r->Name, full, sizeof(full)))
                fprintf(out, "%s\n", full);
        }
        fclose(out);
    }
    return engine.GetProcessStatus() == TRV_STATUS_COMPLETED ? 0 : 1;
}
