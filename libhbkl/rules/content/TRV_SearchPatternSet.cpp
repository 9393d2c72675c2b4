#include "rules/content/TRV_SearchPatternSet.h"

#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>

#include "configobj/TRV_ConfigObj.h"
#include "core/TRV_Errors.h"
#include "core/TRV_Reporter.h"
#include "rules/kinds/TRV_SearchRuleCmdEx.h"
#include "rules/TRV_SearchRule.h"
#include "text/TRV_String.h"
#include "xml/TRV_XmlElement.h"
#include "xml/TRV_XmlExporter.h"
#include "xml/TRV_XmlImporter.h"

namespace {

constexpr uint32_t kDefaultContext = 10;
const char* const kMultiPatternMatch = "Multi-Pattern Match";

// The excerpt around a hit at p (length m) of the window: up to `before`
// bytes before it and `after` bytes after it, at most 250 bytes in all
// when it would reach 260; bytes outside 32..126 become dots.
std::string BuildExcerpt(const char* window, size_t length, size_t p, size_t m, size_t before, size_t after)
{
    size_t start = p - (p < before ? p : before);
    size_t end = p + after + m;
    if (end > length)
        end = length;
    if (end - start >= TRV_SEARCH_TEXT_SIZE)
        end = start + 250;
    std::string excerpt(window + start, end - start);
    for (char& c : excerpt) {
        unsigned char byte = static_cast<unsigned char>(c);
        if (byte < 32 || byte > 126)
            c = '.';
    }
    return excerpt;
}

TRV_ConfigObj* AsObject(TRV_Field* field)
{
    return field && field->IsConfigObj() ? static_cast<TRV_ConfigObj*>(field) : nullptr;
}

}  // namespace

TRV_SearchPatternSet::TRV_SearchPatternSet(TRV_SearchPatternSet* parent, const char* name) : m_Parent(parent)
{
    if (name)
        SetName(name);
    SetObjectValid(1);
}

TRV_SearchPatternSet::~TRV_SearchPatternSet()
{
    ClearAll();
}

void TRV_SearchPatternSet::SetName(const char* name)
{
    TRV_StrnCpy(m_Name, name, sizeof(m_Name));
}

int TRV_SearchPatternSet::GetSet(const char* name, TRV_SearchPatternSet** set) const
{
    return name ? m_Sets.GetItem(name, set) : 0;
}

int TRV_SearchPatternSet::IsSetExists(const char* name) const
{
    return name && m_Sets.GetListItem(name) ? 1 : 0;
}

// ---- members

int TRV_SearchPatternSet::AddSet(const char* name, TRV_SearchPatternSet** set)
{
    if (IsSetExists(name)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SearchPatternSet::AddSet: duplicate set name - %s", name);
        return 0;
    }
    auto* nested = new (std::nothrow) TRV_SearchPatternSet(this, name);
    if (!nested || !nested->IsObjectValid()) {
        delete nested;
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SearchPatternSet::AddSet: cannot create pattern set");
        return 0;
    }
    const uint32_t id = static_cast<uint32_t>(m_NextSetId);
    if (!name || !*name || !m_Sets.AddItemToTail(nested, name, id)) {
        delete nested;
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SearchPatternSet::AddSet: cannot update pattern set name");
        return 0;
    }
    nested->SetId(id);
    ++m_NextSetId;
    if (set)
        *set = nested;
    return 1;
}

int TRV_SearchPatternSet::AddPattern(TRV_SearchPattern** pattern)
{
    auto* added = new (std::nothrow) TRV_SearchPattern(this);
    const uint32_t id = static_cast<uint32_t>(m_NextPatternId);
    if (!added || !added->IsObjectValid() || !m_Patterns.AddItemToTail(added, id)) {
        delete added;
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SearchPatternSet::AddPattern: cannot create pattern object");
        return 0;
    }
    added->SetId(id);
    ++m_NextPatternId;
    if (pattern)
        *pattern = added;
    return 1;
}

int TRV_SearchPatternSet::AddPattern(const TRV_SearchPattern* source)
{
    TRV_SearchPattern* added = nullptr;
    if (!source || !AddPattern(&added))
        return 0;
    const uint32_t id = added->GetId();
    int copied = added->SetContent(source);
    added->SetId(id);
    added->SetParent(this);
    return copied;
}

int TRV_SearchPatternSet::AddPattern(const char* data, uint32_t op, uint32_t mode, TRV_SearchPattern** pattern)
{
    TRV_SearchPattern* added = nullptr;
    if (!AddPattern(&added))
        return 0;
    added->SetOperator(op);
    added->SetMode(mode);
    if (pattern)
        *pattern = added;
    return added->SetData(data);
}

int TRV_SearchPatternSet::DeleteSet(const char* name)
{
    TRV_SearchPatternSet* set = nullptr;
    if (!name || !m_Sets.GetItem(name, &set)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SearchPatternSet::DeleteSet: invalid set name - %s", name ? name : "");
        return 0;
    }
    m_Sets.DeleteItem(name);
    delete set;
    return 1;
}

int TRV_SearchPatternSet::DeleteSet(uint32_t id)
{
    TRV_SearchPatternSet* set = nullptr;
    if (!m_Sets.GetItem(id, &set)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SearchPatternSet::DeleteSet: invalid set ID - %lu",
                   static_cast<unsigned long>(id));
        return 0;
    }
    m_Sets.DeleteItem(id);
    delete set;
    return 1;
}

int TRV_SearchPatternSet::DeletePattern(uint32_t id)
{
    TRV_SearchPattern* pattern = nullptr;
    if (!m_Patterns.GetItem(id, &pattern)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SearchPatternSet::DeletePattern: invalid pattern id - %lu",
                   static_cast<unsigned long>(id));
        return 0;
    }
    m_Patterns.DeleteItem(id);
    delete pattern;
    return 1;
}

int TRV_SearchPatternSet::ClearAll()
{
    for (auto* node = m_Sets.GetHead(); node; node = node->m_Next)
        delete node->m_Item;
    m_Sets.Clear();
    for (auto* node = m_Patterns.GetHead(); node; node = node->m_Next)
        delete node->m_Item;
    m_Patterns.Clear();
    m_NextSetId = 0;
    m_NextPatternId = 0;
    m_Logic = TRV_PATTERN_SET_ANY;
    return 1;
}

int TRV_SearchPatternSet::Init()
{
    for (auto* node = m_Sets.GetHead(); node; node = node->m_Next) {
        if (!node->m_Item->Init()) {
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SearchPatternSet::Init: Cannot init search pattern set - %s",
                       node->m_Item->GetName());
            return 0;
        }
    }
    for (auto* node = m_Patterns.GetHead(); node; node = node->m_Next) {
        if (!node->m_Item->Init()) {
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SearchPatternSet::Init: Cannot init search pattern - %lu",
                       static_cast<unsigned long>(node->m_Item->GetId()));
            return 0;
        }
    }
    return 1;
}

int TRV_SearchPatternSet::SetContent(const TRV_SearchPatternSet* source)
{
    if (!source)
        return 0;
    TRV_ConfigObj object("PatternSet", nullptr);
    if (!source->Serialize(&object))
        return 0;
    return Deserialize(&object);
}

TRV_SearchPatternSet* TRV_SearchPatternSet::Clone() const
{
    auto* copy = new (std::nothrow) TRV_SearchPatternSet(m_Parent, m_Name);
    if (!copy)
        return nullptr;
    if (!copy->IsObjectValid() || !copy->SetContent(this)) {
        delete copy;
        return nullptr;
    }
    return copy;
}

// ---- identifiers

int TRV_SearchPatternSet::BuildFullId(char* buffer, uint32_t size, uint32_t* length) const
{
    std::string id;
    if (m_Parent) {
        char parentId[TRV_MAX_NAME];
        m_Parent->BuildFullId(parentId, sizeof(parentId));
        id = std::string(parentId) + ":";
    }
    id += std::to_string(m_Id);
    if (length)
        *length = static_cast<uint32_t>(id.size());
    return TRV_StrnCpy(buffer, id.c_str(), size);
}

int TRV_SearchPatternSet::BuildFullName(char* buffer, uint32_t size, uint32_t* length) const
{
    std::string name;
    if (m_Parent) {
        char parentName[TRV_MAX_PATH];
        m_Parent->BuildFullName(parentName, sizeof(parentName));
        if (parentName[0])
            name = std::string(parentName) + " - ";
        name += m_Name;
    }
    if (length)
        *length = static_cast<uint32_t>(name.size());
    return TRV_StrnCpy(buffer, name.c_str(), size);
}

// ---- evaluation

int TRV_SearchPatternSet::ProcessDataBuffer(const TRV_SearchRuleCmdEx* rule, TRV_SearchContext* context,
                                            const char* buffer, size_t length) const
{
    if (!context || (!buffer && length > 0))
        return 0;
    const std::string& carry = context->GetCarry();
    const size_t carried = carry.size();
    const char* window = buffer;
    size_t windowLength = length;
    if (carried > 0) {
        std::string* joined = context->GetWindow();
        joined->assign(carry);
        joined->append(buffer, length);
        window = joined->data();
        windowLength = joined->size();
    }
    const uint64_t position = context->GetCurrentPos();
    const uint64_t windowPos = position >= carried ? position - carried : 0;
    size_t keep = 0;
    if (!ProcessWindow(rule, context, window, windowLength, carried, windowPos, &keep))
        return 0;
    // The next block also carries the context an excerpt shows before a hit.
    if (context->GetSearchFlags() & TRV_SEARCH_FLAG_MATCH_DATA)
        keep += rule ? rule->GetContextBefore() : kDefaultContext;
    context->SetCarry(window, windowLength, keep);
    return 1;
}

int TRV_SearchPatternSet::ProcessWindow(const TRV_SearchRuleCmdEx* rule, TRV_SearchContext* context,
                                        const char* window, size_t length, size_t carried, uint64_t windowPos,
                                        size_t* keep) const
{
    for (auto* node = m_Sets.GetHead(); node; node = node->m_Next) {
        if (!node->m_Item->ProcessWindow(rule, context, window, length, carried, windowPos, keep))
            return 0;
    }
    const size_t before = rule ? rule->GetContextBefore() : kDefaultContext;
    const size_t after = rule ? rule->GetContextAfter() : kDefaultContext;
    for (auto* node = m_Patterns.GetHead(); node; node = node->m_Next) {
        const TRV_SearchPattern* pattern = node->m_Item;
        uint64_t at = TRV_PATTERN_NO_POSITION;
        uint32_t matchLength = 0;
        size_t patternKeep = 0;
        if (!pattern->FindInBlock(window, length, carried, windowPos == 0, &at, &matchLength, &patternKeep))
            return 0;
        if (patternKeep > *keep)
            *keep = patternKeep;
        if (at == TRV_PATTERN_NO_POSITION)
            continue;
        std::string excerpt;
        if ((context->GetSearchFlags() & TRV_SEARCH_FLAG_MATCH_DATA) && pattern->IsPositive())
            excerpt = BuildExcerpt(window, length, static_cast<size_t>(at), matchLength, before, after);
        if (!context->AddResult(pattern, windowPos + at, excerpt.c_str()))
            return 0;
    }
    return 1;
}

int TRV_SearchPatternSet::GetResult(const TRV_SearchRuleCmdEx* rule, TRV_SearchContext* context,
                                    tagTRV_SEARCH_RESULT* result) const
{
    if (!context || !result)
        return 0;
    const uint32_t flags = context->GetSearchFlags();
    const uint32_t namingMode = rule ? rule->GetMatchingRuleNameMode() : 0;

    if (m_Logic == TRV_PATTERN_SET_ANY || (m_Sets.Count() == 0 && m_Patterns.Count() == 1)) {
        for (auto* node = m_Sets.GetHead(); node; node = node->m_Next) {
            if (!node->m_Item->GetResult(rule, context, result))
                return 0;
            if (result->State == TRV_SEARCH_STATE_MATCH)
                return 1;
        }
        for (auto* node = m_Patterns.GetHead(); node; node = node->m_Next) {
            const TRV_SearchPattern* pattern = node->m_Item;
            char fullId[TRV_MAX_NAME];
            pattern->BuildFullId(fullId, sizeof(fullId));
            tagTRV_SEARCH_CONTEXT_RESULT* hit = nullptr;
            const bool found = context->GetResult(fullId, &hit) != 0;
            if (found != (pattern->IsPositive() != 0))
                continue;
            result->State = TRV_SEARCH_STATE_MATCH;
            if (flags & TRV_SEARCH_FLAG_RULE_NAME)
                pattern->BuildMatchingRuleName(namingMode, result->RuleName, sizeof(result->RuleName));
            if (flags & TRV_SEARCH_FLAG_MATCH_DATA) {
                if (!pattern->IsPositive())
                    TRV_StrnCpy(result->MatchData, "Pattern Not Found", sizeof(result->MatchData));
                else if (hit->MatchData)
                    snprintf(result->MatchData, sizeof(result->MatchData), "Text At Position %" PRIu64 ": '%s'",
                             hit->Position, hit->MatchData);
            }
            return 1;
        }
        return 1;
    }

    if (m_Logic == TRV_PATTERN_SET_ALL) {
        // Nested sets answer into a record of their own: only the set's own
        // texts describe an all-match.
        for (auto* node = m_Sets.GetHead(); node; node = node->m_Next) {
            tagTRV_SEARCH_RESULT nested{};
            nested.State = TRV_SEARCH_STATE_NO_MATCH;
            nested.Status = result->Status;
            if (!node->m_Item->GetResult(rule, context, &nested)) {
                result->Status = nested.Status;
                memcpy(result->ErrorText, nested.ErrorText, sizeof(result->ErrorText));
                return 0;
            }
            if (nested.State != TRV_SEARCH_STATE_MATCH)
                return 1;
        }
        for (auto* node = m_Patterns.GetHead(); node; node = node->m_Next) {
            const TRV_SearchPattern* pattern = node->m_Item;
            char fullId[TRV_MAX_NAME];
            pattern->BuildFullId(fullId, sizeof(fullId));
            const bool found = context->GetResult(fullId, nullptr) != 0;
            if (found != (pattern->IsPositive() != 0))
                return 1;
        }
        if (m_Sets.Count() == 0 && m_Patterns.Count() == 0)
            return 1;
        result->State = TRV_SEARCH_STATE_MATCH;
        if (flags & TRV_SEARCH_FLAG_RULE_NAME)
            TRV_StrnCpy(result->RuleName, IsRootSet() ? kMultiPatternMatch : m_Name, sizeof(result->RuleName));
        if (flags & TRV_SEARCH_FLAG_MATCH_DATA)
            TRV_StrnCpy(result->MatchData, kMultiPatternMatch, sizeof(result->MatchData));
        return 1;
    }

    TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SearchPatternSet::GetResult: invalid logic - %lu",
               static_cast<unsigned long>(m_Logic));
    snprintf(result->ErrorText, sizeof(result->ErrorText), "TRV_SearchPatternSet::GetResult: invalid logic - %lu",
             static_cast<unsigned long>(m_Logic));
    result->Status = TRV_ERR_INVALID;
    return 0;
}

// ---- configuration-object form

int TRV_SearchPatternSet::Serialize(TRV_ConfigObj* object) const
{
    if (!object)
        return 0;
    if (!object->AddField("Id", m_Id, 1) || !object->AddField("Name", m_Name, 1) ||
        !object->AddField("Logic", m_Logic, 1))
        return 0;
    return SerializeSetList(object->AddConfigObj("SetList")) && SerializePatternList(object->AddConfigObj("PatternList"))
               ? 1
               : 0;
}

int TRV_SearchPatternSet::SerializeSetList(TRV_ConfigObj* object) const
{
    if (!object) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SearchPatternSet::SerializeSetList: config object is invalid");
        return 0;
    }
    for (auto* node = m_Sets.GetHead(); node; node = node->m_Next) {
        const std::string name = std::to_string(node->m_Item->GetId());
        TRV_ConfigObj* child = object->AddConfigObj(name.c_str());
        if (!child) {
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SearchSetSet::SerializeSetList: cannot create set config object");
            return 0;
        }
        if (!node->m_Item->Serialize(child)) {
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SearchSetSet::SerializeSetList: cannot serialize set - %s",
                       node->m_Item->GetName());
            return 0;
        }
    }
    return 1;
}

int TRV_SearchPatternSet::SerializePatternList(TRV_ConfigObj* object) const
{
    if (!object) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SearchPatternSet::SerializePatternList: config object is invalid");
        return 0;
    }
    for (auto* node = m_Patterns.GetHead(); node; node = node->m_Next) {
        const std::string name = std::to_string(node->m_Item->GetId());
        TRV_ConfigObj* child = object->AddConfigObj(name.c_str());
        if (!child) {
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SearchPatternSet::SerializePatternList: cannot create pattern config object");
            return 0;
        }
        if (!node->m_Item->Serialize(child)) {
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SearchPatternSet::SerializePatternList: cannot serialize pattern - %lu",
                       static_cast<unsigned long>(node->m_Item->GetId()));
            return 0;
        }
    }
    return 1;
}

int TRV_SearchPatternSet::Deserialize(TRV_ConfigObj* object)
{
    ClearAll();
    if (!object)
        return 0;
    object->GetField("Id", &m_Id);
    object->GetField("Name", m_Name, sizeof(m_Name));
    object->GetField("Logic", &m_Logic);
    if (TRV_ConfigObj* sets = object->GetConfigObj("SetList")) {
        if (!DeserializeSetList(sets))
            return 0;
    }
    if (TRV_ConfigObj* patterns = object->GetConfigObj("PatternList")) {
        if (!DeserializePatternList(patterns))
            return 0;
    }
    return 1;
}

int TRV_SearchPatternSet::DeserializeSetList(TRV_ConfigObj* object)
{
    for (TRV_Field* field = object->GetFieldList()->GetHead(); field; field = field->GetNext()) {
        TRV_ConfigObj* child = AsObject(field);
        if (!child)
            continue;
        auto* nested = new (std::nothrow) TRV_SearchPatternSet(this, nullptr);
        if (!nested || !nested->IsObjectValid()) {
            delete nested;
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SearchSetSet::DeserializeSetList: cannot create set object");
            return 0;
        }
        if (!nested->Deserialize(child) || !m_Sets.AddItemToTail(nested, nested->GetName(), nested->GetId())) {
            delete nested;
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SearchSetSet::DeserializeSetList: cannot deserialize set object");
            return 0;
        }
        if (static_cast<int64_t>(nested->GetId()) >= m_NextSetId)
            m_NextSetId = static_cast<int32_t>(nested->GetId() + 1);
    }
    return 1;
}

int TRV_SearchPatternSet::DeserializePatternList(TRV_ConfigObj* object)
{
    for (TRV_Field* field = object->GetFieldList()->GetHead(); field; field = field->GetNext()) {
        TRV_ConfigObj* child = AsObject(field);
        if (!child)
            continue;
        auto* pattern = new (std::nothrow) TRV_SearchPattern(this);
        if (!pattern || !pattern->IsObjectValid()) {
            delete pattern;
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SearchPatternSet::DeserializePatternList: cannot create pattern object");
            return 0;
        }
        if (!pattern->Deserialize(child) || !m_Patterns.AddItemToTail(pattern, pattern->GetId())) {
            delete pattern;
            TRV_REPORT(TRV_LEVEL_ERROR,
                       "TRV_SearchPatternSet::DeserializePatternList: cannot deserialize pattern object");
            return 0;
        }
        if (static_cast<int64_t>(pattern->GetId()) >= m_NextPatternId)
            m_NextPatternId = static_cast<int32_t>(pattern->GetId() + 1);
    }
    return 1;
}

// ---- XML form

int TRV_SearchPatternSet::ExportXml(uint32_t level, TRV_XmlExporter* exporter) const
{
    if (!exporter)
        return 0;
    const std::string logic = std::to_string(m_Logic);
    if (!exporter->AddStartElement(level, "set", {{"name", m_Name}, {"logic", logic.c_str()}}) ||
        !exporter->AddStartElement(level + 1, "sets"))
        return 0;
    for (auto* node = m_Sets.GetHead(); node; node = node->m_Next) {
        if (!node->m_Item->ExportXml(level + 2, exporter))
            return 0;
    }
    if (!exporter->AddEndElement(level + 1, "sets") || !exporter->AddStartElement(level + 1, "patterns"))
        return 0;
    for (auto* node = m_Patterns.GetHead(); node; node = node->m_Next) {
        if (!node->m_Item->ExportXml(level + 2, exporter))
            return 0;
    }
    return exporter->AddEndElement(level + 1, "patterns") && exporter->AddEndElement(level, "set") ? 1 : 0;
}

int TRV_SearchPatternSet::ImportXml(TRV_XmlElement* element)
{
    ClearAll();
    if (!element)
        return 0;
    TRV_XmlImporter importer;
    char name[TRV_SEARCH_PATTERN_NAME_SIZE] = "";
    if (!importer.GetStringProperty(element, "NAME", "", name, sizeof(name)) || !name[0]) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SearchPatternSet::ImportXml: cannot get pattern set name");
        return 0;
    }
    uint32_t logic = 0;
    if (!importer.GetNumProperty(element, "LOGIC", 0u, &logic))
        return 0;
    SetName(name);
    m_Logic = logic;

    TRV_XmlElement* sets = nullptr;
    if (element->GetElement("SETS", &sets)) {
        for (auto* node = sets->GetHead(); node; node = node->m_Next) {
            TRV_XmlElement* child = node->m_Item;
            if (strcmp(child->GetName(), "SET") != 0)
                continue;
            char setName[TRV_SEARCH_PATTERN_NAME_SIZE] = "";
            if (!importer.GetStringProperty(child, "NAME", "", setName, sizeof(setName)) || !setName[0]) {
                TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SearchPatternSet::ImportXml: cannot get nested set name");
                return 0;
            }
            TRV_SearchPatternSet* nested = nullptr;
            if (!AddSet(setName, &nested) || !nested->ImportXml(child))
                return 0;
        }
    }
    TRV_XmlElement* patterns = nullptr;
    if (element->GetElement("PATTERNS", &patterns)) {
        for (auto* node = patterns->GetHead(); node; node = node->m_Next) {
            TRV_XmlElement* child = node->m_Item;
            if (strcmp(child->GetName(), "PATTERN") != 0)
                continue;
            TRV_SearchPattern* pattern = nullptr;
            if (!AddPattern(&pattern) || !pattern->ImportXml(child))
                return 0;
        }
    }
    return 1;
}
