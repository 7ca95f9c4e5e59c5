#pragma once
// A disk that fails on demand, for the store's tests: a SQLite file system made the default while
// it lives, passing everything through to the real one until told to fail. It gives the faults a
// machine can have (a full disk, failing reads, a file the user may not open or may only read)
// whoever runs the tests, root included, where file modes stop nothing.

#include <sqlite3.h>

#include <cerrno>
#include <cstring>

namespace eng::faultydisk {

enum class Fault {
    None,
    Full,       // writes and growth fail as on a full disk
    ReadsFail,  // reads of the database fail with an I/O error
    NoAccess,   // the database file cannot be opened (mode 000, another owner)
    ReadOnly,   // the database file opens for reading only (mode 444, another owner)
};

class FaultyDisk {
  public:
    FaultyDisk() {
        real_ = sqlite3_vfs_find(nullptr);
        vfs_ = *real_;
        vfs_.zName = "faulty-disk";
        vfs_.szOsFile = static_cast<int>(sizeof(File)) + real_->szOsFile;
        vfs_.pAppData = this;
        vfs_.xOpen = &FaultyDisk::open;
        vfs_.pNext = nullptr;
        sqlite3_vfs_register(&vfs_, 1);
    }
    ~FaultyDisk() {
        sqlite3_vfs_unregister(&vfs_);
        sqlite3_vfs_register(real_, 1);
    }
    FaultyDisk(const FaultyDisk&) = delete;
    FaultyDisk& operator=(const FaultyDisk&) = delete;

    Fault fault = Fault::None;

  private:
    struct File {
        sqlite3_file base;
        FaultyDisk* disk;
        bool mainDb;
        sqlite3_file* real() { return reinterpret_cast<sqlite3_file*>(this + 1); }
    };

    static File* self(sqlite3_file* f) { return reinterpret_cast<File*>(f); }
    static Fault faultOf(sqlite3_file* f) { return self(f)->disk->fault; }

    static int open(sqlite3_vfs* vfs, const char* name, sqlite3_file* file, int flags,
                    int* outFlags) {
        auto* disk = static_cast<FaultyDisk*>(vfs->pAppData);
        auto* f = self(file);
        std::memset(f, 0, sizeof(File));
        const bool mainDb = (flags & SQLITE_OPEN_MAIN_DB) != 0;
        if (mainDb && disk->fault == Fault::NoAccess) {
            errno = EACCES;
            return SQLITE_CANTOPEN;
        }
        if (mainDb && disk->fault == Fault::ReadOnly && (flags & SQLITE_OPEN_READWRITE)) {
            // What the real file system does for a file the user may only read.
            flags = (flags & ~(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE)) | SQLITE_OPEN_READONLY;
        }
        const int rc = disk->real_->xOpen(disk->real_, name, f->real(), flags, outFlags);
        if (f->real()->pMethods == nullptr) return rc;
        f->disk = disk;
        f->mainDb = mainDb;
        const sqlite3_io_methods* m = f->real()->pMethods;
        disk->methods_ = *m;
        disk->methods_.xClose = &FaultyDisk::close;
        disk->methods_.xRead = &FaultyDisk::read;
        disk->methods_.xWrite = &FaultyDisk::write;
        disk->methods_.xTruncate = &FaultyDisk::truncate;
        disk->methods_.xSync = &FaultyDisk::sync;
        disk->methods_.xFileSize = &FaultyDisk::fileSize;
        disk->methods_.xLock = &FaultyDisk::lock;
        disk->methods_.xUnlock = &FaultyDisk::unlock;
        disk->methods_.xCheckReservedLock = &FaultyDisk::checkReservedLock;
        disk->methods_.xFileControl = &FaultyDisk::fileControl;
        disk->methods_.xSectorSize = &FaultyDisk::sectorSize;
        disk->methods_.xDeviceCharacteristics = &FaultyDisk::deviceCharacteristics;
        disk->methods_.xShmMap = &FaultyDisk::shmMap;
        disk->methods_.xShmLock = &FaultyDisk::shmLock;
        disk->methods_.xShmBarrier = &FaultyDisk::shmBarrier;
        disk->methods_.xShmUnmap = &FaultyDisk::shmUnmap;
        disk->methods_.xFetch = &FaultyDisk::fetch;
        disk->methods_.xUnfetch = &FaultyDisk::unfetch;
        f->base.pMethods = &disk->methods_;
        return rc;
    }

    static const sqlite3_io_methods* realMethods(sqlite3_file* f) {
        return self(f)->real()->pMethods;
    }

    static int close(sqlite3_file* f) { return realMethods(f)->xClose(self(f)->real()); }
    static int read(sqlite3_file* f, void* buf, int n, sqlite3_int64 at) {
        if (faultOf(f) == Fault::ReadsFail && self(f)->mainDb) {
            errno = EIO;
            return SQLITE_IOERR_READ;
        }
        return realMethods(f)->xRead(self(f)->real(), buf, n, at);
    }
    static int write(sqlite3_file* f, const void* buf, int n, sqlite3_int64 at) {
        if (faultOf(f) == Fault::Full) {
            errno = ENOSPC;
            return SQLITE_FULL;
        }
        return realMethods(f)->xWrite(self(f)->real(), buf, n, at);
    }
    static int truncate(sqlite3_file* f, sqlite3_int64 size) {
        return realMethods(f)->xTruncate(self(f)->real(), size);
    }
    static int sync(sqlite3_file* f, int flags) {
        return realMethods(f)->xSync(self(f)->real(), flags);
    }
    static int fileSize(sqlite3_file* f, sqlite3_int64* size) {
        return realMethods(f)->xFileSize(self(f)->real(), size);
    }
    static int lock(sqlite3_file* f, int level) {
        return realMethods(f)->xLock(self(f)->real(), level);
    }
    static int unlock(sqlite3_file* f, int level) {
        return realMethods(f)->xUnlock(self(f)->real(), level);
    }
    static int checkReservedLock(sqlite3_file* f, int* out) {
        return realMethods(f)->xCheckReservedLock(self(f)->real(), out);
    }
    static int fileControl(sqlite3_file* f, int op, void* arg) {
        return realMethods(f)->xFileControl(self(f)->real(), op, arg);
    }
    static int sectorSize(sqlite3_file* f) { return realMethods(f)->xSectorSize(self(f)->real()); }
    static int deviceCharacteristics(sqlite3_file* f) {
        return realMethods(f)->xDeviceCharacteristics(self(f)->real());
    }
    static int shmMap(sqlite3_file* f, int region, int size, int extend, void volatile** out) {
        // A full disk cannot grow the shared index either; SQLite reports that as an I/O error.
        if (faultOf(f) == Fault::Full && extend) {
            errno = ENOSPC;
            return SQLITE_IOERR_SHMSIZE;
        }
        return realMethods(f)->xShmMap(self(f)->real(), region, size, extend, out);
    }
    static int shmLock(sqlite3_file* f, int offset, int n, int flags) {
        return realMethods(f)->xShmLock(self(f)->real(), offset, n, flags);
    }
    static void shmBarrier(sqlite3_file* f) { realMethods(f)->xShmBarrier(self(f)->real()); }
    static int shmUnmap(sqlite3_file* f, int deleteFlag) {
        return realMethods(f)->xShmUnmap(self(f)->real(), deleteFlag);
    }
    static int fetch(sqlite3_file* f, sqlite3_int64 at, int n, void** out) {
        return realMethods(f)->xFetch(self(f)->real(), at, n, out);
    }
    static int unfetch(sqlite3_file* f, sqlite3_int64 at, void* p) {
        return realMethods(f)->xUnfetch(self(f)->real(), at, p);
    }

    sqlite3_vfs* real_ = nullptr;
    sqlite3_vfs vfs_{};
    sqlite3_io_methods methods_{};
};

}  // namespace eng::faultydisk
