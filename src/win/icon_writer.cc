// The icon writer: the files of every reported list go through one queue,
// drained by one thread at a time, whose memory has a fixed bound however
// fast lists come. Each list's copy is one region straight from the
// system: the heap would keep what a burst of reporting threads left in
// their arenas long after the files are written. Nothing here throws (the
// addon is built without exceptions): a region that cannot be had is an
// answer, not an error.
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <mutex>

#include "win_bridge.h"
#include "zarvik_project_lib.h"

namespace {

constexpr char kLinePrefix[] = "create ico file ";
constexpr size_t kPrefixSize = sizeof kLinePrefix - 1;
// Longer paths cannot be opened on Windows; "-2147483648.png" is the
// longest name.
constexpr size_t kLongestPath = 32767;
constexpr size_t kLongestName = 15;
constexpr size_t kGranularity = 65536;  // of VirtualAlloc

struct ListCopy;

// One pending file: this header, then its line ("create ico file
// <path>\n"), its path with a NUL, and its icon bytes.
struct IconWrite {
  IconWrite* next;  // queue order
  IconWrite* prev;
  IconWrite* sameBucket;  // the index's chain
  ListCopy* list;
  size_t bucket;
  size_t pathSize;
  size_t size;  // icon bytes

  char* Line() { return reinterpret_cast<char*>(this + 1); }
  size_t LineSize() const { return kPrefixSize + pathSize + 1; }
  char* Path() { return Line() + LineSize(); }
  unsigned char* Bytes() {
    return reinterpret_cast<unsigned char*>(Path() + pathSize + 1);
  }
};

// The region that holds one list's writes, after this header.
struct ListCopy {
  ListCopy* nextSpare;
  size_t capacity;  // the whole region
  int live;         // writes neither written nor replaced
};

constexpr size_t Aligned(size_t size) {
  constexpr size_t a = alignof(IconWrite);
  return (size + a - 1) / a * a;
}

constexpr size_t WriteSize(size_t pathSize, size_t iconSize) {
  return Aligned(sizeof(IconWrite) + kPrefixSize + 2 * (pathSize + 1) +
                 iconSize);
}

// Regions in use (or reserved) at most: four lists of fifty full icons. A
// list that would pass it waits on its reporting thread for the writer.
constexpr size_t kInUseLimit =
    4 * (Aligned(sizeof(ListCopy)) +
         kMaxWindows * WriteSize(40, sizeof(WindowInfo::icon)));
// Regions kept for the next lists while the writer is busy; all go back to
// the system when it is idle.
constexpr int kMostSpares = 2;
constexpr size_t kBuckets = 1024;
constexpr std::chrono::milliseconds kLinger(250);

struct Writer {
  std::mutex lock;
  std::condition_variable room;  // inUse went down
  std::condition_variable work;  // a write was queued
  IconWrite* head = nullptr;     // in the order the lists were reported
  IconWrite* tail = nullptr;
  IconWrite* index[kBuckets] = {};  // the queued write of each path
  size_t inUse = 0;  // regions with live writes, and reservations
  ListCopy* spares = nullptr;
  int spareCount = 0;
  bool active = false;  // someone is draining the queue
};

// Never destroyed: a writer or a report may still run while the process
// exits.
Writer& writer = *new Writer();

void Release(ListCopy* list) { VirtualFree(list, 0, MEM_RELEASE); }

void ReleaseAll(ListCopy* list) {
  while (list != nullptr) {
    ListCopy* next = list->nextSpare;
    Release(list);
    list = next;
  }
}

// A list's last write is done or replaced: its region becomes a spare, or
// joins *unused to be released once the lock is let go.
void Retire(ListCopy* list, ListCopy** unused) {
  writer.inUse -= list->capacity;
  writer.room.notify_all();
  ListCopy** to = writer.spareCount < kMostSpares ? &writer.spares : unused;
  if (to == &writer.spares) ++writer.spareCount;
  list->nextSpare = *to;
  *to = list;
}

// A spare of at least size bytes, or null.
ListCopy* TakeSpare(size_t size) {
  for (ListCopy** at = &writer.spares; *at; at = &(*at)->nextSpare) {
    if ((*at)->capacity >= size) {
      ListCopy* spare = *at;
      *at = spare->nextSpare;
      --writer.spareCount;
      return spare;
    }
  }
  return nullptr;
}

// The icon's first iconSize bytes, never more than its field.
size_t IconBytes(const WindowInfo& record) {
  size_t size = record.iconSize > 0 ? static_cast<size_t>(record.iconSize) : 0;
  return size < sizeof record.icon ? size : sizeof record.icon;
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

// Lays one record's write out at place.
IconWrite* PutWrite(char* place, const char* folder, size_t folderSize,
                    const WindowInfo& record, ListCopy* list) {
  char name[kLongestName + 1];
  size_t nameSize = static_cast<size_t>(NameOf(record, name));
  size_t pathSize = folderSize + nameSize;
  auto* write = reinterpret_cast<IconWrite*>(place);
  *write = IconWrite{nullptr, nullptr,  nullptr,          list,
                     0,       pathSize, IconBytes(record)};
  char* line = write->Line();
  std::memcpy(line, kLinePrefix, kPrefixSize);
  std::memcpy(line + kPrefixSize, folder, folderSize);
  std::memcpy(line + kPrefixSize + folderSize, name, nameSize);
  line[kPrefixSize + pathSize] = '\n';
  std::memcpy(write->Path(), line + kPrefixSize, pathSize);
  write->Path()[pathSize] = '\0';
  if (write->size > 0) std::memcpy(write->Bytes(), record.icon, write->size);
  write->bucket = BucketOf(write->Path(), pathSize);
  return write;
}

void WriteIcon(IconWrite* icon) {
  FILE* file = _fsopen(icon->Path(), "wb", _SH_DENYNO);
  if (file == nullptr) return;  // nothing to write to or close
  std::fwrite(icon->Line(), 1, icon->LineSize(), stdout);
  std::fflush(stdout);
  if (icon->size > 0) std::fwrite(icon->Bytes(), 1, icon->size, file);
  std::fclose(file);
}

// Takes a write out of the queue and the index.
void Unlink(IconWrite* write) {
  (write->prev ? write->prev->next : writer.head) = write->next;
  (write->next ? write->next->prev : writer.tail) = write->prev;
  IconWrite** link = &writer.index[write->bucket];
  while (*link != write) link = &(*link)->sameBucket;
  *link = write->sameBucket;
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

// Writes until nothing is queued, the lock let go around each file.
void Drain(std::unique_lock<std::mutex>& hold) {
  while (IconWrite* write = writer.head) {
    Unlink(write);
    hold.unlock();
    WriteIcon(write);
    hold.lock();
    ListCopy* unused = nullptr;
    if (--write->list->live == 0) Retire(write->list, &unused);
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
  ListCopy* spares = writer.spares;
  writer.spares = nullptr;
  writer.spareCount = 0;
  hold.unlock();
  ReleaseAll(spares);
  hold.lock();
}

// The writer thread waits a little for the next list before it ends, so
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
  if (folderSize + kLongestName > kLongestPath) return;  // opens nothing
  size_t need = Aligned(sizeof(ListCopy));
  for (int32_t i = 0; i < n; ++i) {
    char name[kLongestName + 1];
    need +=
        WriteSize(folderSize + NameOf(records[i], name), IconBytes(records[i]));
  }
  need = (need + kGranularity - 1) / kGranularity * kGranularity;

  ListCopy* list;
  {
    std::unique_lock<std::mutex> hold(writer.lock);
    while (writer.inUse > 0 && writer.inUse + need > kInUseLimit) {
      StartWriter(hold);
      if (writer.inUse > 0 && writer.inUse + need > kInUseLimit) {
        writer.room.wait(hold);
      }
    }
    list = TakeSpare(need);
    if (list != nullptr) need = list->capacity;
    writer.inUse += need;
  }
  if (list == nullptr) {
    list = static_cast<ListCopy*>(
        VirtualAlloc(nullptr, need, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE));
    if (list == nullptr) {
      // Out of memory: this list gets no files.
      std::lock_guard<std::mutex> hold(writer.lock);
      writer.inUse -= need;
      writer.room.notify_all();
      return;
    }
    list->capacity = need;
  }
  list->live = n;
  IconWrite* writes[kMaxWindows];
  char* place = reinterpret_cast<char*>(list) + Aligned(sizeof(ListCopy));
  for (int32_t i = 0; i < n; ++i) {
    writes[i] = PutWrite(place, folder, folderSize, records[i], list);
    place += WriteSize(writes[i]->pathSize, writes[i]->size);
  }

  std::unique_lock<std::mutex> hold(writer.lock);
  ListCopy* unused = nullptr;
  for (int32_t i = 0; i < n; ++i) {
    IconWrite* write = writes[i];
    // A later write of a path makes a queued one of no use.
    if (IconWrite* old = Queued(write)) {
      Unlink(old);
      if (--old->list->live == 0) Retire(old->list, &unused);
    }
    write->prev = writer.tail;
    (writer.tail ? writer.tail->next : writer.head) = write;
    writer.tail = write;
    write->sameBucket = writer.index[write->bucket];
    writer.index[write->bucket] = write;
  }
  StartWriter(hold);
  hold.unlock();
  ReleaseAll(unused);
}
