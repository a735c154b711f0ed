// The icon writer: the files of every reported list go through one queue,
// drained by one thread at a time, whose memory has a fixed bound however
// fast lists come. Nothing here throws: the addon is built without
// exceptions, so memory is taken with malloc and a failure is an answer.
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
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

// One pending file, in one block: this header, its line
// ("create ico file <path>\n"), its path with a NUL, its icon bytes.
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
  unsigned char* Bytes() {
    return reinterpret_cast<unsigned char*>(Path() + pathSize + 1);
  }
};

// Bytes reserved or queued at most: four lists of fifty full icons with
// short paths. A list that would pass it waits on its reporting thread.
constexpr size_t kHeldLimit =
    4 * kMaxWindows * (sizeof(IconWrite) + sizeof(WindowInfo::icon) + 512);
constexpr size_t kBuckets = 1024;

struct Writer {
  std::mutex lock;
  std::condition_variable room;  // held went down
  IconWrite* head = nullptr;     // in the order the lists were reported
  IconWrite* tail = nullptr;
  IconWrite* index[kBuckets] = {};  // the queued write of each path
  size_t held = 0;                  // reserved by lists being copied, or queued
  bool active = false;              // someone is draining the queue
};

// Never destroyed: a writer or a report may still run while the process
// exits.
Writer& writer = *new Writer();

// The icon's first iconSize bytes, never more than its field.
size_t IconBytes(const WindowInfo& record) {
  size_t size = record.iconSize > 0 ? static_cast<size_t>(record.iconSize) : 0;
  return size < sizeof record.icon ? size : sizeof record.icon;
}

size_t BlockSize(size_t pathSize, size_t iconSize) {
  return sizeof(IconWrite) + kPrefixSize + 2 * (pathSize + 1) + iconSize;
}

size_t BucketOf(const char* path, size_t size) {
  size_t hash = 2166136261u;  // FNV-1a
  for (size_t i = 0; i < size; ++i) {
    hash = (hash ^ static_cast<unsigned char>(path[i])) * 16777619u;
  }
  return hash % kBuckets;
}

// A block for one record, or null when memory is short.
IconWrite* NewWrite(const char* folder, size_t folderSize,
                    const WindowInfo& record) {
  char name[kLongestName + 1];
  int nameSize =
      std::snprintf(name, sizeof name, "%d.png", static_cast<int>(record.id));
  if (nameSize <= 0) return nullptr;
  size_t pathSize = folderSize + static_cast<size_t>(nameSize);
  size_t size = IconBytes(record);
  size_t cost = BlockSize(pathSize, size);
  auto* write = static_cast<IconWrite*>(std::malloc(cost));
  if (write == nullptr) return nullptr;
  *write = IconWrite{nullptr, nullptr, nullptr, 0, pathSize, size, cost};
  char* line = write->Line();
  std::memcpy(line, kLinePrefix, kPrefixSize);
  std::memcpy(line + kPrefixSize, folder, folderSize);
  std::memcpy(line + kPrefixSize + folderSize, name, nameSize);
  line[kPrefixSize + pathSize] = '\n';
  std::memcpy(write->Path(), line + kPrefixSize, pathSize);
  write->Path()[pathSize] = '\0';
  if (size > 0) std::memcpy(write->Bytes(), record.icon, size);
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

// Writes until nothing is queued, the lock let go around each file; the
// caller has set active.
void Drain(std::unique_lock<std::mutex>& hold) {
  while (IconWrite* write = writer.head) {
    Unlink(write);
    hold.unlock();
    WriteIcon(write);
    size_t cost = write->cost;
    std::free(write);
    hold.lock();
    writer.held -= cost;
    writer.room.notify_all();
  }
  writer.active = false;
}

// Sees that someone drains the queue: a new thread, or this one when none
// can start.
void StartWriter(std::unique_lock<std::mutex>& hold) {
  if (writer.active || writer.head == nullptr) return;
  writer.active = true;
  hold.unlock();
  bool started = StartDetached([] {
    std::unique_lock<std::mutex> own(writer.lock);
    Drain(own);
  });
  hold.lock();
  if (!started) Drain(hold);  // better late than lost
}

}  // namespace

void WriteIconsLater(const char* folder, size_t folderSize,
                     const WindowInfo* records, int32_t n) {
  if (records == nullptr || n <= 0) return;
  if (n > kMaxWindows) n = kMaxWindows;
  if (folderSize + kLongestName > kLongestPath) return;  // opens nothing
  size_t need = 0;
  for (int32_t i = 0; i < n; ++i) {
    need += BlockSize(folderSize + kLongestName, IconBytes(records[i]));
  }
  {
    std::unique_lock<std::mutex> hold(writer.lock);
    while (writer.held > 0 && writer.held + need > kHeldLimit) {
      StartWriter(hold);
      if (writer.held > 0 && writer.held + need > kHeldLimit) {
        writer.room.wait(hold);
      }
    }
    writer.held += need;
  }

  IconWrite* writes[kMaxWindows];
  bool copied = true;
  for (int32_t i = 0; i < n && copied; ++i) {
    writes[i] = NewWrite(folder, folderSize, records[i]);
    copied = writes[i] != nullptr;
    if (copied) need -= writes[i]->cost;
  }
  std::unique_lock<std::mutex> hold(writer.lock);
  writer.held -= need;  // what the reservation held beyond the blocks
  if (!copied) {
    // Out of memory: this list gets no files.
    for (int32_t i = 0; i < n && writes[i]; ++i) {
      writer.held -= writes[i]->cost;
      std::free(writes[i]);
    }
    writer.room.notify_all();
    return;
  }
  IconWrite* dropped = nullptr;
  for (int32_t i = 0; i < n; ++i) {
    IconWrite* write = writes[i];
    // A later write of a path makes a queued one of no use.
    if (IconWrite* old = Queued(write)) {
      Unlink(old);
      writer.held -= old->cost;
      old->next = dropped;
      dropped = old;
    }
    write->prev = writer.tail;
    (writer.tail ? writer.tail->next : writer.head) = write;
    writer.tail = write;
    write->sameBucket = writer.index[write->bucket];
    writer.index[write->bucket] = write;
  }
  writer.room.notify_all();
  StartWriter(hold);
  hold.unlock();
  while (dropped) {
    IconWrite* next = dropped->next;
    std::free(dropped);
    dropped = next;
  }
}
