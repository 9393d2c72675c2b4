// Test helper: a tree changed while a run is inside it, at a chosen
// instant: the Nth entry the run takes up (TRV_TreeWalker's take-up seam,
// on whatever thread takes it up). The changes: a directory of the tree
// moved out of it (to "rescued" in a directory outside), moved within it
// (beside itself, under a name no scan listed), a directory outside bind-
// mounted over one of the tree's once, or mounted and unmounted over its
// directories in turn at every entry taken up from then on. What lies
// outside the tree after the change (the moved files, the mounts' own
// files) is noted with its bytes before the run, for Kept() to compare
// after it.
//
// The places a tree is tried on: the temporary directory's own file system
// (named as the kernel names it: ext4 on the machines here) and a tmpfs
// mounted in it. Mounts are made in a mount namespace of the test's own
// (PrivateMounts, made before the engine starts its threads): a test skips
// with the reason where it cannot be made.
#pragma once

#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/vfs.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "fs/TRV_TreeWalker.h"
#include "support/PrivateMounts.h"
#include "support/ScratchMount.h"
#include "support/TempDir.h"

enum class TreeChange { MovedOut, MovedWithin, Mounted, MountedInLoop };

struct TreeChangeRow {
    TreeChange Change;
    const char* Name;
};

inline const TreeChangeRow kTreeChanges[] = {{TreeChange::MovedOut, "moved out of the tree"},
                                             {TreeChange::MovedWithin, "moved within the tree"},
                                             {TreeChange::Mounted, "a mount made over it"},
                                             {TreeChange::MountedInLoop, "mounts made and removed in a loop"}};

// The moves alone (the rows an engine that only reads what it is given
// meets the same way).
inline bool IsMove(TreeChange change)
{
    return change == TreeChange::MovedOut || change == TreeChange::MovedWithin;
}

// A place for a test's trees: Base() is an empty directory on the file
// system asked for, in a mount namespace of the test's own for the life of
// the object; Skip() says why there is none (empty when there is).
class TreePlace {
public:
    TreePlace(const TempDir& tmp, bool tmpfs)
    {
        m_Base = tmp / (tmpfs ? "tmpfs" : "disk");
        std::filesystem::create_directories(m_Base);
        m_Mounts = std::make_unique<PrivateMounts>();
        if (!m_Mounts->Active())
            m_MountSkip = std::string("no mount namespace of its own here (unshare): ") + strerror(m_Mounts->Error());
        if (!tmpfs) {
            struct statfs info {};
            if (statfs(m_Base.c_str(), &info) != 0) {
                m_Skip = std::string("statfs: ") + strerror(errno);
                return;
            }
            // 0xEF53: ext2/3/4.
            m_Name = info.f_type == 0xEF53 ? "ext4" : "the temporary directory's file system";
            return;
        }
        m_Name = "tmpfs";
        if (!m_Mounts->Active()) {
            m_Skip = m_MountSkip;
            return;
        }
        m_Scratch = std::make_unique<ScratchMount>(m_Base, "tmpfs", "size=8m");
        if (!m_Scratch->Mounted())
            m_Skip = std::string("no tmpfs mounted here: ") + strerror(m_Scratch->Error());
    }
    const std::string& Base() const { return m_Base; }
    const std::string& Name() const { return m_Name; }
    const std::string& Skip() const { return m_Skip; }
    // Why the change cannot be made here (a mount without a namespace of
    // the test's own); empty when it can.
    std::string Skip(TreeChange change) const
    {
        return !m_Skip.empty() ? m_Skip : IsMove(change) ? std::string() : m_MountSkip;
    }

private:
    std::string m_Base;
    std::string m_Name;
    std::string m_Skip;
    std::string m_MountSkip;
    std::unique_ptr<PrivateMounts> m_Mounts;
    std::unique_ptr<ScratchMount> m_Scratch;
};

inline constexpr bool kTreePlaces[] = {false, true};  // the disk's, tmpfs

// Whether the row cannot be tried at the place; a skipped row says why on
// the test's output.
inline bool TreeRowSkipped(const TreePlace& place, const TreeChangeRow& row)
{
    const std::string why = place.Skip(row.Change);
    if (why.empty())
        return false;
    std::printf("skipped (%s, %s): %s\n", place.Name().c_str(), row.Name, why.c_str());
    return true;
}

class TreeChanger {
public:
    // victims: directories of the tree (the first is moved, or mounted
    // over; the loop takes them in turn); outside: a directory outside the
    // tree on the same file system; at: the entry taken up (1 on) at which
    // the change is made.
    // within (when given): only that directory and the entries below it are
    // counted (by the loop: until it begins).
    TreeChanger(TreeChange change, std::vector<std::string> victims, const std::string& outside, int at,
                std::string within = std::string())
        : m_Change(change), m_Victims(std::move(victims)), m_Outside(outside), m_At(at), m_Within(std::move(within))
    {
        namespace fs = std::filesystem;
        fs::create_directories(outside);
        const std::string& first = m_Victims.front();
        if (IsMove(change)) {
            // What it holds is noted as the change is made.
            m_MovedTo = change == TreeChange::MovedOut ? outside + "/rescued" : first + "-moved";
        } else {
            // What each mount shows: files of a directory outside.
            for (size_t i = 0; i < m_Victims.size(); ++i) {
                const std::string shown = outside + "/shown" + std::to_string(i);
                fs::create_directories(shown);
                for (int n = 1; n <= 3; ++n) {
                    const std::string path = shown + "/x" + std::to_string(n) + ".txt";
                    const std::string bytes = "outside " + std::to_string(i) + "/" + std::to_string(n) + "\n";
                    FILE* out = fopen(path.c_str(), "wb");
                    if (out) {
                        fwrite(bytes.data(), 1, bytes.size(), out);
                        fclose(out);
                    }
                    m_Expected[path] = bytes;
                }
            }
        }
        Active() = this;
        TRV_TreeWalker::SetTakeUpHookForTest(&TreeChanger::TakenUp);
    }
    ~TreeChanger()
    {
        TRV_TreeWalker::SetTakeUpHookForTest(nullptr);
        Active() = nullptr;
        std::lock_guard<std::mutex> lock(m_Lock);
        Unmount();
    }
    TreeChanger(const TreeChanger&) = delete;
    TreeChanger& operator=(const TreeChanger&) = delete;

    // Whether the change was made (and with it, as a text, what went wrong
    // making it: empty when nothing did).
    bool Made() const { return m_Made.load(); }
    std::string Trouble() const
    {
        std::lock_guard<std::mutex> lock(m_Lock);
        return m_Trouble;
    }
    // Unmounts what is still mounted (before the tree is looked at).
    void Settle()
    {
        TRV_TreeWalker::SetTakeUpHookForTest(nullptr);
        std::lock_guard<std::mutex> lock(m_Lock);
        Unmount();
    }
    // Every file outside the tree, after the change, with the bytes it had,
    // and nothing more where a moved directory went: a description of each
    // that differs, is gone or was made (empty when all kept).
    std::string Kept() const
    {
        std::string lost;
        for (const auto& [path, bytes] : m_Expected) {
            struct stat st {};
            if (lstat(path.c_str(), &st) != 0)
                lost += path + " is gone; ";
            else if (ReadWholeFile(path) != bytes)
                lost += path + " was changed; ";
        }
        // Nor anything made where the moved directory went.
        std::error_code ec;
        if (IsMove(m_Change) && m_Made.load()) {
            for (auto it = std::filesystem::recursive_directory_iterator(m_MovedTo, ec);
                 it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
                if (!it->is_directory(ec) && !m_Expected.count(it->path().string()))
                    lost += it->path().string() + " was made; ";
            }
        }
        return lost;
    }
    size_t OutsideFiles() const { return m_Expected.size(); }
    // Where a moved directory went.
    const std::string& MovedTo() const { return m_MovedTo; }
    // Where a path of the tree is when the change is made (a tree set aside
    // under another name meanwhile): the path itself unless set.
    void SetWhere(std::function<std::string(const std::string&)> where)
    {
        std::lock_guard<std::mutex> lock(m_Lock);
        m_Where = std::move(where);
    }

private:
    static TreeChanger*& Active()
    {
        static TreeChanger* active = nullptr;
        return active;
    }
    static void TakenUp(const char* path)
    {
        if (TreeChanger* changer = Active())
            changer->Step(path);
    }
    std::string Where(const std::string& path) const { return m_Where ? m_Where(path) : path; }
    void Step(const char* path)
    {
        std::lock_guard<std::mutex> lock(m_Lock);
        // The loop goes on at every entry once it began.
        const bool begun = m_Change == TreeChange::MountedInLoop && m_Count > 0;
        if (!begun && !m_Within.empty() && m_Within != path &&
            std::string(path).compare(0, m_Within.size() + 1, m_Within + "/") != 0)
            return;
        const int count = ++m_Count;
        if (count < m_At)
            return;
        if (m_Change == TreeChange::MountedInLoop) {
            // A bounded loop: one mount at a time, over the next directory.
            constexpr int kRounds = 64;
            if (count - m_At >= kRounds)
                return;
            Unmount();
            MountOver(static_cast<size_t>(count - m_At) % m_Victims.size());
            m_Made = true;
            return;
        }
        if (count != m_At)
            return;
        const std::string& first = m_Victims.front();
        if (IsMove(m_Change)) {
            const std::string from = Where(first);
            const std::string to = m_Change == TreeChange::MovedOut ? m_MovedTo : Where(m_MovedTo);
            std::error_code ec;
            for (auto it = std::filesystem::recursive_directory_iterator(from, ec);
                 it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
                if (it->is_regular_file(ec))
                    m_Expected[m_MovedTo + "/" + it->path().lexically_relative(from).string()] =
                        ReadWholeFile(it->path().string());
            }
            if (rename(from.c_str(), to.c_str()) != 0)
                m_Trouble = "rename: " + std::string(strerror(errno));
        } else {
            MountOver(0);
        }
        m_Made = m_Trouble.empty();
    }
    void MountOver(size_t i)
    {
        const std::string shown = m_Outside + "/shown" + std::to_string(i);
        const std::string over = Where(m_Victims[i]);
        if (mount(shown.c_str(), over.c_str(), nullptr, MS_BIND, nullptr) != 0) {
            m_Trouble = "mount --bind: " + std::string(strerror(errno));
            return;
        }
        m_Mounted.push_back(over);
    }
    void Unmount()
    {
        while (!m_Mounted.empty()) {
            umount2(m_Mounted.back().c_str(), MNT_DETACH);
            m_Mounted.pop_back();
        }
    }

    const TreeChange m_Change;
    const std::vector<std::string> m_Victims;
    const std::string m_Outside;
    const int m_At;
    const std::string m_Within;
    std::function<std::string(const std::string&)> m_Where;
    std::string m_MovedTo;
    std::map<std::string, std::string> m_Expected;
    mutable std::mutex m_Lock;
    int m_Count = 0;
    std::atomic<bool> m_Made{false};
    std::string m_Trouble;
    std::vector<std::string> m_Mounted;
};
