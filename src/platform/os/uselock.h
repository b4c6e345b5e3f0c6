#pragma once
// Marks on a file that say it is in use, seen by every process of the
// machine (and by other marks of this one). A connection to a data base
// holds a shared mark for as long as it is open; work that replaces the file
// (compaction, restore) needs the one exclusive mark, so it can see that a
// station has the data base open even when that station is idle. A mark
// goes away with its holder, also when the process is killed.
//
// The marks are byte-range locks of the file on a byte past the ones the
// data-base engine locks, so they never disturb its own locking.

#include <QString>

namespace os {

class UseMark {
public:
    enum class Kind { Shared, Exclusive };

    UseMark() = default;
    // Tries once to take the mark on the file at `path`; never waits.
    UseMark(const QString &path, Kind kind);
    ~UseMark();
    UseMark(UseMark &&other) noexcept;
    UseMark &operator=(UseMark &&other) noexcept;
    UseMark(const UseMark &) = delete;
    UseMark &operator=(const UseMark &) = delete;

    // Another mark stands in the way: a shared one against an exclusive
    // mark, an exclusive one against any other. False when the mark was taken
    // or could not be tried at all (a missing file, a file system without locks).
    bool busy() const { return busy_; }

private:
    void release();
    int fd_ = -1;
    bool busy_ = false;
    bool exclusive_ = false;
    unsigned long long device_ = 0, inode_ = 0;
};

// Whether any mark, of this process or another, is held on the file.
bool inUse(const QString &path);

}  // namespace os
