// Replacing a file whole: write a temporary file beside it, flush it to the
// disk, then rename it over the old name, which the file system does in one
// step. Any failure before the rename leaves the old file as it was. A new
// name that must not be taken gets the complete temporary by link(2).
#include "core/atomic_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>

#include "core/descriptor_write.h"

namespace vtr {

namespace {

constexpr std::string_view kTempMark = ".vtr-part-";
constexpr std::size_t kTempRandom = 6;  // the XXXXXX of mkstemp
// Links followed before a name counts as a loop (as the kernel's limit).
constexpr int kMaxLinks = 40;

std::string directoryOf(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

std::string failureText(int err) { return std::strerror(err != 0 ? err : EIO); }

// Bytes written between two checks of the stop request (some milliseconds).
constexpr std::size_t kBytesPerCheck = std::size_t{16} << 20;

// False on a write error, or with errno EINTR when `stop` asked for it.
bool writeAll(int fd, std::string_view bytes, const StopCheck& stop) {
  while (!bytes.empty()) {
    if (stop.requested()) {
      errno = EINTR;
      return false;
    }
    const ssize_t n = ::write(fd, bytes.data(), std::min(bytes.size(), kBytesPerCheck));
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

// Whether a directory entry's name is one of this writer's temporary files.
bool isTemporaryName(std::string_view name) {
  if (name.size() <= kTempMark.size() + kTempRandom) return false;
  return name.substr(name.size() - kTempRandom - kTempMark.size(), kTempMark.size()) == kTempMark;
}

// Into a device or FIFO, as a redirection does: no creation, no
// truncation. Non-blocking open, so a FIFO without a reader fails at once
// (ENXIO) instead of waiting.
bool writeStream(const std::string& path, const ByteProducer& produce, std::string& error) {
  SigpipeHeld held;
  const int fd = ::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    error = errno == ENXIO ? "no reader" : failureText(errno);
    return false;
  }
  struct stat info {};
  if (::fstat(fd, &info) != 0 || S_ISREG(info.st_mode) || S_ISDIR(info.st_mode)) {
    ::close(fd);
    error = "the name changed while it was written";
    return false;
  }
  // Each piece within kStreamWriteSeconds of the one before.
  const bool complete = produce([&](std::string_view bytes) {
    if (error.empty()) error = writeAllBefore(fd, bytes, monotonicSeconds() + kStreamWriteSeconds);
    return error.empty();
  });
  if (!complete && error.empty()) error = kNotFinished;
  if (::close(fd) != 0 && error.empty()) error = failureText(errno);
  return error.empty();
}

// The kind of what stands at t.path.
void classify(const struct stat& info, OutputTarget& t) {
  if (S_ISREG(info.st_mode)) {
    t.kind = OutputTarget::Kind::File;
  } else if (S_ISCHR(info.st_mode) || S_ISBLK(info.st_mode) || S_ISFIFO(info.st_mode)) {
    t.kind = OutputTarget::Kind::Stream;
  } else {
    t.kind = OutputTarget::Kind::Refused;
    t.problem = S_ISDIR(info.st_mode) ? "is a directory" : S_ISSOCK(info.st_mode) ? "is a socket" : "no file";
  }
}

// The kernel's rule for following a link (protected_symlinks), applied
// whether the kernel enforces it or not, since this writer follows links
// itself: a link in a sticky folder that everyone may write into is
// followed only when it belongs to the user or to the folder's owner.
// Otherwise another user could plant a link in /tmp and have the file it
// points to replaced with the user's rights.
bool mayFollowLink(const std::string& link, const struct stat& linkInfo) {
  if (linkInfo.st_uid == ::geteuid()) return true;
  struct stat folder {};
  if (::stat(directoryOf(link).c_str(), &folder) != 0) return false;
  if ((folder.st_mode & (S_ISVTX | S_IWOTH)) != (S_ISVTX | S_IWOTH)) return true;
  return folder.st_uid == linkInfo.st_uid;
}

}  // namespace

OutputTarget outputTarget(const std::string& name) {
  OutputTarget t;
  if (name.empty() || name.back() == '/') {
    t.problem = "no file name";
    return t;
  }
  std::string path = name;
  for (int links = 0;; ++links) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0) {
      if (errno != ENOENT) {
        t.problem = failureText(errno);
        return t;
      }
      t.kind = OutputTarget::Kind::File;  // a new file, created by the rename
      t.path = path;
      return t;
    }
    if (S_ISLNK(info.st_mode)) {
      if (!mayFollowLink(path, info)) {
        t.problem =
            "a symbolic link of another user in a shared folder (sticky, writable by all): not followed";
        return t;
      }
      // Where the link ends, as open() would follow it: a device, a FIFO or
      // a pipe (also the kernel's own links such as /dev/stdout, whose
      // text names no file) is written through the link itself.
      struct stat end {};
      if (::stat(path.c_str(), &end) == 0 && !S_ISREG(end.st_mode)) {
        info = end;
        t.path = path;
        classify(info, t);
        return t;
      }
      if (links == kMaxLinks) {
        t.problem = "too many levels of symbolic links";
        return t;
      }
      std::string target(static_cast<std::size_t>(info.st_size > 0 ? info.st_size : 4096) + 1, '\0');
      const ssize_t n = ::readlink(path.c_str(), target.data(), target.size());
      if (n <= 0 || static_cast<std::size_t>(n) >= target.size()) {
        t.problem = "cannot read the symbolic link";
        return t;
      }
      target.resize(static_cast<std::size_t>(n));
      path = target[0] == '/' ? target : directoryOf(path) + "/" + target;
      if (path.back() == '/') {
        t.problem = "the symbolic link points to a directory";
        return t;
      }
      continue;
    }
    t.path = path;
    classify(info, t);
    return t;
  }
}

bool sameFile(const std::string& a, const std::string& b) {
  const OutputTarget ta = outputTarget(a), tb = outputTarget(b);
  const std::string& pa = ta.path.empty() ? a : ta.path;
  const std::string& pb = tb.path.empty() ? b : tb.path;
  struct stat sa {
  }, sb{};
  const bool ea = ::stat(pa.c_str(), &sa) == 0, eb = ::stat(pb.c_str(), &sb) == 0;
  if (ea || eb) return ea && eb && sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
  std::error_code ec1, ec2;
  const auto ca = std::filesystem::weakly_canonical(std::filesystem::absolute(pa, ec1), ec1);
  const auto cb = std::filesystem::weakly_canonical(std::filesystem::absolute(pb, ec2), ec2);
  return !ec1 && !ec2 && ca == cb;
}

void removeStaleTemporaries(const std::string& dir) {
  DIR* d = ::opendir(dir.c_str());
  if (!d) return;
  const int dfd = ::dirfd(d);
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  while (const dirent* e = ::readdir(d)) {
    if (!isTemporaryName(e->d_name)) continue;
    struct stat info {};
    if (::fstatat(dfd, e->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0) continue;
    if (!S_ISREG(info.st_mode) || info.st_uid != ::geteuid()) continue;
    if (static_cast<double>(now.tv_sec - info.st_mtim.tv_sec) < kStaleTemporarySeconds) continue;
    ::unlinkat(dfd, e->d_name, 0);
  }
  ::closedir(d);
}

namespace {

// The permissions of a new file: 0666 less the umask.
mode_t newFileMode() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

// A temporary file beside `path` (mkstemp: a name nobody else holds),
// holding `bytes` with permissions `mode`, flushed to the disk and closed.
// Empty on failure, with the reason in `error` and nothing left behind.
std::string writeTemporary(const std::string& path, const ByteProducer& produce, mode_t mode,
                           std::string& error, const StopCheck& stop) {
  std::string temp = path + std::string(kTempMark) + std::string(kTempRandom, 'X');
  const int fd = ::mkstemp(temp.data());
  if (fd < 0) {
    error = failureText(errno);
    return {};
  }
  int savedErrno = 0;
  bool written = true;
  bool complete = false;
  try {
    complete = produce([&](std::string_view bytes) {
      if (written && !writeAll(fd, bytes, stop)) {
        written = false;
        savedErrno = errno;
      }
      return written;
    });
  } catch (...) {
    ::close(fd);
    ::unlink(temp.c_str());
    throw;
  }
  bool ok = written && complete;
  if (ok) (void)::fchmod(fd, mode);  // permissions are a courtesy, not a failure
  if (ok && ::fsync(fd) != 0) {
    ok = false;
    savedErrno = errno;
  }
  if (::close(fd) != 0 && ok) {
    ok = false;
    savedErrno = errno;
  }
  if (!ok) {
    ::unlink(temp.c_str());
    error = written && !complete ? std::string(kNotFinished) : failureText(savedErrno);
    return {};
  }
  return temp;
}

// Makes a rename or link itself durable.
void syncDirectory(const std::string& path) {
  const int dir = ::open(directoryOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
}

enum class Published { Yes, Taken, Failed };

// Gives the complete temporary file the name `path` only if nothing stands
// under it, in one step: link(2) fails when the name exists, so the name
// never shows an empty or partial file, whenever the program is killed.
// The temporary is gone once published, else it stays; `errnoOut` holds
// the reason of a failure.
Published publishNew(const std::string& temp, const std::string& path, int& errnoOut) {
  if (::link(temp.c_str(), path.c_str()) == 0) {
    ::unlink(temp.c_str());
    return Published::Yes;
  }
  if (errno == EEXIST) return Published::Taken;
  // A file system without hard links (the browser's, FAT): a rename that
  // keeps an existing name where the kernel offers it, else the name is
  // held by an empty file of its own until the rename fills it.
  if (errno != EMLINK && errno != EPERM && errno != ENOSYS && errno != EOPNOTSUPP) {
    errnoOut = errno;
    return Published::Failed;
  }
#if defined(RENAME_NOREPLACE) && !defined(__EMSCRIPTEN__)
  if (::renameat2(AT_FDCWD, temp.c_str(), AT_FDCWD, path.c_str(), RENAME_NOREPLACE) == 0)
    return Published::Yes;
  if (errno == EEXIST) return Published::Taken;
  if (errno != EINVAL && errno != ENOSYS) {
    errnoOut = errno;
    return Published::Failed;
  }
#endif
  const int held = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
  if (held < 0) {
    if (errno == EEXIST) return Published::Taken;
    errnoOut = errno;
    return Published::Failed;
  }
  ::close(held);
  if (::rename(temp.c_str(), path.c_str()) == 0) return Published::Yes;
  errnoOut = errno;
  ::unlink(path.c_str());
  return Published::Failed;
}

// The whole content as one piece.
ByteProducer wholeBytes(std::string_view bytes) {
  return [bytes](const std::function<bool(std::string_view)>& put) { return put(bytes); };
}

// writeFileUnderFreeName with produced content.
std::string writeProducedUnderFreeName(const std::function<std::string()>& nextName,
                                       const ByteProducer& produce, std::string& error,
                                       const StopCheck& stop);

}  // namespace

bool writeFileAtomically(const std::string& name, std::string_view bytes, std::string& error,
                         Overwrite overwrite, bool* exists, const StopCheck& stop) {
  return writeFileAtomically(name, wholeBytes(bytes), error, overwrite, exists, stop);
}

bool writeFileAtomically(const std::string& name, const ByteProducer& bytes, std::string& error,
                         Overwrite overwrite, bool* exists, const StopCheck& stop) {
  if (exists) *exists = false;
  const OutputTarget target = outputTarget(name);
  if (target.kind == OutputTarget::Kind::Refused) {
    error = target.problem;
    return false;
  }
  struct stat old {};
  const bool taken = ::lstat(name.c_str(), &old) == 0;
  if (overwrite == Overwrite::Never && taken) {
    if (exists) *exists = true;
    error = kNameTaken;
    return false;
  }
  if (target.kind == OutputTarget::Kind::Stream) return writeStream(target.path, bytes, error);

  const std::string& path = target.path;
  if (overwrite == Overwrite::Never) {
    std::size_t tries = 0;
    const std::string written =
        writeProducedUnderFreeName([&] { return tries++ == 0 ? path : std::string(); }, bytes, error, stop);
    if (written.empty() && exists && error == kNameTaken) *exists = true;
    return !written.empty();
  }
  removeStaleTemporaries(directoryOf(path));
  // A saved file gets the usual permissions of a new file, or those of the
  // file it replaces.
  const mode_t mode = ::stat(path.c_str(), &old) == 0 ? (old.st_mode & 07777) : newFileMode();
  const std::string temp = writeTemporary(path, bytes, mode, error, stop);
  if (temp.empty()) return false;
  if (::rename(temp.c_str(), path.c_str()) != 0) {
    error = failureText(errno);
    ::unlink(temp.c_str());
    return false;
  }
  syncDirectory(path);
  return true;
}

std::string writeFileUnderFreeName(const std::function<std::string()>& nextName, std::string_view bytes,
                                   std::string& error, const StopCheck& stop) {
  return writeProducedUnderFreeName(nextName, wholeBytes(bytes), error, stop);
}

namespace {

std::string writeProducedUnderFreeName(const std::function<std::string()>& nextName,
                                       const ByteProducer& bytes, std::string& error, const StopCheck& stop) {
  std::string name = nextName();
  if (name.empty()) {
    error = kNameTaken;
    return {};
  }
  removeStaleTemporaries(directoryOf(name));
  const std::string temp = writeTemporary(name, bytes, newFileMode(), error, stop);
  if (temp.empty()) return {};
  for (; !name.empty(); name = nextName()) {
    int why = 0;
    const Published p = publishNew(temp, name, why);
    if (p == Published::Taken) continue;
    if (p == Published::Failed) {
      ::unlink(temp.c_str());
      error = failureText(why);
      return {};
    }
    syncDirectory(name);
    return name;
  }
  ::unlink(temp.c_str());
  error = kNameTaken;
  return {};
}

}  // namespace

}  // namespace vtr
