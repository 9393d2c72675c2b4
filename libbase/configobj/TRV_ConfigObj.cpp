#include "configobj/TRV_ConfigObj.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <new>
#include <sys/stat.h>
#include <unistd.h>
#include <typeinfo>
#include <utility>
#include <vector>

#include "configobj/TRV_ConfigText.h"
#include "configobj/TRV_Protect.h"
#include "configobj/TRV_StringStor.h"
#include "core/TRV_Errors.h"
#include "core/TRV_Reporter.h"
#include "digest/TRV_SecureToken.h"
#include "fs/TRV_AtomicFile.h"
#include "fs/TRV_FileSystem.h"

namespace {

constexpr const char* kFileHeader = "HBKCFG 1\n";
constexpr const char* kFileMarker = "HBKCFG ";
constexpr const char* kSealTag = "SEAL ";
constexpr size_t kSealHexLength = 64;

void SetError(uint32_t* error, uint32_t value)
{
    if (error)
        *error = value;
}

// Builds a tree from text-form lines fed one at a time. The root line's name
// is not taken: the target keeps its own.
class TreeBuilder {
public:
    explicit TreeBuilder(TRV_ConfigObj* root) : m_Root(root) {}

    int Feed(const char* text, size_t length)
    {
        tagTRV_CONFIG_LINE line;
        if (m_Done || !TRV_ParseConfigLine(text, length, &line))
            return 0;
        const char* name = line.HasName ? line.Name.c_str() : nullptr;
        if (m_Stack.empty()) {
            if (line.Type != 'O')
                return 0;
            m_Stack.push_back(m_Root);
            return 1;
        }
        TRV_ConfigObj* top = m_Stack.back();
        switch (line.Type) {
        case 'O': {
            if (m_Stack.size() >= TRV_CONFIG_MAX_DEPTH) {
                TRV_REPORT(TRV_LEVEL_ERROR, "TRV_ConfigObj: configuration objects nested deeper than %u levels",
                           TRV_CONFIG_MAX_DEPTH);
                return 0;
            }
            TRV_ConfigObj* child = new (std::nothrow) TRV_ConfigObj(name, top);
            if (!child || !child->IsObjectValid() || !top->AddField(child)) {
                delete child;
                return 0;
            }
            m_Stack.push_back(child);
            return 1;
        }
        case 'F': {
            TRV_Field* field = new (std::nothrow) TRV_Field(name, line.Value.c_str(), line.Kind);
            if (!field || !field->IsObjectValid() || !top->AddField(field)) {
                delete field;
                return 0;
            }
            return 1;
        }
        case 'E':
            m_Stack.pop_back();
            m_Done = m_Stack.empty();
            return 1;
        default:
            return 0;
        }
    }

    int IsDone() const { return m_Done; }

private:
    TRV_ConfigObj* m_Root;
    std::vector<TRV_ConfigObj*> m_Stack;
    int m_Done = 0;
};

// Parses lines of text from *position until the tree is complete; advances
// *position past its last line.
int BuildFromText(const char* text, size_t length, size_t* position, TreeBuilder& builder)
{
    size_t at = *position;
    while (!builder.IsDone()) {
        if (at >= length)
            return 0;
        const char* start = text + at;
        const char* newline = static_cast<const char*>(memchr(start, '\n', length - at));
        size_t lineLength = newline ? static_cast<size_t>(newline - start) : length - at;
        if (!builder.Feed(start, lineLength))
            return 0;
        at += lineLength + (newline ? 1 : 0);
    }
    *position = at;
    return 1;
}

// Calls visit for every field and object below root, each object before its
// children, with a stack of its own: trees come from files and peers.
template <typename Visit>
void VisitBelow(const TRV_ConfigObj* root, Visit visit)
{
    std::vector<const TRV_Field*> pending;
    for (const TRV_Field* f = root->GetFieldList()->GetTail(); f; f = f->GetPrev())
        pending.push_back(f);
    while (!pending.empty()) {
        const TRV_Field* field = pending.back();
        pending.pop_back();
        visit(field);
        if (!field->IsConfigObj())
            continue;
        const TRV_ConfigObj* object = static_cast<const TRV_ConfigObj*>(field);
        for (const TRV_Field* f = object->GetFieldList()->GetTail(); f; f = f->GetPrev())
            pending.push_back(f);
    }
}

void CollectValueFields(TRV_ConfigObj* object, std::vector<TRV_Field*>& fields)
{
    VisitBelow(object, [&fields](const TRV_Field* f) {
        if (!f->IsConfigObj())
            fields.push_back(const_cast<TRV_Field*>(f));
    });
}

// Reads a whole regular file; 0 with the error.
int ReadWholeFile(const char* path, std::string& content, uint32_t* code)
{
    int fd = TRV_OpenRegularFile(path, O_RDONLY, 0, 0, code);
    if (fd < 0)
        return 0;
    content.clear();
    char buffer[65536];
    for (;;) {
        ssize_t done = read(fd, buffer, sizeof(buffer));
        if (done < 0 && errno == EINTR)
            continue;
        if (done < 0) {
            *code = TRV_TranslateOsError(errno);
            close(fd);
            return 0;
        }
        if (done == 0)
            break;
        content.append(buffer, static_cast<size_t>(done));
    }
    close(fd);
    return 1;
}

constexpr const char* kWrongSeal = "integrity check failed: damaged file or wrong key";

// Checks header and seal of a file's content; on success *bodyStart and
// *bodyEnd delimit the tree's text. Gives the reason of a refusal.
const char* CheckFileForm(const std::string& content, const char* key, size_t* bodyStart, size_t* bodyEnd)
{
    size_t headerLength = strlen(kFileHeader);
    if (content.compare(0, headerLength, kFileHeader) != 0) {
        if (content.compare(0, strlen(kFileMarker), kFileMarker) == 0)
            return "unsupported format version";
        return "not a configuration file";
    }
    if (content.empty() || content.back() != '\n')
        return "truncated file";
    size_t trailer = content.rfind('\n', content.size() - 2);
    if (trailer == std::string::npos || trailer + 1 < headerLength)
        return "truncated file";
    ++trailer;
    const char* line = content.c_str() + trailer;
    if (strncmp(line, kSealTag, strlen(kSealTag)) != 0)
        return "truncated file";
    const char* p = line + strlen(kSealTag);
    char* numberEnd = nullptr;
    errno = 0;
    unsigned long long bytes = strtoull(p, &numberEnd, 10);
    if (numberEnd == p || errno != 0 || *numberEnd != ' ' || *p < '0' || *p > '9')
        return "damaged file";
    std::string seal(numberEnd + 1, content.size() - 1 - static_cast<size_t>(numberEnd + 1 - content.c_str()));
    if (bytes != trailer)
        return "truncated or damaged file";
    auto sealedWith = [&](const char* sealKey) {
        std::string expected;
        return TRV_CalcFileSeal(sealKey, content.data(), trailer, expected) &&
               TRV_SecureEquals(expected.data(), seal.data(), kSealHexLength);
    };
    // Without a key given, the installation key; a file written before the
    // installation had its own key (the shipped plug-ins among them) was
    // sealed with the built-in one, which is still accepted for reading.
    if (seal.size() != kSealHexLength || (!sealedWith(key) && (key || !sealedWith(TRV_DCK_DEFAULT))))
        return kWrongSeal;
    *bodyStart = headerLength;
    *bodyEnd = trailer;
    return nullptr;
}

}  // namespace

TRV_ConfigObj::TRV_ConfigObj()
{
    m_Kind = TRV_FIELD_KIND_OBJECT;
    SetObjectValid(TRV_Field::IsObjectValid() && m_Fields.IsObjectValid() ? 1 : 0);
}

TRV_ConfigObj::TRV_ConfigObj(const char* name, TRV_ConfigObj* parent) : TRV_Field(name, "", TRV_FIELD_KIND_NONE)
{
    m_Kind = TRV_FIELD_KIND_OBJECT;
    SetOwner(parent);
    SetObjectValid(TRV_Field::IsObjectValid() && m_Fields.IsObjectValid() ? 1 : 0);
}

TRV_ConfigObj::TRV_ConfigObj(const TRV_ConfigObj& other) : TRV_Field(other)
{
    m_Kind = TRV_FIELD_KIND_OBJECT;
    uint32_t valid = TRV_Field::IsObjectValid() && m_Fields.IsObjectValid() ? 1 : 0;
    // Plain nested objects are copied level by level from a stack of
    // (original, copy) pairs; other fields copy themselves.
    std::vector<std::pair<const TRV_ConfigObj*, TRV_ConfigObj*>> pending{{&other, this}};
    while (!pending.empty() && valid) {
        auto [source, target] = pending.back();
        pending.pop_back();
        for (const TRV_Field* child = source->m_Fields.GetHead(); child && valid; child = child->GetNext()) {
            const bool plainObject = child->IsConfigObj() && typeid(*child) == typeid(TRV_ConfigObj);
            TRV_Field* copy = plainObject ? new (std::nothrow) TRV_ConfigObj(child->GetName(), target) : child->Clone();
            if (!copy || !copy->IsObjectValid() || !target->AddField(copy)) {
                delete copy;
                valid = 0;
                break;
            }
            if (plainObject)
                pending.emplace_back(static_cast<const TRV_ConfigObj*>(child), static_cast<TRV_ConfigObj*>(copy));
        }
    }
    SetObjectValid(valid);
}

TRV_ConfigObj::~TRV_ConfigObj()
{
    // Deletes the subtree leaf by leaf: every object is emptied before it is
    // deleted, so no destructor recurses however deep the tree is.
    std::vector<TRV_Field*> pending;
    auto detach = [&pending](TRV_FieldList& list) {
        while (TRV_Field* child = list.GetHead()) {
            list.RemoveListItem(child);
            pending.push_back(child);
        }
    };
    detach(m_Fields);
    while (!pending.empty()) {
        TRV_Field* field = pending.back();
        pending.pop_back();
        if (field->IsConfigObj())
            detach(static_cast<TRV_ConfigObj*>(field)->m_Fields);
        delete field;
    }
}

uint32_t TRV_ConfigObj::GetDataSize() const
{
    uint32_t size = GetNameLength() + 11;
    VisitBelow(this, [&size](const TRV_Field* f) {
        size += f->IsConfigObj() ? f->GetNameLength() + 11 : f->GetDataSize();
    });
    return size;
}

int TRV_ConfigObj::GetFieldByIndex(uint32_t index, TRV_Field** field) const
{
    return m_Fields.GetItemByPos(index, field);
}

int TRV_ConfigObj::GetFieldByName(const char* name, TRV_Field** field) const
{
    return m_Fields.GetItem(name, field);
}

uint32_t TRV_ConfigObj::GetTotalFieldCount() const
{
    uint32_t count = 1;
    VisitBelow(this, [&count](const TRV_Field*) { ++count; });
    return count;
}

int TRV_ConfigObj::SetContent(const TRV_Field* other)
{
    if (!other || !other->IsConfigObj())
        return 0;
    if (other == this)
        return 1;
    TRV_ConfigObj copy(*static_cast<const TRV_ConfigObj*>(other));
    if (!copy.IsObjectValid())
        return 0;
    TakeChildren(copy);
    return 1;
}

int TRV_ConfigObj::DoSerialize(char* buffer, uint32_t length, uint32_t* outLength) const
{
    return TRV_Field::DoSerialize(buffer, length, outLength);
}

int TRV_ConfigObj::DoDeserialize(const char* text, uint32_t* position, TRV_ConfigObj* parent)
{
    if (!text || !position)
        return 0;
    TRV_ConfigObj parsed;
    TreeBuilder builder(&parsed);
    size_t at = *position;
    size_t length = strlen(text);
    if (at > length || !BuildFromText(text, length, &at, builder))
        return 0;
    TakeChildren(parsed);
    SetOwner(parent);
    *position = static_cast<uint32_t>(at);
    return 1;
}

int TRV_ConfigObj::Compare(const TRV_Field* other) const
{
    if (!TRV_Field::Compare(other))
        return 0;
    // Pairs of objects still to compare child by child, from a stack.
    std::vector<std::pair<const TRV_ConfigObj*, const TRV_ConfigObj*>> pending{
        {this, static_cast<const TRV_ConfigObj*>(other)}};
    while (!pending.empty()) {
        auto [mine, theirs] = pending.back();
        pending.pop_back();
        if (mine->GetFieldCount() != theirs->GetFieldCount())
            return 0;
        const TRV_Field* b = theirs->m_Fields.GetHead();
        for (const TRV_Field* a = mine->m_Fields.GetHead(); a; a = a->GetNext(), b = b->GetNext()) {
            const bool plain = a->IsConfigObj() && typeid(*a) == typeid(TRV_ConfigObj);
            if (!(plain ? a->TRV_Field::Compare(b) : a->Compare(b)))
                return 0;
            if (plain)
                pending.emplace_back(static_cast<const TRV_ConfigObj*>(a), static_cast<const TRV_ConfigObj*>(b));
        }
    }
    return 1;
}

TRV_ConfigObj* TRV_ConfigObj::Clone() const
{
    TRV_ConfigObj* copy = new (std::nothrow) TRV_ConfigObj(*this);
    if (copy && !copy->IsObjectValid()) {
        delete copy;
        copy = nullptr;
    }
    return copy;
}

int TRV_ConfigObj::Deserialize(TRV_StringStor* store)
{
    if (!store)
        return 0;
    TRV_ConfigObj parsed;
    TreeBuilder builder(&parsed);
    const char* line = nullptr;
    while (!builder.IsDone()) {
        if (!store->GetNextString(&line) || !builder.Feed(line, strlen(line))) {
            TRV_REPORT(TRV_LEVEL_DEBUG, "TRV_ConfigObj::Deserialize: Invalid object data at string %u",
                       store->GetStringCount());
            return 0;
        }
    }
    TakeChildren(parsed);
    return 1;
}

int TRV_ConfigObj::Serialize(TRV_StringStor* store) const
{
    if (!store)
        return 0;
    std::string text;
    TRV_AppendConfigText(text, this);
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        text[end] = '\0';
        if (!store->WriteString("%s", text.c_str() + start))
            return 0;
        start = end + 1;
    }
    return 1;
}

int TRV_ConfigObj::GetField(const char* name, TRV_ConfigObj** object) const
{
    TRV_Field* field = nullptr;
    if (!GetFieldByName(name, &field) || !field->IsConfigObj())
        return 0;
    if (object)
        *object = static_cast<TRV_ConfigObj*>(field);
    return 1;
}

int TRV_ConfigObj::AddField(TRV_Field* field)
{
    return AddField(field, 0, 1);
}

int TRV_ConfigObj::AddField(TRV_Field* field, int unique)
{
    return AddField(field, unique, 1);
}

int TRV_ConfigObj::AddField(TRV_Field* field, int unique, int setOwner)
{
    if (!field || field == this)
        return 0;
    if (unique && field->GetName() && m_Fields.GetListItem(field->GetName())) {
        TRV_REPORT(TRV_LEVEL_DEBUG, TRV_MSG_DUPLICATE_FIELD, field->GetName());
        return 0;
    }
    if (setOwner)
        field->SetOwner(this);
    return m_Fields.AddItemToTail(field);
}

int TRV_ConfigObj::AddField(const char* name, TRV_Field* field, int unique)
{
    if (!field || field == this)
        return 0;
    if (unique && name && m_Fields.GetListItem(name)) {
        TRV_REPORT(TRV_LEVEL_DEBUG, TRV_MSG_DUPLICATE_FIELD, name);
        return 0;
    }
    if (!field->SetName(name))
        return 0;
    field->SetOwner(this);
    return m_Fields.AddItemToTail(field);
}

int TRV_ConfigObj::AddField(const char* name, const char* value, int unique)
{
    if (!name)
        return 0;
    TRV_Field* field = new (std::nothrow) TRV_Field(name, value, TRV_FIELD_KIND_TEXT);
    if (!field || !field->IsObjectValid() || !AddField(field, unique)) {
        delete field;
        return 0;
    }
    return 1;
}

namespace {

template <typename T>
int AddTyped(TRV_ConfigObj* object, const char* name, T value, uint32_t kind, int unique)
{
    if (!name)
        return 0;
    TRV_Field* field = new (std::nothrow) TRV_Field(name, TRV_FormatFieldValue(value).c_str(), kind);
    if (!field || !field->IsObjectValid() || !object->AddField(field, unique)) {
        delete field;
        return 0;
    }
    return 1;
}

}  // namespace

int TRV_ConfigObj::AddField(const char* name, uint16_t value, int unique)
{
    return AddTyped(this, name, static_cast<uint32_t>(value), TRV_FIELD_KIND_UINT16, unique);
}

int TRV_ConfigObj::AddField(const char* name, int32_t value, int unique)
{
    return AddTyped(this, name, value, TRV_FIELD_KIND_INT32, unique);
}

int TRV_ConfigObj::AddField(const char* name, uint32_t value, int unique)
{
    return AddTyped(this, name, value, TRV_FIELD_KIND_UINT32, unique);
}

int TRV_ConfigObj::AddField(const char* name, int64_t value, int unique)
{
    return AddTyped(this, name, value, TRV_FIELD_KIND_INT64, unique);
}

int TRV_ConfigObj::AddField(const char* name, uint64_t value, int unique)
{
    return AddTyped(this, name, value, TRV_FIELD_KIND_UINT64, unique);
}

int TRV_ConfigObj::AddField(const char* name, double value, int unique)
{
    return AddTyped(this, name, value, TRV_FIELD_KIND_DOUBLE, unique);
}

TRV_Field* TRV_ConfigObj::FindValueField(const char* name) const
{
    TRV_Field* field = nullptr;
    if (!GetFieldByName(name, &field) || field->IsConfigObj())
        return nullptr;
    return field;
}

const char* TRV_ConfigObj::GetField(const char* name) const
{
    TRV_Field* field = FindValueField(name);
    return field ? field->GetValue() : nullptr;
}

int TRV_ConfigObj::GetField(const char* name, char* value, uint32_t capacity) const
{
    TRV_Field* field = FindValueField(name);
    if (!field || !value || capacity == 0)
        return 0;
    snprintf(value, capacity, "%s", field->GetValue());
    return 1;
}

int TRV_ConfigObj::GetField(const char* name, std::string* value) const
{
    TRV_Field* field = FindValueField(name);
    if (!field || !value)
        return 0;
    *value = field->GetValue();
    return 1;
}

int TRV_ConfigObj::GetField(const char* name, uint16_t* value) const
{
    TRV_Field* field = FindValueField(name);
    return field ? TRV_ParseFieldValue(field->GetValue(), value) : 0;
}

int TRV_ConfigObj::GetField(const char* name, int32_t* value) const
{
    TRV_Field* field = FindValueField(name);
    return field ? TRV_ParseFieldValue(field->GetValue(), value) : 0;
}

int TRV_ConfigObj::GetField(const char* name, uint32_t* value) const
{
    TRV_Field* field = FindValueField(name);
    return field ? TRV_ParseFieldValue(field->GetValue(), value) : 0;
}

int TRV_ConfigObj::GetField(const char* name, int64_t* value) const
{
    TRV_Field* field = FindValueField(name);
    return field ? TRV_ParseFieldValue(field->GetValue(), value) : 0;
}

int TRV_ConfigObj::GetField(const char* name, uint64_t* value) const
{
    TRV_Field* field = FindValueField(name);
    return field ? TRV_ParseFieldValue(field->GetValue(), value) : 0;
}

int TRV_ConfigObj::GetField(const char* name, double* value) const
{
    TRV_Field* field = FindValueField(name);
    return field ? TRV_ParseFieldValue(field->GetValue(), value) : 0;
}

TRV_ConfigObj* TRV_ConfigObj::AddConfigObj(const char* name)
{
    TRV_ConfigObj* child = new (std::nothrow) TRV_ConfigObj(name, this);
    if (!child || !child->IsObjectValid() || !AddField(child)) {
        delete child;
        return nullptr;
    }
    return child;
}

int TRV_ConfigObj::AddConfigObj(const char* name, TRV_ConfigObj** child)
{
    TRV_ConfigObj* made = AddConfigObj(name);
    if (!made)
        return 0;
    if (child)
        *child = made;
    return 1;
}

TRV_ConfigObj* TRV_ConfigObj::GetConfigObj(const char* name) const
{
    TRV_ConfigObj* child = nullptr;
    return GetField(name, &child) ? child : nullptr;
}

int TRV_ConfigObj::GetConfigObj(const char* name, TRV_ConfigObj** child) const
{
    return GetField(name, child);
}

int TRV_ConfigObj::DeleteField(const char* name)
{
    return m_Fields.DeleteItem(name);
}

int TRV_ConfigObj::IsValueExists(const char* value) const
{
    if (!value)
        return 0;
    for (const TRV_Field* f = m_Fields.GetHead(); f; f = f->GetNext()) {
        if (!f->IsConfigObj() && strcmp(f->GetValue(), value) == 0)
            return 1;
    }
    return 0;
}

int TRV_ConfigObj::Clear()
{
    return m_Fields.Clear();
}

int TRV_ConfigObj::HasUnnamedField() const
{
    int found = 0;
    VisitBelow(this, [&found](const TRV_Field* f) { found = found || f->GetName() == nullptr; });
    return found;
}

void TRV_ConfigObj::TakeChildren(TRV_ConfigObj& other)
{
    m_Fields.Clear();
    while (TRV_Field* child = other.m_Fields.GetHead()) {
        other.m_Fields.RemoveListItem(child);
        child->SetOwner(this);
        m_Fields.AddItemToTail(child);
    }
}

int TRV_ConfigObj::Save(const char* path, const char* key, uint32_t* error) const
{
    if (!path || !*path) {
        SetError(error, TRV_ERR_INVALID_PARAM);
        return 0;
    }
    std::string content = kFileHeader;
    TRV_AppendConfigText(content, this);
    std::string seal;
    if (!TRV_CalcFileSeal(key, content.data(), content.size(), seal)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_ConfigObj::Save: Cannot seal file - %s", path);
        SetError(error, TRV_ERR_INVALID);
        return 0;
    }
    content += kSealTag + std::to_string(content.size()) + " " + seal + "\n";

    TRV_AtomicFile file;
    uint32_t code = 0;
    if (!file.Create(path, &code, 0600)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_ConfigObj::Save: Cannot create file (ERR:%u) - %s", code, path);
        SetError(error, code);
        return 0;
    }
    if (!file.Write(content, &code) || !file.Commit(&code)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_ConfigObj::Save: Cannot write file (ERR:%u) - %s", code, path);
        SetError(error, code);
        return 0;
    }
    SetError(error, TRV_ERR_NONE);
    return 1;
}

int TRV_ConfigObj::IsSealedWithAnotherKey(const char* path, const char* key)
{
    std::string content;
    uint32_t code = 0;
    if (!path || !*path || !ReadWholeFile(path, content, &code))
        return 0;
    size_t bodyStart = 0;
    size_t bodyEnd = 0;
    return CheckFileForm(content, key, &bodyStart, &bodyEnd) == kWrongSeal ? 1 : 0;
}

int TRV_ConfigObj::Load(const char* path, const char* key, uint32_t* error)
{
    if (!path || !*path) {
        SetError(error, TRV_ERR_INVALID_PARAM);
        return 0;
    }
    std::string content;
    uint32_t code = 0;
    if (!ReadWholeFile(path, content, &code)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_ConfigObj::Load: Cannot open file (ERR:%u) - %s", code, path);
        SetError(error, code);
        return 0;
    }
    size_t bodyStart = 0;
    size_t bodyEnd = 0;
    const char* reason = CheckFileForm(content, key, &bodyStart, &bodyEnd);
    TRV_ConfigObj parsed;
    TreeBuilder builder(&parsed);
    size_t at = bodyStart;
    if (!reason && (!BuildFromText(content.data(), bodyEnd, &at, builder) || at != bodyEnd))
        reason = "invalid content";
    if (reason) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_ConfigObj::Load: Invalid file (%s) - %s", reason, path);
        SetError(error, TRV_ERR_INVALID_FILE);
        return 0;
    }
    TakeChildren(parsed);
    SetError(error, TRV_ERR_NONE);
    return 1;
}

int TRV_ConfigObj::ReplaceValues(const std::vector<TRV_Field*>& fields, const std::vector<std::string>& values)
{
    std::vector<char*> copies(fields.size(), nullptr);
    for (size_t i = 0; i < fields.size(); ++i) {
        copies[i] = static_cast<char*>(malloc(values[i].size() + 1));
        if (!copies[i]) {
            for (char* c : copies)
                free(c);
            return 0;
        }
        memcpy(copies[i], values[i].c_str(), values[i].size() + 1);
    }
    for (size_t i = 0; i < fields.size(); ++i) {
        free(fields[i]->m_Value);
        fields[i]->m_Value = copies[i];
        fields[i]->m_ValueLength = static_cast<uint32_t>(values[i].size() + 1);
    }
    return 1;
}

int TRV_ConfigObj::Encrypt(const char* key)
{
    // New secrets only with the installation's own key, never the built-in.
    std::string installation;
    if (!key) {
        if (!TRV_GetStoreDck(installation))
            return 0;
        key = installation.c_str();
    }
    std::vector<TRV_Field*> fields;
    CollectValueFields(this, fields);
    std::vector<std::string> values(fields.size());
    int ok = 1;
    for (size_t i = 0; i < fields.size() && ok; ++i)
        ok = TRV_ProtectValue(fields[i]->GetValue(), values[i], key);
    ok = ok && ReplaceValues(fields, values);
    TRV_SecureCleanse(installation.data(), installation.size());
    return ok;
}

int TRV_ConfigObj::Decrypt(const char* key)
{
    // A null key goes on to TRV_UnprotectValue, which also reads values
    // protected before the installation had its own key.
    std::vector<TRV_Field*> fields;
    CollectValueFields(this, fields);
    std::vector<std::string> values(fields.size());
    int ok = 1;
    for (size_t i = 0; i < fields.size() && ok; ++i) {
        ok = TRV_IsProtectedValue(fields[i]->GetValue()) &&
             TRV_UnprotectValue(fields[i]->GetValue(), values[i], key);
    }
    ok = ok && ReplaceValues(fields, values);
    for (std::string& v : values)
        TRV_SecureCleanse(v.data(), v.size());
    return ok;
}
