/*
 * Checks how a file task record behaves across its life: construction, filling through setters or
 * returned pointers, copying, and clearing by Reset so that the same object can serve again. One
 * helper allocates records on the heap and another loads them with values that differ from the
 * defaults, so a field that was not cleared or not copied shows up. Further tests pin the limits
 * of the text and signature fields, where an oversized path is emptied but other data is
 * shortened. The last test works on a real temporary file and compares the record with what stat
 * reports.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <memory>
#include <string>

#include "core/TRV_Errors.h"
#include "fs/TRV_FileTask.h"
#include "fs/TRV_Users.h"
#include "support/ReportCapture.h"
#include "support/TempDir.h"
#include "text/TRV_Time.h"

namespace {

// Records are large (two 10 KB blocks and four paths): keep them off the stack.
std::unique_ptr<TRV_FileTask> MakeTask(uint32_t type = TRV_FILE_TASK_SCAN)
{
    return std::make_unique<TRV_FileTask>(type);
}

// Gives the fields values that differ from what Reset leaves, for example status 1 against 10 and
// hard links 3 against 1. A field added to the record should get such a value here too, or the
// reset and copy tests would pass without proving anything about it.
void Fill(TRV_FileTask& task)
{
    task.SetFullName("/data/a/photo.jpeg");
    task.SetFileName("photo.jpeg");
    task.SetDirName("/data/a");
    task.SetFileExt("JPEG");
    const uint8_t sig[] = {1, 2, 3, 4};
    task.SetSignature(sig, sizeof(sig));
    // Half the length of the main signature, so mixing up the two stored lengths (4 and 2) would
    // be noticed.
    task.SetRefSignature(sig, 2);
    task.SetSize(1234);
    task.SetFileDate(10, 20, 30);
    // These members are written straight through the pointer, so no setter sees the change and
    // Reset has to clear AuxText and AuxValue regardless.
    task.GetFileInfo()->AuxText[0] = 'a';
    task.GetFileInfo()->AuxValue = 5;
    task.GetFileInfo()->AuxData = 77;
    task.GetRefFileInfo()->Size = 99;
    task.SetDirAttributes(0x10);
    task.SetDirDate({1, 2, 3});
    task.SetStatus(1);
    task.SetStatusCode(100113);
    task.SetScanMode(1);
    task.SetCrc(0xABCD);
    task.SetId(42);
    task.SetWorkerId(3);
    task.SetWorkerTaskId(9);
    task.SetSessionId(1000);
    task.SetAttributes(0x80);
    task.SetHardLinks(3);
    task.SetSizeOnDisk(4096);
    task.SetLastFileInDirectory(1);
    task.SetLinkFile(1);
    task.SetCompressedFile(1);
    // The record's own address serves as a recognisable pointer: after a copy it still names the
    // source, which shows that the pointer is carried over as it is.
    task.SetUserData(&task);
    task.SetScanRoot("/data");
    task.SetDirectScan(1);
    task.SetDestFileName("/backup/a/photo.jpeg");
    task.SetSourceSignature("0A0B");
    task.SetDestError(1);
    task.SetErrorObjectName("/backup/a");
    task.SetErrorDescription("Access denied");
    task.SetUserName("alice");
    task.SetDirUserName("bob");
    task.SetActionId(2);
    task.SetSubTaskCount(4);
}

}  // namespace

TEST(FileTask, ConstructedRecordIsResetAndValid)
{
    auto task = MakeTask();
    EXPECT_EQ(task->IsObjectValid(), 1u);
    EXPECT_EQ(task->GetTaskType(), TRV_FILE_TASK_SCAN);
    EXPECT_EQ(task->GetStatus(), TRV_FILE_TASK_STATUS_RESET);
    EXPECT_EQ(task->GetStatusCode(), 1u);
    EXPECT_EQ(task->GetHardLinks(), 1u);
    // All bits set is the default here, so zero stays distinguishable from an action that was
    // never assigned.
    EXPECT_EQ(task->GetActionId(), 0xFFFFFFFFu);
    EXPECT_EQ(task->GetId(), 0u);
    EXPECT_EQ(task->GetFileInfo()->AuxData, 0u);
    EXPECT_STREQ(task->GetFullName(), "");
    EXPECT_EQ(MakeTask(6)->GetTaskType(), 6u);
}

// Reset takes the new task type as its argument, so the type goes from scan to 6 while the other
// fields either return to their defaults or are kept.
TEST(FileTask, ResetClearsAllButTheIdentifiers)
{
    auto task = MakeTask();
    Fill(*task);
    task->Reset(6);

    EXPECT_EQ(task->GetTaskType(), 6u);
    EXPECT_EQ(task->GetStatus(), 10u);
    EXPECT_EQ(task->GetStatusCode(), 1u);
    EXPECT_EQ(task->GetHardLinks(), 1u);
    EXPECT_EQ(task->GetActionId(), 0xFFFFFFFFu);
    // Kept.
    EXPECT_EQ(task->GetId(), 42u);
    EXPECT_EQ(task->GetWorkerId(), 3u);
    EXPECT_EQ(task->GetWorkerTaskId(), 9u);
    EXPECT_EQ(task->GetSessionId(), 1000u);
    // AuxData lies in the same block as AuxText and AuxValue, which are cleared. Zeroing the whole
    // block without saving this member would therefore break the test.
    EXPECT_EQ(task->GetFileInfo()->AuxData, 77u);
    // Cleared.
    for (const char* text : {task->GetFullName(), task->GetFileName(), task->GetDirName(), task->GetFileExt(),
                             task->GetScanRoot(), task->GetDestFileName(), task->GetSourceSignature(),
                             task->GetErrorObjectName(), task->GetErrorDescription(), task->GetUserName(),
                             task->GetDirUserName(), static_cast<const char*>(task->GetFileInfo()->AuxText)})
        EXPECT_STREQ(text, "");
    EXPECT_EQ(task->GetSigLength(), 0u);
    EXPECT_EQ(task->GetRefSigLength(), 0u);
    EXPECT_EQ(task->GetFileInfo()->AuxValue, 0u);
    EXPECT_EQ(task->GetSize(), 0u);
    EXPECT_EQ(task->GetRefFileInfo()->Size, 0u);
    EXPECT_EQ(task->GetFileDate()->CreationDate, 0u);
    EXPECT_EQ(task->GetFileDate()->ModificationDate, 0u);
    EXPECT_EQ(task->GetFileDate()->LastAccessDate, 0u);
    EXPECT_EQ(task->GetDirAttributes(), 0u);
    EXPECT_EQ(task->GetDirDate()->ModificationDate, 0u);
    EXPECT_EQ(task->GetScanMode(), 0u);
    EXPECT_EQ(task->GetCrc(), 0u);
    EXPECT_EQ(task->GetAttributes(), 0u);
    EXPECT_EQ(task->GetSizeOnDisk(), 0u);
    EXPECT_EQ(task->IsLastFileInDirectory(), 0);
    EXPECT_EQ(task->IsLinkFile(), 0);
    EXPECT_EQ(task->IsCompressedFile(), 0);
    EXPECT_EQ(task->IsDirectScan(), 0);
    EXPECT_EQ(task->IsDestError(), 0);
    EXPECT_EQ(task->GetUserData(), nullptr);
    EXPECT_EQ(task->GetSubTaskCount(), 0u);
}

// A recycled record: each text written after a Reset, alone (the other
// fields untouched since the last Reset), is cleared by the next one,
// whichever way it was written (setter, owner lookup, the reference block
// through its pointer, a copy of a used record).
TEST(FileTask, ResetAfterResetClearsWhatEachWriterLeft)
{
    const uint8_t bytes[3] = {1, 2, 3};
    auto used = MakeTask();
    Fill(*used);
    struct Case {
        const char* Name;
        // A plain function pointer accepts only lambdas without captures, which is why the used
        // record and the bytes are handed in as arguments.
        void (*Write)(TRV_FileTask& task, const TRV_FileTask& used, const uint8_t* bytes);
    };
    // A new way of writing one of these fields needs a row here, and a new text field also needs
    // an entry in the list of texts checked in the loop below.
    const Case cases[] = {
        {"DestFileName", [](TRV_FileTask& t, const TRV_FileTask&, const uint8_t*) { t.SetDestFileName("/d"); }},
        {"SourceSignature", [](TRV_FileTask& t, const TRV_FileTask&, const uint8_t*) { t.SetSourceSignature("s"); }},
        {"ErrorObjectName", [](TRV_FileTask& t, const TRV_FileTask&, const uint8_t*) { t.SetErrorObjectName("o"); }},
        {"ErrorDescription", [](TRV_FileTask& t, const TRV_FileTask&, const uint8_t*) { t.SetErrorDescription("e"); }},
        {"UserName", [](TRV_FileTask& t, const TRV_FileTask&, const uint8_t*) { t.SetUserName("u"); }},
        {"DirUserName", [](TRV_FileTask& t, const TRV_FileTask&, const uint8_t*) { t.SetDirUserName("du"); }},
        {"DoUpdateUserName",
         [](TRV_FileTask& t, const TRV_FileTask&, const uint8_t*) {
             // The owner lookup works on the stored path, so a path that exists on every POSIX
             // system is set first.
             t.SetFullName("/");
             t.DoUpdateUserName();
         }},
        {"RefSignature", [](TRV_FileTask& t, const TRV_FileTask&, const uint8_t* b) { t.SetRefSignature(b, 3); }},
        {"RefFileInfo",
         [](TRV_FileTask& t, const TRV_FileTask&, const uint8_t*) {
             // The record sees only that the pointer was requested, not what is written through it
             // afterwards. A Reset that skips untouched fields must count handing out this pointer
             // as a write.
             tagTRV_FILE_INFO_EX* ref = t.GetRefFileInfo();
             strcpy(ref->FullName, "/ref");
             strcpy(ref->AuxText, "aux");
             ref->Size = 5;
         }},
        {"copy of a used record", [](TRV_FileTask& t, const TRV_FileTask& u, const uint8_t*) { t = u; }},
    };
    auto task = MakeTask();
    for (const Case& c : cases) {
        // The second Reset starts from an already cleared record, so if Reset skips fields it
        // believes to be clean, that shortcut is in force when the single write follows.
        task->Reset(TRV_FILE_TASK_SCAN);
        task->Reset(TRV_FILE_TASK_SCAN);
        c.Write(*task, *used, bytes);
        task->Reset(TRV_FILE_TASK_SCAN);
        // Reading through a const reference selects the const overloads. The checks then cannot
        // pass for a write to the reference block and influence the next case.
        const TRV_FileTask& view = *task;
        for (const char* text : {view.GetDestFileName(), view.GetSourceSignature(), view.GetErrorObjectName(),
                                 view.GetErrorDescription(), view.GetUserName(), view.GetDirUserName(),
                                 static_cast<const char*>(view.GetRefFileInfo()->FullName),
                                 static_cast<const char*>(view.GetRefFileInfo()->AuxText)})
            EXPECT_STREQ(text, "") << c.Name;
        // The length and size are checked for every case because some writers leave more than
        // text: the copied record, for instance, brings a 2-byte reference signature and a size of
        // 99.
        EXPECT_EQ(view.GetRefSigLength(), 0u) << c.Name;
        EXPECT_EQ(view.GetRefFileInfo()->Size, 0u) << c.Name;
    }
}

TEST(FileTask, CopiesAreIndependentButShareUserData)
{
    auto source = MakeTask();
    Fill(*source);
    auto copy = std::make_unique<TRV_FileTask>(*source);
    EXPECT_STREQ(copy->GetFullName(), "/data/a/photo.jpeg");
    EXPECT_STREQ(copy->GetDirUserName(), "bob");
    EXPECT_EQ(copy->GetSigLength(), 4u);
    EXPECT_EQ(memcmp(copy->GetSignature(), source->GetSignature(), 4), 0);
    EXPECT_EQ(copy->GetRefFileInfo()->Size, 99u);
    EXPECT_EQ(copy->GetSessionId(), 1000u);
    EXPECT_EQ(copy->GetUserData(), source.get());
    EXPECT_EQ(copy->IsObjectValid(), 1u);

    // Changing the source after the copy proves that the texts are held separately and not shared
    // through pointers.
    source->SetFullName("/other");
    source->SetUserName("carol");
    EXPECT_STREQ(copy->GetFullName(), "/data/a/photo.jpeg");
    EXPECT_STREQ(copy->GetUserName(), "alice");

    // Created with type 2 so that the type 1 found after the assignment can only have come from
    // the copied record.
    auto assigned = MakeTask(2);
    *assigned = *copy;
    EXPECT_EQ(assigned->GetTaskType(), 1u);
    EXPECT_STREQ(assigned->GetDestFileName(), "/backup/a/photo.jpeg");
    EXPECT_EQ(assigned->GetCrc(), 0xABCDu);
}

TEST(FileTask, TooLongPathsAreRefusedAndReported)
{
    auto task = MakeTask();
    // An old value is stored first, so that a refused path which left the field untouched would be
    // caught.
    task->SetFullName("/old/value");
    ReportCapture capture;
    // One slash plus TRV_MAX_PATH letters is two characters more than the field can hold beside
    // its terminator.
    std::string longPath = "/" + std::string(TRV_MAX_PATH, 'p');
    EXPECT_EQ(task->SetFullName(longPath.c_str()), 0);
    EXPECT_STREQ(task->GetFullName(), "");  // neither cut nor the previous path
    EXPECT_EQ(task->SetDestFileName(longPath.c_str()), 0);
    EXPECT_STREQ(task->GetDestFileName(), "");
    EXPECT_EQ(task->SetFileName(std::string(2000, 'n').c_str()), 0);
    EXPECT_STREQ(task->GetFileName(), "");
    // One message for each of the three refused setters; the accepted path above was set before
    // the capture began.
    ASSERT_EQ(capture.Messages().size(), 3u);
    EXPECT_EQ(capture.Messages()[0].Level, TRV_LEVEL_WARNING);
    EXPECT_TRUE(capture.Contains("TRV_FileTask::SetFullName: path too long, refused (ERR:100114)"));

    // The longest path that fits is kept whole.
    std::string fits = "/" + std::string(TRV_MAX_PATH - 2, 'q');
    // The slash plus TRV_MAX_PATH - 2 letters makes TRV_MAX_PATH - 1 characters, leaving exactly
    // one byte for the terminator.
    EXPECT_EQ(task->SetScanRoot(fits.c_str()), 1);
    EXPECT_EQ(std::string(task->GetScanRoot()), fits);
}

TEST(FileTask, OtherTextsAreCutToTheirField)
{
    auto task = MakeTask();
    ReportCapture capture;
    std::string longText(400, 'u');
    EXPECT_EQ(task->SetUserName(longText.c_str()), 0);
    // A cut text keeps its beginning: of 400 characters the first 259 stay, and the return value 0
    // tells the caller that something was lost.
    EXPECT_EQ(std::string(task->GetUserName()), std::string(259, 'u'));
    EXPECT_EQ(task->SetErrorDescription(longText.c_str()), 0);
    EXPECT_EQ(strlen(task->GetErrorDescription()), 259u);
    EXPECT_EQ(task->SetFileExt(longText.c_str()), 0);
    EXPECT_EQ(strlen(task->GetFileExt()), 63u);
    // For these fields the return value is the only sign of the cut, as nothing is reported.
    EXPECT_TRUE(capture.Messages().empty());

    // The object name has the capacity of a path, yet it is shortened instead of emptied, and
    // unlike the texts above the cut is also reported.
    std::string longObject(5000, 'o');
    EXPECT_EQ(task->SetErrorObjectName(longObject.c_str()), 0);
    EXPECT_EQ(strlen(task->GetErrorObjectName()), TRV_MAX_PATH - 1);
    EXPECT_EQ(capture.Messages().size(), 1u);
    // A null text counts as a successful request to empty the field, hence 1 and not 0.
    EXPECT_EQ(task->SetUserName(nullptr), 1);
    EXPECT_STREQ(task->GetUserName(), "");
}

TEST(FileTask, SignaturesKeepAtMost260Bytes)
{
    auto task = MakeTask();
    uint8_t bytes[300];
    for (size_t i = 0; i < sizeof(bytes); ++i)
        bytes[i] = static_cast<uint8_t>(i);
    EXPECT_EQ(task->SetSignature(bytes, 300), 0);
    EXPECT_EQ(task->GetSigLength(), 260u);
    EXPECT_EQ(task->GetSignature()[259], 3);  // 259 & 0xFF
    EXPECT_EQ(task->SetRefSignature(bytes, 20), 1);
    EXPECT_EQ(task->GetRefSigLength(), 20u);
    EXPECT_EQ(task->GetSigLength(), 260u);
    // A null pointer with a nonzero length fails, but it still drops the previous 260-byte
    // signature instead of keeping it.
    EXPECT_EQ(task->SetSignature(nullptr, 10), 0);
    EXPECT_EQ(task->GetSigLength(), 0u);
}

TEST(FileTask, SmallMembers)
{
    auto task = MakeTask();
    // The counter is unsigned, so decrementing it at zero must leave it there; otherwise it would
    // wrap to a huge number of subtasks.
    task->DelSubTaskCount();
    EXPECT_EQ(task->GetSubTaskCount(), 0u);
    task->AddSubTaskCount();
    task->AddSubTaskCount();
    task->DelSubTaskCount();
    EXPECT_EQ(task->GetSubTaskCount(), 1u);

    task->SetFileDate({100, 200, 300});
    // Only the middle of the three dates may change: 200 becomes 250 while 100 and 300 stay.
    task->SetModificationDate(250);
    EXPECT_EQ(task->GetFileDate()->CreationDate, 100u);
    EXPECT_EQ(task->GetFileDate()->ModificationDate, 250u);
    EXPECT_EQ(task->GetFileDate()->LastAccessDate, 300u);

    // The index is the task type. Types 0 to 3 have their own text and the larger ones tried here,
    // 4 to 8, share the fallback, although the record accepts such types.
    const char* names[] = {"CANCEL", "SCAN", "CRC", "SIG", "ERR", "ERR", "ERR", "ERR", "ERR"};
    for (uint32_t type = 0; type < 9; ++type) {
        task->SetTaskType(type);
        EXPECT_STREQ(task->GetTaskDescr(), names[type]) << type;
    }
}

TEST(FileTask, ExtractFileExtensionTable)
{
    // The extension is what follows the last dot, with ASCII letters in upper case and other bytes
    // unchanged, so the two UTF-8 bytes of the accented letter survive. A dot that starts the name
    // or ends it yields no extension.
    struct Case {
        const char* Name;
        const char* Ext;
    } cases[] = {
        {"photo.jpeg", "JPEG"}, {"archive.tar.gz", "GZ"}, {"README", ""}, {".bashrc", ""},
        {"x.Tx\xc3\xa9", "TX\xc3\xa9"}, {"name.", ""},
    };
    auto task = MakeTask();
    for (const Case& c : cases) {
        // A leftover extension is planted so that names without one must empty the field as well
        // as return 0.
        task->SetFileExt("OLD");
        task->SetFileName(c.Name);
        EXPECT_EQ(task->ExtractFileExtension(), c.Ext[0] ? 1 : 0) << c.Name;
        EXPECT_STREQ(task->GetFileExt(), c.Ext) << c.Name;
    }
    std::string longExt = "f." + std::string(100, 'e');
    task->SetFileName(longExt.c_str());
    // Returns 1 although the 100 letters are cut to 63, whereas SetFileExt answers 0 when it has
    // to cut.
    EXPECT_EQ(task->ExtractFileExtension(), 1);
    EXPECT_EQ(std::string(task->GetFileExt()), std::string(63, 'E'));
}

TEST(FileTask, OwnerAndFillingFromTheFile)
{
    TempDir dir;
    std::string path = dir.WriteFile("Report.Csv", std::string(3000, 'r'));
    auto task = MakeTask();
    // Starts nonzero so that the 0 expected after success must have been written by the call.
    uint32_t error = 1;
    ASSERT_EQ(TRV_LoadFileTaskInfo(task.get(), path.c_str(), 0, &error), 1);
    EXPECT_EQ(error, 0u);
    EXPECT_EQ(std::string(task->GetFullName()), path);
    EXPECT_STREQ(task->GetFileName(), "Report.Csv");
    EXPECT_EQ(std::string(task->GetDirName()), dir.Path());
    EXPECT_EQ(task->GetSize(), 3000u);
    struct stat st {};
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    // st_blocks counts units of 512 bytes whatever the block size of the file system, so the
    // expected figure is taken from stat and not from the 3000 bytes written.
    EXPECT_EQ(task->GetSizeOnDisk(), static_cast<uint64_t>(st.st_blocks) * 512u);
    EXPECT_EQ(task->GetFileDate()->ModificationDate,
              TRV_UnixTimeToAbsTime(st.st_mtim.tv_sec, static_cast<uint32_t>(st.st_mtim.tv_nsec)));
    EXPECT_EQ(task->GetAttributes(), TRV_FILE_ATTRIBUTE_NORMAL);
    EXPECT_EQ(task->GetHardLinks(), 1u);
    EXPECT_EQ(task->ExtractFileExtension(), 1);
    EXPECT_STREQ(task->GetFileExt(), "CSV");

    ASSERT_EQ(task->DoUpdateUserName(&error), 1);
    char owner[260];
    // The expected name is looked up from the file's own uid, which keeps the test independent of
    // the account that runs it.
    ASSERT_EQ(TRV_GetUserNameFromId(st.st_uid, owner, sizeof(owner)), 1);
    EXPECT_STREQ(task->GetUserName(), owner);

    auto missing = MakeTask();
    EXPECT_EQ(TRV_LoadFileTaskInfo(missing.get(), (dir / "gone.txt").c_str(), 0, &error), 0);
    EXPECT_EQ(error, TRV_ERR_NOT_FOUND);
    // The name is filled in even though loading failed, so a caller can still tell which file was
    // meant.
    EXPECT_STREQ(missing->GetFileName(), "gone.txt");
    // A failed owner lookup must not leave the name of an earlier file's owner behind.
    missing->SetUserName("stale");
    EXPECT_EQ(missing->DoUpdateUserName(&error), 0);
    EXPECT_STREQ(missing->GetUserName(), "");
}
