#include "platform/os/uselock.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <set>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace os {

namespace {

// The data-base engine locks bytes 0x40000000 to 0x400001FF; ours lies past them.
constexpr off_t kMarkByte = 0x40000400;

// Files this process holds exclusively: its own connections to them work
// without a shared mark, since the exclusive holder is the one using them.
std::set<std::pair<unsigned long long, unsigned long long>> &heldExclusively()
{
    static std::set<std::pair<unsigned long long, unsigned long long>> files;
    return files;
}

// An open-file-description lock: private to this opening, not dropped when
// some other descriptor of the same file is closed, gone when it is closed.
bool lockByte(int fd, short type)
{
    struct flock lock {};
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    lock.l_start = kMarkByte;
    lock.l_len = 1;
    return ::fcntl(fd, F_OFD_SETLK, &lock) == 0;
}

}  // namespace

UseMark::UseMark(const QString &path, Kind kind)
{
    const QByteArray name = QFile::encodeName(path);
    const int fd = ::open(name.constData(), (kind == Kind::Exclusive ? O_RDWR : O_RDONLY) | O_CLOEXEC);
    if (fd < 0)
        return;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return;
    }
    const std::pair<unsigned long long, unsigned long long> id{st.st_dev, st.st_ino};
    if (kind == Kind::Shared && heldExclusively().count(id)) {
        ::close(fd);
        return;
    }
    if (!lockByte(fd, kind == Kind::Exclusive ? F_WRLCK : F_RDLCK)) {
        busy_ = errno == EAGAIN || errno == EACCES;
        ::close(fd);
        return;
    }
    fd_ = fd;
    device_ = id.first;
    inode_ = id.second;
    exclusive_ = kind == Kind::Exclusive;
    if (exclusive_)
        heldExclusively().insert(id);
}

void UseMark::release()
{
    if (fd_ < 0)
        return;
    if (exclusive_)
        heldExclusively().erase({device_, inode_});
    ::close(fd_);
    fd_ = -1;
}

UseMark::~UseMark() { release(); }

UseMark::UseMark(UseMark &&other) noexcept
    : fd_(std::exchange(other.fd_, -1)), busy_(other.busy_), exclusive_(other.exclusive_), device_(other.device_),
      inode_(other.inode_)
{
}

UseMark &UseMark::operator=(UseMark &&other) noexcept
{
    if (this != &other) {
        release();
        fd_ = std::exchange(other.fd_, -1);
        busy_ = other.busy_;
        exclusive_ = other.exclusive_;
        device_ = other.device_;
        inode_ = other.inode_;
    }
    return *this;
}

bool inUse(const QString &path) { return UseMark(path, UseMark::Kind::Exclusive).busy(); }

}  // namespace os
