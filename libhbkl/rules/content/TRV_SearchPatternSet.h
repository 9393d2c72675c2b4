// TRV_SearchPatternSet: a named tree of content patterns. A set holds
// nested sets and patterns (TRV_SearchPattern) and combines them by its
// logic: 0 any (one member's match suffices), 1 all (every member must
// match). The meta search rule (TRV_SearchRuleCmdEx) owns a root set, feeds
// every block of its commands' output through it with a search context
// (TRV_SearchContext) per file, and asks it for the file's result.
//
// A set owns its nested sets and patterns. It is edited and prepared
// (Init) by one thread; afterwards ProcessDataBuffer and GetResult only
// read it, each evaluation bringing its own context and result, so several
// threads may evaluate one tree at once.
#pragma once

#include <cstddef>
#include <cstdint>

#include "containers/TRV_List.h"
#include "core/TRV_Object.h"
#include "rules/content/TRV_SearchContext.h"
#include "rules/content/TRV_SearchPattern.h"

class TRV_ConfigObj;
class TRV_SearchRuleCmdEx;
class TRV_XmlElement;
class TRV_XmlExporter;
struct tagTRV_SEARCH_RESULT;

// Logics.
constexpr uint32_t TRV_PATTERN_SET_ANY = 0;
constexpr uint32_t TRV_PATTERN_SET_ALL = 1;

class TRV_SearchPatternSet : public TRV_Object {
public:
    // An empty set; the name is copied when given.
    TRV_SearchPatternSet(TRV_SearchPatternSet* parent, const char* name);
    ~TRV_SearchPatternSet() override;
    TRV_SearchPatternSet(const TRV_SearchPatternSet&) = delete;
    TRV_SearchPatternSet& operator=(const TRV_SearchPatternSet&) = delete;

    // Virtual operations in slot order after the destructor and Destroy.
    // "Id", "Name", "Logic", then "SetList" and "PatternList" with one
    // child object per member named by its id.
    virtual int Serialize(TRV_ConfigObj* object) const;
    // Replaces the whole set by the object's content; a member that cannot
    // be read makes it give 0.
    virtual int Deserialize(TRV_ConfigObj* object);
    // "<set name='%s' logic='%lu'>" with "<sets>" and "<patterns>".
    virtual int ExportXml(uint32_t level, TRV_XmlExporter* exporter) const;
    // Replaces the whole set by the element's content.
    virtual int ImportXml(TRV_XmlElement* element);

    // Members.
    int AddSet(const char* name, TRV_SearchPatternSet** set);
    int AddPattern(TRV_SearchPattern** pattern);
    int AddPattern(const TRV_SearchPattern* source);
    int AddPattern(const char* data, uint32_t op, uint32_t mode, TRV_SearchPattern** pattern = nullptr);
    int DeleteSet(const char* name);
    int DeleteSet(uint32_t id);
    int DeletePattern(uint32_t id);
    // Deletes every member; next ids and logic back to 0; 1.
    int ClearAll();

    // Prepares every nested set (recursively), then every pattern.
    int Init();

    // Serialises source into a configuration object named "PatternSet" and
    // reads it back (id and name included).
    int SetContent(const TRV_SearchPatternSet* source);
    // A new set with the same parent and name, filled by SetContent.
    TRV_SearchPatternSet* Clone() const;

    // Feeds one block of the file's data (the context's current position
    // is the block's offset; the caller adds the length afterwards): every
    // pattern of the tree records its first occurrence in the block in the
    // context. Bytes carried in the context from the block before are
    // searched with this block, so an occurrence that straddles the two is
    // found. 0 when a pattern fails.
    int ProcessDataBuffer(const TRV_SearchRuleCmdEx* rule, TRV_SearchContext* context, const char* buffer,
                          size_t length) const;
    // Decides from the context's hits whether the file matches (the result
    // state starts as 2) and fills the matching rule name and match data
    // as the context's search flags ask. 0 for an invalid logic.
    int GetResult(const TRV_SearchRuleCmdEx* rule, TRV_SearchContext* context, tagTRV_SEARCH_RESULT* result) const;

    // The parent's full id, ":" and the id; the id alone for a root set.
    int BuildFullId(char* buffer, uint32_t size, uint32_t* length = nullptr) const;
    // The parent's full name, " - " (when that is not empty) and the name;
    // "" for a root set.
    int BuildFullName(char* buffer, uint32_t size, uint32_t* length = nullptr) const;

    TRV_SearchPatternSet* GetParent() const { return m_Parent; }
    int IsRootSet() const { return m_Parent ? 0 : 1; }
    uint32_t GetId() const { return m_Id; }
    void SetId(uint32_t id) { m_Id = id; }
    uint32_t GetLogic() const { return m_Logic; }
    void SetLogic(uint32_t logic) { m_Logic = logic; }
    const char* GetName() const { return m_Name; }
    void SetName(const char* name);

    const TRV_List<TRV_SearchPatternSet*>* GetSetList() const { return &m_Sets; }
    uint32_t GetSetCount() const { return m_Sets.Count(); }
    int GetSet(uint32_t id, TRV_SearchPatternSet** set) const { return m_Sets.GetItem(id, set); }
    int GetSet(const char* name, TRV_SearchPatternSet** set) const;
    int IsSetExists(const char* name) const;
    const TRV_List<TRV_SearchPattern*>* GetPatternList() const { return &m_Patterns; }
    uint32_t GetPatternCount() const { return m_Patterns.Count(); }
    int GetPattern(uint32_t id, TRV_SearchPattern** pattern) const { return m_Patterns.GetItem(id, pattern); }

protected:
    int SerializeSetList(TRV_ConfigObj* object) const;
    int SerializePatternList(TRV_ConfigObj* object) const;
    int DeserializeSetList(TRV_ConfigObj* object);
    int DeserializePatternList(TRV_ConfigObj* object);

private:
    // The search of one block joined to the carried bytes (see
    // ProcessDataBuffer); *keep grows to what this subtree needs carried.
    int ProcessWindow(const TRV_SearchRuleCmdEx* rule, TRV_SearchContext* context, const char* window,
                      size_t length, size_t carried, uint64_t windowPos, size_t* keep) const;

    TRV_SearchPatternSet* m_Parent;
    uint32_t m_Id = 0;
    uint32_t m_Logic = TRV_PATTERN_SET_ANY;
    int32_t m_NextSetId = 0;
    int32_t m_NextPatternId = 0;
    char m_Name[TRV_SEARCH_PATTERN_NAME_SIZE] = {};
    TRV_List<TRV_SearchPatternSet*> m_Sets;
    TRV_List<TRV_SearchPattern*> m_Patterns;
};
