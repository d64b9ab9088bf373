/*
 * Provides byte streams over a shared interface of Read, Write and Seek. TStream builds
 * whole-buffer reads and writes, Size and ReadAll on those three. TFileStream works on a POSIX
 * descriptor and opens only regular files for reading. TSafeFileStream writes into a hidden file
 * beside the target, and Commit renames it over the target; destroying it without Commit deletes
 * that file, so a save replaces the old file whole or not at all. TMemoryStream keeps its bytes in
 * a growable buffer and saves them through SaveBytesToFile.
 */
#include "platform/Streams.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/FilePaths.h"

namespace vk {

void TStream::ReadBuffer(void* buffer, int64_t count) {
  // A count of 0 never calls Read; any short read, including end of file, raises.
  if (count != 0 && Read(buffer, count) != count) throw EReadError("Stream read error");
}

void TStream::WriteBuffer(const void* buffer, int64_t count) {
  if (count != 0 && Write(buffer, count) != count) RaiseWriteError();
}

void TStream::RaiseWriteError() const { throw EWriteError("Stream write error"); }

int64_t TStream::Size() {
  // Seeks to the end to learn the size, then back, so Size leaves the position where it was.
  int64_t position = Seek(0, soCurrent);
  int64_t size = Seek(0, soEnd);
  Seek(position, soBeginning);
  return size;
}

void TStream::SetSize(int64_t) {}

std::string TStream::ReadAll() {
  int64_t position = Position();
  int64_t size = Size();
  // Reads from the current position onward: with size 10 and position 4, six bytes; with the
  // position past the end, an empty string and no Read at all.
  std::string bytes(size > position ? size - position : 0, '\0');
  ReadBuffer(bytes.data(), static_cast<int64_t>(bytes.size()));
  return bytes;
}

std::string NativeFileName(const std::string& fileName) {
  size_t slash = fileName.rfind('/');
  std::string last = slash == std::string::npos ? fileName : fileName.substr(slash + 1);
  // One trailing dot of the last name part is dropped: "a/b." becomes "a/b", while "a/." and
  // "a/.." stay as they are.
  if (last.size() > 1 && last != ".." && last.back() == '.') return fileName.substr(0, fileName.size() - 1);
  return fileName;
}

namespace {

std::string Reason() { return std::strerror(errno); }

int OpenFlags(uint16_t mode) {
  // Only the two low bits choose the access; any other value of them opens for reading only.
  switch (mode & 3) {
    case fmOpenWrite: return O_WRONLY;
    case fmOpenReadWrite: return O_RDWR;
    default: return O_RDONLY;
  }
}

void RefuseIfNotRegular(const struct stat& info, const std::string& fileName) {
  if (S_ISREG(info.st_mode)) return;
  const char* reason = S_ISDIR(info.st_mode) ? std::strerror(EISDIR) : "Not a regular file";
  throw EFOpenError(Format("Cannot open file \"%s\". %s", fileName.c_str(), reason));
}

int OpenFile(const std::string& fileName, uint16_t mode) {
  std::string name = FileNameToDisk(NativeFileName(fileName));
  int handle;
  // fmCreate is compared with the whole mode: it creates or empties the file and opens it for
  // reading and writing.
  if (mode == fmCreate) {
    handle = ::open(name.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (handle < 0) throw EFCreateError(Format("Cannot create file \"%s\". %s", fileName.c_str(), Reason().c_str()));
  } else {
    // Only a regular file is read: a pipe, a device or a socket would give
    // whatever it gives, or wait for it. Opening a device may act on it
    // already (a serial port resets the board on it), so the name is
    // checked before the open, and the open file after it, in case the
    // name was replaced meanwhile.
    const bool reads = (mode & 3) != fmOpenWrite;
    struct stat info;
    // A failed stat is not reported here; the open that follows gives the reason.
    if (reads && ::stat(name.c_str(), &info) == 0) RefuseIfNotRegular(info, fileName);
    // Without O_NONBLOCK, opening a named pipe waits for a writer, for good
    // if none comes; a regular file ignores the flag.
    handle = ::open(name.c_str(), OpenFlags(mode) | O_CLOEXEC | O_NONBLOCK);
    if (handle < 0) throw EFOpenError(Format("Cannot open file \"%s\". %s", fileName.c_str(), Reason().c_str()));
    // The handle is closed before raising, so a refused file leaks no descriptor.
    if (reads && fstat(handle, &info) == 0 && !S_ISREG(info.st_mode)) {
      ::close(handle);
      RefuseIfNotRegular(info, fileName);
    }
    // Reads and writes then block as usual; O_NONBLOCK only served the open.
    fcntl(handle, F_SETFL, fcntl(handle, F_GETFL) & ~O_NONBLOCK);
  }
  return handle;
}

}  // namespace

TFileStream::TFileStream(const std::string& fileName, uint16_t mode)
    : FFileName(fileName), FHandle(OpenFile(fileName, mode)) {}

TFileStream::~TFileStream() { CloseHandle(); }

bool TFileStream::CloseHandle() {
  // Answers true when there was no handle, and always clears it, so a second call or the
  // destructor closes nothing twice.
  bool ok = FHandle < 0 || ::close(FHandle) == 0;
  FHandle = -1;
  return ok;
}

int64_t TFileStream::Read(void* buffer, int64_t count) {
  int64_t done = 0;
  while (done < count) {
    ssize_t n = ::read(FHandle, static_cast<char*>(buffer) + done, static_cast<size_t>(count - done));
    // An interrupted call is retried; end of file or an error ends the loop with the count read so
    // far.
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += n;
  }
  return done;
}

int64_t TFileStream::Write(const void* buffer, int64_t count) {
  int64_t done = 0;
  while (done < count) {
    ssize_t n = ::write(FHandle, static_cast<const char*>(buffer) + done, static_cast<size_t>(count - done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      // A write that takes nothing without an error: the device is full.
      FWriteError = n < 0 ? errno : ENOSPC;
      break;
    }
    done += n;
  }
  return done;
}

int64_t TFileStream::Seek(int64_t offset, TSeekOrigin origin) {
  int whence = origin == soBeginning ? SEEK_SET : origin == soCurrent ? SEEK_CUR : SEEK_END;
  off_t result = ::lseek(FHandle, offset, whence);
  return result < 0 ? -1 : result;
}

void TFileStream::SetSize(int64_t size) {
  if (::ftruncate(FHandle, size) == 0) return;
  // The reason from ftruncate goes into the same message as a failed write.
  FWriteError = errno;
  RaiseWriteError();
}

void TFileStream::RaiseWriteError() const {
  throw EWriteError(Format("Cannot write file \"%s\". %s", FFileName.c_str(), std::strerror(FWriteError)));
}

// ---- TSafeFileStream ----

namespace {

// The rename that Commit uses; SetRenameForTesting replaces it, and null restores the system's.
TSafeFileStream::RenameFunction renameStep = &::rename;

// The file that a save replaces, as the file system spells it: the target of
// a symbolic link, so that the link itself survives the save.
std::string ResolveTarget(const std::string& fileName) {
  std::string name = FileNameToDisk(NativeFileName(fileName));
  struct stat info;
  // Only a link is resolved; when realpath fails, as for a dangling link, the name itself is
  // replaced.
  if (lstat(name.c_str(), &info) == 0 && S_ISLNK(info.st_mode)) {
    char resolved[PATH_MAX];
    if (realpath(name.c_str(), resolved)) return resolved;
  }
  return name;
}

int CreateTemp(const std::string& fileName, const std::string& target, std::string& tempName) {
  size_t slash = target.rfind('/');
  std::string folder = slash == std::string::npos ? "" : target.substr(0, slash + 1);
  std::string base = slash == std::string::npos ? target : target.substr(slash + 1);
  // The temporary file sits in the target's folder, so the rename stays on one file system:
  // "/d/f.txt" gives "/d/.f.txt.XXXXXX".
  tempName = folder + "." + base + ".XXXXXX";
  int handle = mkostemp(tempName.data(), O_CLOEXEC);
  if (handle < 0)
    throw EFCreateError(Format("Cannot create file \"%s\". %s", fileName.c_str(), std::strerror(errno)));
  return handle;
}

mode_t NewFileMode() {
  // The mask can only be read by setting it, so it is set back at once; with mask 022 a new file
  // gets 0644.
  mode_t mask = umask(0);
  umask(mask);
  return 0666 & ~mask;
}

}  // namespace

TSafeFileStream::TTempFile TSafeFileStream::OpenTemp(const std::string& fileName) {
  TTempFile temp{ResolveTarget(fileName), "", -1};
  struct stat info;
  bool exists = stat(temp.Target.c_str(), &info) == 0;
  bool readOnly = exists && IsReadOnlyFile(temp.Target, info.st_mode);
  // A folder or a read-only file is refused before any temporary file exists, so nothing is left
  // to clean up.
  if (exists && (S_ISDIR(info.st_mode) || readOnly)) {
    errno = S_ISDIR(info.st_mode) ? EISDIR : EACCES;
    throw EFCreateError(Format("Cannot create file \"%s\". %s", fileName.c_str(), std::strerror(errno)));
  }
  temp.Handle = CreateTemp(fileName, temp.Target, temp.Name);
  // The new file keeps the old one's permissions.
  fchmod(temp.Handle, exists ? (info.st_mode & 07777) : NewFileMode());
  return temp;
}

// Delegating lets OpenTemp create the file before the base class adopts its handle.
TSafeFileStream::TSafeFileStream(const std::string& fileName) : TSafeFileStream(fileName, OpenTemp(fileName)) {}

TSafeFileStream::TSafeFileStream(const std::string& fileName, TTempFile temp)
    : TFileStream(fileName, temp.Handle, TAdoptHandle{}), FTarget(std::move(temp.Target)), FTempName(std::move(temp.Name)) {}

TSafeFileStream::~TSafeFileStream() {
  // Commit has set FCommitted at its start, so after any Commit, failed or not, the destructor
  // deletes nothing; without one it closes and deletes the temporary file.
  if (!FCommitted) {
    CloseHandle();
    ::unlink(FTempName.c_str());
  }
}

void TSafeFileStream::Commit() {
  if (FCommitted) return;
  // Set first, so a second Commit does nothing, even after a failure.
  FCommitted = true;
  // The first step that fails gives the reason.
  int error = ::fdatasync(Handle()) == 0 ? 0 : errno;
  if (!CloseHandle() && error == 0) error = errno;
  // When an expected stamp was given and the target's stamp no longer matches, the temporary file
  // is deleted and the target is left as the other program wrote it.
  if (error == 0 && FExpectedTarget && FileStampOf(FileName()) != *FExpectedTarget) {
    ::unlink(FTempName.c_str());
    throw ETargetChangedError(
        Format("Cannot save file \"%s\". Another program changed it meanwhile.", FileName().c_str()));
  }
  // The rename runs only after every earlier step has succeeded.
  if (error == 0 && renameStep(FTempName.c_str(), FTarget.c_str()) != 0) error = errno;
  if (error == 0) return;
  ::unlink(FTempName.c_str());
  RaiseSaveError(error);
}

void TSafeFileStream::RaiseWriteError() const { RaiseSaveError(WriteErrorCode()); }

void TSafeFileStream::RaiseSaveError(int error) const {
  throw EWriteError(Format("Cannot save file \"%s\". %s", FileName().c_str(), std::strerror(error)));
}

void TSafeFileStream::SetRenameForTesting(RenameFunction rename) { renameStep = rename ? rename : &::rename; }

void SaveBytesToFile(const std::string& fileName, std::string_view bytes) {
  TSafeFileStream stream(fileName);
  stream.WriteBuffer(bytes.data(), static_cast<int64_t>(bytes.size()));
  stream.Commit();
}

std::string LoadBytesFromFile(const std::string& fileName) {
  TFileStream stream(fileName, fmOpenRead | fmShareDenyNone);
  return stream.ReadAll();
}

// ---- TMemoryStream ----

int64_t TMemoryStream::Read(void* buffer, int64_t count) {
  int64_t available = static_cast<int64_t>(FData.size()) - FPosition;
  int64_t n = count < available ? count : available;
  if (n <= 0) return 0;
  std::memcpy(buffer, FData.data() + FPosition, static_cast<size_t>(n));
  FPosition += n;
  return n;
}

int64_t TMemoryStream::Write(const void* buffer, int64_t count) {
  if (count <= 0) return 0;
  // Writing past the end grows the buffer and zeroes any gap between the old end and the position:
  // size 4, position 10, 3 bytes gives size 13 with bytes 4 to 9 zero.
  if (FPosition + count > static_cast<int64_t>(FData.size()))
    Resize(static_cast<size_t>(FPosition + count), static_cast<size_t>(FPosition));
  std::memcpy(FData.data() + FPosition, buffer, static_cast<size_t>(count));
  FPosition += count;
  return count;
}

int64_t TMemoryStream::Seek(int64_t offset, TSeekOrigin origin) {
  int64_t base = origin == soBeginning ? 0 : origin == soCurrent ? FPosition : static_cast<int64_t>(FData.size());
  // A negative position is refused and the old one kept; a position past the end is allowed and
  // filled by the next Write.
  if (base + offset < 0) return -1;
  FPosition = base + offset;
  return FPosition;
}

void TMemoryStream::SetSize(int64_t size) {
  const size_t bytes = static_cast<size_t>(size < 0 ? 0 : size);
  Resize(bytes, bytes);
  // A shrink pulls a position beyond the new end back to it.
  if (FPosition > size) FPosition = size;
}

void TMemoryStream::Resize(size_t size, size_t zeroTo) {
  const size_t old = FData.size();
  FData.resize(size);
  if (zeroTo > old) std::memset(FData.data() + old, 0, zeroTo - old);
}

void TMemoryStream::Clear() {
  FData.clear();
  FPosition = 0;
}

void TMemoryStream::LoadFromFile(const std::string& fileName) {
  TFileStream file(fileName, fmOpenRead | fmShareDenyNone);
  // A failed Size answers -1; it is taken as an empty file.
  TBytes bytes(static_cast<size_t>(std::max<int64_t>(file.Size(), 0)));
  file.ReadBuffer(bytes.data(), static_cast<int64_t>(bytes.size()));
  FData = std::move(bytes);
  FPosition = 0;
}

void TMemoryStream::SaveToFile(const std::string& fileName) const {
  SaveBytesToFile(fileName, std::string_view(Memory(), FData.size()));
}

}  // namespace vk
