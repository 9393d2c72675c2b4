// TRV_FileVerbs: the file verbs of a result window - open, open with, open
// location, copy names, copy details, export to the database, properties -
// made once from rows (name, text, icon, read-only mark, what the verb does
// with the window's selected paths) so that the same entry does the same in
// every window. The window gives a path source (the selected rows' paths in
// view order; none when its current row is not selected) and lists the
// verbs of each menu by name; the verbs whose content is the window's own
// (details, export, the properties of a result rather than of its file) run
// what the window binds to them. The single-file verbs act on the first
// path. A verb that reaches the files on disk first asks the window's local
// check (is the report's computer this one). Owned by the window (its Qt
// parent); GUI thread only.
#pragma once

#include <QObject>

#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

class QMenu;
class QTreeWidget;
class QWidget;
class TRV_ConfigObj;
class TRV_HbkConfig;
class TRV_HbkConfigUser;

// One menu entry: a verb's name, or "-" for a separator; a window whose
// wording differs names its text (and icon) beside the verb.
struct TRV_FileVerbEntry {
    TRV_FileVerbEntry(const char* name) : Name(name) {}  // NOLINT: a bare name is an entry
    TRV_FileVerbEntry(const char* name, const char* text, const char* icon = nullptr)
        : Name(name), Text(text), Icon(icon)
    {
    }
    const char* Name;
    const char* Text = nullptr;
    const char* Icon = nullptr;
};

// The messages of the verbs that a window words its own way.
struct tagTRV_FILE_VERB_TEXTS {
    // "OpenWith" on a directory says this; null: the directory opens with
    // the desktop.
    const char* Directory = nullptr;
    // "CopyNames" with nothing selected, and once copied.
    const char* SelectNames = "Select one or more items to copy to the clipboard.";
    const char* NamesCopied = "Selected names copied to the clipboard.";
};

class TRV_FileVerbs : public QObject {
public:
    using PathSource = std::function<std::vector<std::string>()>;

    TRV_FileVerbs(QWidget* window, PathSource paths, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig,
                  TRV_ConfigObj* profile);

    // The window's own doing of a verb; it replaces what the row does.
    void Bind(const char* name, std::function<void()> run);
    // Asked before a verb that reaches the files; 0 stops it (the check has
    // told the user why).
    void SetLocalCheck(std::function<int()> check) { m_LocalCheck = std::move(check); }
    void SetTexts(const tagTRV_FILE_VERB_TEXTS& texts) { m_Texts = texts; }

    // The verbs' entries, in the order given; the read-only mark disables
    // an entry while readOnly. An unknown name, or a verb with nothing to
    // do in this window, is left out (and logged).
    void AddTo(QMenu* menu, std::initializer_list<TRV_FileVerbEntry> entries, int readOnly = 0);
    // Runs the verb over the path source's paths. 0 for an unknown verb.
    int Run(const char* name);
    // What the path source gives now.
    std::vector<std::string> SelectedPaths() const { return m_Paths(); }

    // The path source of a list whose rows name their paths in a column:
    // the selected rows' texts there in view order, none when the current
    // row is not selected.
    static std::vector<std::string> TreeSelection(const QTreeWidget* view, int column);

    // The verbs of the rows, in row order.
    static std::vector<std::string> Names();
    // The texts the verbs can say (a test checks what a run showed).
    static constexpr const char* kFileMissing = "The selected file does not exist.";
    static constexpr const char* kDirectoryMissing = "The selected directory does not exist.";
    static constexpr const char* kItemMissing = "The selected file or directory does not exist.";

    // What each row does (a menu entry's slot).
    void Open();
    void OpenWith();
    void OpenLocation();
    void CopyNames();
    void CopyDetails();
    void ExportToDatabase();
    void Properties();

    // One verb of the table (defined with the table).
    struct Row;

private:
    static const Row* FindRow(const char* name);
    // The window's own doing of the verb, when it bound one.
    const std::function<void()>* BoundRun(const char* name) const;
    // The first path, normalized, after the local check; empty when there
    // is none or the check said no.
    std::string FirstLocalPath();
    void Say(int warning, const char* text);

    QWidget* m_Window;
    PathSource m_Paths;
    TRV_HbkConfig* m_Config;
    TRV_HbkConfigUser* m_UserConfig;
    TRV_ConfigObj* m_Profile;
    std::function<int()> m_LocalCheck;
    tagTRV_FILE_VERB_TEXTS m_Texts;
    std::vector<std::pair<std::string, std::function<void()>>> m_Bound;
};
