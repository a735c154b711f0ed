// The icon writer: the files of every reported list go through one queue,
// drained by one thread at a time, whose address space has a fixed bound
// however fast lists come and however long a file takes; a reporting
// thread never waits for it, and a file is only ever replaced by a whole
// icon. Each pending file is one block straight from the system, reused
// while the writer is busy and given back when it is idle: the heap would
// keep what a burst of reporting threads left in their arenas long after
// the files are written. Nothing here throws (the addon is built without
// exceptions): a block that cannot be had is an answer.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <mutex>

#include "stdout_line.h"
#include "win_bridge.h"
#include "zarvik_project_lib.h"

namespace {

constexpr char kLinePrefix[] = "create ico file ";
constexpr size_t kPrefixSize = sizeof kLinePrefix - 1;
// Longer paths cannot be opened on Windows; "-2147483648.png" is the
// longest name.
constexpr size_t kLongestPath = 32767;
constexpr size_t kLongestName = 15;
// A file is written under its path followed by ".<process id>-<n>.tmp" and
// moved over its path once whole. Such a name matches no "*.png", nor does
// its 8.3 short name (whose extension is "TMP").
constexpr char kTempFormat[] = ".%lu-%lu.tmp";
constexpr size_t kLongestSuffix = 1 + 10 + 1 + 10 + 4;

// One pending file, in one block: this header, its line
// ("create ico file <path>\n"), its path with a NUL, room for its
// temporary path with a NUL, its icon bytes.
struct IconWrite {
  IconWrite* next;  // queue order
  IconWrite* prev;
  IconWrite* sameBucket;  // the index's chain
  size_t bucket;
  size_t pathSize;
  size_t size;  // icon bytes
  size_t cost;  // the whole block

  char* Line() { return reinterpret_cast<char*>(this + 1); }
  size_t LineSize() const { return kPrefixSize + pathSize + 1; }
  char* Path() { return Line() + LineSize(); }
  char* TempPath() { return Path() + pathSize + 1; }
  unsigned char* Bytes() {
    return reinterpret_cast<unsigned char*>(TempPath() + pathSize +
                                            kLongestSuffix + 1);
  }
};

// Windows reserves address space for each VirtualAlloc in 64 KB granules,
// so a block costs that much of a 32-bit host's 2 GB however small it is.
constexpr size_t kGranule = 65536;

constexpr size_t Granules(size_t size) {
  return (size + kGranule - 1) / kGranule * kGranule;
}

// Address space held at most, spare blocks included: four lists of fifty
// full icons. A list that would pass it makes the oldest queued files give
// way; one that still finds no room gets no files.
constexpr size_t kHeldLimit =
    4 * kMaxWindows * Granules(sizeof(WindowInfo::icon) + 8192);
constexpr size_t kBuckets = 1024;
// Blocks kept for the next lists while the writer is busy, at most; all go
// back to the system once it has been idle for a while.
constexpr size_t kSpareLimit = kHeldLimit / 2;
constexpr int kMostSpares = 2 * kMaxWindows;
constexpr std::chrono::milliseconds kLinger(1000);

struct Writer {
  std::mutex lock;
  IconWrite* head = nullptr;  // in the order the lists were reported
  IconWrite* tail = nullptr;
  IconWrite* index[kBuckets] = {};  // the queued write of each path
  // Every block held or promised: queued, being written, being copied by
  // a reporting thread, or spare.
  size_t held = 0;
  size_t queued = 0;
  IconWrite* spares = nullptr;  // by next; the latest freed first
  size_t spareBytes = 0;
  int spareCount = 0;
  bool active = false;           // someone is draining the queue
  std::condition_variable work;  // a write was queued
};

// Never destroyed: a writer or a report may still run while the process
// exits.
Writer& writer = *new Writer();

// Numbers the temporary files, so that no two writes share one.
std::atomic<uint32_t> tempCount{0};

// The icon's first iconSize bytes, never more than its field.
size_t IconBytes(const WindowInfo& record) {
  size_t size = record.iconSize > 0 ? static_cast<size_t>(record.iconSize) : 0;
  return size < sizeof record.icon ? size : sizeof record.icon;
}

size_t BlockSize(size_t pathSize, size_t iconSize) {
  return Granules(sizeof(IconWrite) + kPrefixSize + 3 * (pathSize + 1) +
                  kLongestSuffix + iconSize);
}

// A spare of at least size bytes, the latest freed first, or null.
IconWrite* TakeSpare(size_t size) {
  for (IconWrite** at = &writer.spares; *at; at = &(*at)->next) {
    if ((*at)->cost >= size) {
      IconWrite* spare = *at;
      *at = spare->next;
      writer.spareBytes -= spare->cost;
      --writer.spareCount;
      return spare;
    }
  }
  return nullptr;
}

void KeepSpare(IconWrite* write) {
  writer.spareBytes += write->cost;
  ++writer.spareCount;
  write->next = writer.spares;
  writer.spares = write;
}

// A block given back: added to *unused, to be released once the lock is
// let go.
void Unhold(IconWrite* write, IconWrite** unused) {
  writer.held -= write->cost;
  write->next = *unused;
  *unused = write;
}

// A written or replaced block: kept as a spare, or else given back.
void Retire(IconWrite* write, IconWrite** unused) {
  if (writer.spareCount < kMostSpares &&
      writer.spareBytes + write->cost <= kSpareLimit) {
    KeepSpare(write);
  } else {
    Unhold(write, unused);
  }
}

void ReleaseAll(IconWrite* blocks) {
  while (blocks != nullptr) {
    IconWrite* next = blocks->next;
    VirtualFree(blocks, 0, MEM_RELEASE);
    blocks = next;
  }
}

size_t BucketOf(const char* path, size_t size) {
  size_t hash = 2166136261u;  // FNV-1a
  for (size_t i = 0; i < size; ++i) {
    hash = (hash ^ static_cast<unsigned char>(path[i])) * 16777619u;
  }
  return hash % kBuckets;
}

int NameOf(const WindowInfo& record, char (&name)[kLongestName + 1]) {
  return std::snprintf(name, sizeof name, "%d.png",
                       static_cast<int>(record.id));
}

// Lays one record's write out in block, of capacity bytes.
IconWrite* PutWrite(void* block, size_t capacity, const char* folder,
                    size_t folderSize, const WindowInfo& record) {
  char name[kLongestName + 1];
  size_t nameSize = static_cast<size_t>(NameOf(record, name));
  size_t pathSize = folderSize + nameSize;
  size_t size = IconBytes(record);
  auto* write = static_cast<IconWrite*>(block);
  *write = IconWrite{nullptr, nullptr, nullptr, 0, pathSize, size, capacity};
  char* line = write->Line();
  std::memcpy(line, kLinePrefix, kPrefixSize);
  std::memcpy(line + kPrefixSize, folder, folderSize);
  std::memcpy(line + kPrefixSize + folderSize, name, nameSize);
  line[kPrefixSize + pathSize] = '\n';
  std::memcpy(write->Path(), line + kPrefixSize, pathSize);
  write->Path()[pathSize] = '\0';
  std::memcpy(write->TempPath(), write->Path(), pathSize);
  if (size > 0) std::memcpy(write->Bytes(), record.icon, size);
  write->bucket = BucketOf(write->Path(), pathSize);
  return write;
}

// Writes the icon beside its file and moves it over the file only when
// the write and the close succeeded, so that a file that was there stays
// whole when the disk is full or the write fails, and a reader never sees
// half an icon. The line names the file the icon is for.
void WriteIcon(IconWrite* icon) {
  char* temp = icon->TempPath();
  std::snprintf(temp + icon->pathSize, kLongestSuffix + 1, kTempFormat,
                static_cast<unsigned long>(GetCurrentProcessId()),
                static_cast<unsigned long>(++tempCount));
  FILE* file = _fsopen(temp, "wb", _SH_DENYNO);
  if (file == nullptr) return;  // nothing to write to or close
  WriteLineBytes(icon->Line(), icon->LineSize());
  bool whole = icon->size == 0 ||
               std::fwrite(icon->Bytes(), 1, icon->size, file) == icon->size;
  // The close writes out what the buffer still holds, and can fail too.
  whole = std::fclose(file) == 0 && whole;
  if (!whole || !MoveFileExA(temp, icon->Path(), MOVEFILE_REPLACE_EXISTING)) {
    DeleteFileA(temp);
  }
}

// Takes a write out of the queue and the index.
void Unlink(IconWrite* write) {
  (write->prev ? write->prev->next : writer.head) = write->next;
  (write->next ? write->next->prev : writer.tail) = write->prev;
  IconWrite** link = &writer.index[write->bucket];
  while (*link != write) link = &(*link)->sameBucket;
  *link = write->sameBucket;
  writer.queued -= write->cost;
}

void Enqueue(IconWrite* write) {
  write->next = nullptr;
  write->prev = writer.tail;
  (writer.tail ? writer.tail->next : writer.head) = write;
  writer.tail = write;
  write->sameBucket = writer.index[write->bucket];
  writer.index[write->bucket] = write;
  writer.queued += write->cost;
}

// The queued write of the same path, or null.
IconWrite* Queued(IconWrite* write) {
  for (IconWrite* at = writer.index[write->bucket]; at; at = at->sameBucket) {
    if (at->pathSize == write->pathSize &&
        std::memcmp(at->Path(), write->Path(), write->pathSize) == 0) {
      return at;
    }
  }
  return nullptr;
}

// Finds blocks for the n writes of a list, of cost[i] bytes each: spares
// where they fit (blocks[i]), else room to allocate one, made by giving
// back other spares and then the oldest queued writes, which are never
// opened. False, with nothing taken, when the blocks held by writes being
// written or by lists being copied leave no room.
bool MakeRoom(size_t* cost, void** blocks, int32_t n, IconWrite** unused) {
  size_t fresh = 0;  // to allocate
  size_t taken = 0;  // spares taken
  for (int32_t i = 0; i < n; ++i) {
    IconWrite* spare = TakeSpare(cost[i]);
    blocks[i] = spare;
    if (spare != nullptr) {
      cost[i] = spare->cost;
      taken += spare->cost;
    } else {
      fresh += cost[i];
    }
  }
  size_t pinned = writer.held - writer.queued - writer.spareBytes - taken;
  if (pinned + taken + fresh > kHeldLimit) {
    for (int32_t i = 0; i < n; ++i) {
      if (blocks[i] != nullptr) KeepSpare(static_cast<IconWrite*>(blocks[i]));
    }
    return false;
  }
  while (writer.held + fresh > kHeldLimit &&
         (writer.spares != nullptr || writer.head != nullptr)) {
    IconWrite* gone = writer.spares;
    if (gone != nullptr) {
      writer.spares = gone->next;
      writer.spareBytes -= gone->cost;
      --writer.spareCount;
    } else {
      gone = writer.head;
      Unlink(gone);
    }
    Unhold(gone, unused);
  }
  writer.held += fresh;
  return true;
}

// Writes until nothing is queued, the lock let go around each file.
void Drain(std::unique_lock<std::mutex>& hold) {
  while (IconWrite* write = writer.head) {
    Unlink(write);
    hold.unlock();
    WriteIcon(write);
    hold.lock();
    IconWrite* unused = nullptr;
    Retire(write, &unused);
    if (unused != nullptr) {
      hold.unlock();
      ReleaseAll(unused);
      hold.lock();
    }
  }
}

// The writer is idle: its spares go back to the system.
void Finish(std::unique_lock<std::mutex>& hold) {
  writer.active = false;
  IconWrite* spares = writer.spares;
  writer.held -= writer.spareBytes;
  writer.spares = nullptr;
  writer.spareBytes = 0;
  writer.spareCount = 0;
  hold.unlock();
  ReleaseAll(spares);
  hold.lock();
}

// The writer thread waits a while for the next list before it ends, so
// that lists in a row reuse its spares and its thread.
void WriterThread() {
  std::unique_lock<std::mutex> hold(writer.lock);
  do {
    Drain(hold);
  } while (writer.work.wait_for(hold, kLinger,
                                [] { return writer.head != nullptr; }));
  Finish(hold);
}

// Sees that someone drains the queue: a new thread, or this one when none
// can start.
void StartWriter(std::unique_lock<std::mutex>& hold) {
  if (writer.head == nullptr) return;
  if (writer.active) {
    writer.work.notify_one();
    return;
  }
  writer.active = true;
  hold.unlock();
  bool started = StartDetached(WriterThread);
  hold.lock();
  if (!started) {
    Drain(hold);  // better late than lost
    Finish(hold);
  }
}

}  // namespace

void WriteIconsLater(const char* folder, size_t folderSize,
                     const WindowInfo* records, int32_t n) {
  if (records == nullptr || n <= 0) return;
  if (n > kMaxWindows) n = kMaxWindows;
  // Longer temporary paths could not be opened.
  if (folderSize + kLongestName + kLongestSuffix > kLongestPath) return;
  size_t cost[kMaxWindows];
  for (int32_t i = 0; i < n; ++i) {
    char name[kLongestName + 1];
    cost[i] =
        BlockSize(folderSize + NameOf(records[i], name), IconBytes(records[i]));
  }
  void* blocks[kMaxWindows];
  IconWrite* unused = nullptr;
  bool room;
  {
    std::lock_guard<std::mutex> hold(writer.lock);
    room = MakeRoom(cost, blocks, n, &unused);
  }
  ReleaseAll(unused);
  unused = nullptr;
  if (!room) return;  // this list gets no files
  bool copied = true;
  for (int32_t i = 0; i < n && copied; ++i) {
    if (blocks[i] == nullptr) {
      blocks[i] = VirtualAlloc(nullptr, cost[i], MEM_COMMIT | MEM_RESERVE,
                               PAGE_READWRITE);
      copied = blocks[i] != nullptr;
    }
  }
  if (!copied) {
    // Out of memory: this list gets no files.
    {
      std::lock_guard<std::mutex> hold(writer.lock);
      for (int32_t i = 0; i < n; ++i) writer.held -= cost[i];
    }
    for (int32_t i = 0; i < n; ++i) {
      if (blocks[i] != nullptr) VirtualFree(blocks[i], 0, MEM_RELEASE);
    }
    return;
  }
  IconWrite* writes[kMaxWindows];
  for (int32_t i = 0; i < n; ++i) {
    writes[i] = PutWrite(blocks[i], cost[i], folder, folderSize, records[i]);
  }

  std::unique_lock<std::mutex> hold(writer.lock);
  for (int32_t i = 0; i < n; ++i) {
    // A later write of a path makes a queued one of no use.
    if (IconWrite* old = Queued(writes[i])) {
      Unlink(old);
      Retire(old, &unused);
    }
    Enqueue(writes[i]);
  }
  StartWriter(hold);
  hold.unlock();
  ReleaseAll(unused);
}
