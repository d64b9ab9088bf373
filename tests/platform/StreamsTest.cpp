/*
 * Tests the file and memory streams. A safe file stream replaces its target only on Commit and,
 * given an expected stamp, only while the target is unchanged. Plain file streams report open,
 * create and write errors that name the file and the system's reason. Each test works in its own
 * TTempFolder through SaveBytesToFile and LoadBytesFromFile, and many count the folder's entries
 * afterwards to show that nothing is left beside the target. The rename hook is set through a
 * static member, so the test that sets it clears it again before it ends.
 */
#include "platform/Streams.h"

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "tests/platform/TempFolder.h"

namespace vk {
namespace {

namespace fs = std::filesystem;

// A geteuid() of 0 is root, whose file creation folder permission bits do not stop, so the test
// that relies on them skips.
bool RunningAsRoot() { return geteuid() == 0; }

TEST(SafeFileStreamTest, CommitReplacesTheFileAndKeepsItsPermissions) {
  test::TTempFolder folder;
  std::string name = folder.File("a.c");
  SaveBytesToFile(name, "old");
  // The mode changes between the two saves, so the second save must carry 0640 over to the file
  // that replaces the old one.
  chmod(name.c_str(), 0640);
  SaveBytesToFile(name, "new text");
  EXPECT_EQ("new text", LoadBytesFromFile(name));
  struct stat info;
  ASSERT_EQ(0, stat(name.c_str(), &info));
  // Masking with 0777 keeps only the permission bits and drops the file type bits that st_mode
  // also holds.
  EXPECT_EQ(0640u, info.st_mode & 0777);
  // Exactly one entry in the folder means the save left no second file beside a.c.
  EXPECT_EQ(1, std::distance(fs::directory_iterator(folder.Path()), fs::directory_iterator()));
}

TEST(SafeFileStreamTest, WithoutCommitTheOldFileStays) {
  test::TTempFolder folder;
  std::string name = folder.File("a.c");
  SaveBytesToFile(name, "old");
  {
    // The stream goes out of scope without Commit, so the written bytes must be discarded and the
    // old text kept.
    TSafeFileStream stream(name);
    stream.WriteBuffer("partial", 7);
  }
  EXPECT_EQ("old", LoadBytesFromFile(name));
  EXPECT_EQ(1, std::distance(fs::directory_iterator(folder.Path()), fs::directory_iterator()));
}

// Has rename's signature but always fails: it sets errno to EIO and returns -1, so the raised
// message ends with that errno's system text.
int FailingRename(const char*, const char*) {
  errno = EIO;
  return -1;
}

TEST(SafeFileStreamTest, AFailedRenameRaisesAndLeavesTheOldFile) {
  test::TTempFolder folder;
  std::string name = folder.File("a.c");
  SaveBytesToFile(name, "old");
  // The hook stays in force until it is cleared with nullptr below. Neither EXPECT nor ADD_FAILURE
  // ends the test early, so the clearing is always reached.
  TSafeFileStream::SetRenameForTesting(&FailingRename);
  try {
    SaveBytesToFile(name, "new");
    ADD_FAILURE() << "saved";
  } catch (const EWriteError& e) {
    EXPECT_EQ("Cannot save file \"" + name + "\". Input/output error", e.Message());
  }
  TSafeFileStream::SetRenameForTesting(nullptr);
  EXPECT_EQ("old", LoadBytesFromFile(name));
  EXPECT_EQ(1, std::distance(fs::directory_iterator(folder.Path()), fs::directory_iterator()));
}

// Given the stamp the caller saw the target with, the save replaces the
// target only while it still has that stamp: a file another program wrote,
// replaced, deleted or created meanwhile stays as that program left it.
TEST(SafeFileStreamTest, ACommitLeavesATargetChangedSinceItsExpectedStamp) {
  const struct {
    const char* Name;
    bool Exists;                         // the target when its stamp was taken
    void (*Change)(const std::string&);  // what another program does then; nullptr: nothing
    const char* Left;                    // the target afterwards; nullptr: none
  } cases[] = {
      {"unchanged", true, nullptr, "new"},
      {"written in place", true, [](const std::string& f) { std::ofstream(f) << "other"; }, "other"},
      {"replaced by a rename", true, [](const std::string& f) { SaveBytesToFile(f, "other"); }, "other"},
      {"deleted", true, [](const std::string& f) { std::remove(f.c_str()); }, nullptr},
      {"missing, still missing", false, nullptr, "new"},
      {"missing, created", false, [](const std::string& f) { SaveBytesToFile(f, "other"); }, "other"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    test::TTempFolder folder;
    const std::string name = folder.File("a.c");
    if (c.Exists) SaveBytesToFile(name, "old");
    TSafeFileStream stream(name);
    // The stamp is taken after the optional first save, so for the missing cases it records that
    // no file existed yet.
    stream.SetExpectedTarget(FileStampOf(name));
    stream.WriteBuffer("new", 3);
    // The change runs after the write and before Commit, the window in which another program could
    // touch the target.
    if (c.Change) c.Change(name);
    // A null Left becomes an empty string for the comparison. Only the unchanged and still-missing
    // cases leave "new" and commit; every other case must raise ETargetChangedError.
    if (std::string(c.Left ? c.Left : "") == "new") {
      stream.Commit();
    } else {
      EXPECT_THROW(stream.Commit(), ETargetChangedError);
    }
    EXPECT_EQ(fs::exists(name), c.Left != nullptr);
    if (c.Left) {
      EXPECT_EQ(LoadBytesFromFile(name), c.Left);
    }
    // Zero entries after the deleted case shows that the failed commit neither recreated the
    // target nor left its written bytes in another file.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder.Path()), fs::directory_iterator()), c.Left ? 1 : 0);
  }
}

// A file that takes no more bytes (the full device) or no new size: the
// error names the file and the system's reason.
TEST(FileStreamTest, AFailedWriteNamesTheFileAndTheReason) {
  if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  const struct {
    const char* Name;
    void (*Write)(TStream&);
    const char* Reason;
  } cases[] = {
      {"bytes", [](TStream& s) { s.WriteBuffer("text", 4); }, "No space left on device"},
      {"a size", [](TStream& s) { s.SetSize(10); }, "Invalid argument"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    TFileStream full("/dev/full", fmOpenWrite);
    try {
      c.Write(full);
      ADD_FAILURE() << "written";
    } catch (const EWriteError& e) {
      EXPECT_EQ(std::string("Cannot write file \"/dev/full\". ") + c.Reason, e.Message());
    }
  }
}

TEST(SafeFileStreamTest, AReadOnlyFileIsNotReplaced) {
  test::TTempFolder folder;
  std::string name = folder.File("a.c");
  SaveBytesToFile(name, "old");
  chmod(name.c_str(), 0444);
  try {
    SaveBytesToFile(name, "new");
    FAIL();
  } catch (const EFCreateError& e) {
    EXPECT_EQ("Cannot create file \"" + name + "\". Permission denied", e.Message());
  }
  EXPECT_EQ("old", LoadBytesFromFile(name));
}

TEST(SafeFileStreamTest, AFolderThatRefusesNewFilesFailsTheSave) {
  test::TTempFolder folder;
  // A folder that does not exist fails even for root, so this check runs before the root skip.
  EXPECT_THROW(SaveBytesToFile(folder.File("missing/a.c"), "new"), EFCreateError);
  if (RunningAsRoot()) GTEST_SKIP() << "folder permissions do not bind root";
  std::string name = folder.File("a.c");
  SaveBytesToFile(name, "old");
  // Mode 0555 keeps the file itself writable but forbids new entries in the folder, and that alone
  // must fail the save.
  chmod(folder.Path().c_str(), 0555);
  EXPECT_THROW(SaveBytesToFile(name, "new"), EFCreateError);
  // EXPECT_THROW does not stop the test, so write permission is always given back before the file
  // is read.
  chmod(folder.Path().c_str(), 0755);
  EXPECT_EQ("old", LoadBytesFromFile(name));
}

TEST(SafeFileStreamTest, SavingThroughALinkKeepsTheLink) {
  test::TTempFolder folder;
  std::string target = folder.File("real.c");
  std::string link = folder.File("link.c");
  SaveBytesToFile(target, "old");
  ASSERT_EQ(0, symlink(target.c_str(), link.c_str()));
  SaveBytesToFile(link, "new");
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_EQ("new", LoadBytesFromFile(target));
}

// Only a regular file is read: a named pipe nobody writes into is refused at
// once, as is a device.
TEST(FileStreamTest, OpenErrorsNameTheFile) {
  test::TTempFolder folder;
  const std::string pipe = folder.File("pipe.h");
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  for (const auto& [file, reason] : std::vector<std::pair<std::string, std::string>>{
           {folder.File("missing.c"), "No such file or directory"},
           {folder.Path(), "Is a directory"},
           {pipe, "Not a regular file"},
           {"/dev/null", "Not a regular file"}}) {
    try {
      TFileStream stream(file, fmOpenRead | fmShareDenyNone);
      ADD_FAILURE() << file;
    } catch (const EFOpenError& e) {
      EXPECT_EQ("Cannot open file \"" + file + "\". " + reason, e.Message());
    }
  }
  EXPECT_THROW(TFileStream(folder.File("no/such/dir.c"), fmCreate), EFCreateError);
}

TEST(FileStreamTest, ATrailingDotIsDroppedFromTheName) {
  test::TTempFolder folder;
  {
    TFileStream stream(folder.File("makefile."), fmCreate);
    stream.WriteBuffer("all:", 4);
  }
  EXPECT_TRUE(fs::exists(folder.File("makefile")));
  EXPECT_EQ("all:", LoadBytesFromFile(folder.File("makefile.")));
  // A name made only of dots, or ending in "/.", keeps its dot, because such names denote folders
  // rather than a name with a trailing dot.
  EXPECT_EQ("..", NativeFileName(".."));
  EXPECT_EQ("a/.", NativeFileName("a/."));
}

TEST(MemoryStreamTest, ReadsWritesSeeksAndReportsShortReads) {
  TMemoryStream stream;
  stream.WriteBuffer("abcdef", 6);
  EXPECT_EQ(6, stream.Size());
  stream.SetPosition(2);
  char buffer[8] = {};
  stream.ReadBuffer(buffer, 3);
  EXPECT_STREQ("cde", buffer);
  // The position is 5 after reading "cde", so one byte of six is left and asking for five raises
  // EReadError.
  EXPECT_THROW(stream.ReadBuffer(buffer, 5), EReadError);
  stream.SetPosition(4);
  stream.WriteBuffer("XYZ", 3);
  EXPECT_EQ("abcdXYZ", stream.DataString());
  stream.SetSize(2);
  // Shrinking to 2 pulls the position back from 7, where the XYZ write left it, to the new end.
  EXPECT_EQ(2, stream.Position());
  EXPECT_EQ("ab", stream.DataString());
  // Bytes the stream grows by without a write read as zeros.
  stream.SetSize(4);
  stream.SetPosition(6);
  // Position 6 lies past the size of 4, so writing there grows the stream to 7, and bytes 4 and 5
  // read as zeros as well.
  stream.WriteBuffer("Q", 1);
  EXPECT_EQ(std::string("ab\0\0\0\0Q", 7), stream.DataString());
}

}  // namespace
}  // namespace vk
